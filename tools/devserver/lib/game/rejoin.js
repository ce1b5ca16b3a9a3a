'use strict';
// A player who comes back to a table that went on without him: the welcome's "data" (the table as
// it stands now) and the events that let the client go on from there. The welcome itself sets no
// timer, opens no panel and marks no playable card, so after it the player is sent, on his own
// channel:
//   - in the bazar: NEXT for the opener (the first-speaker mark), then every TALK of this bazar in
//     order, which set the bidding panel's minimum, the clouds and who said what; each TALK but the
//     last names nobody to speak next, except a contra the bidding pair still answers (it opens the
//     recontra button); the last names whom it named and carries the time left;
//   - in the play: NEXT for the seat to play with the time left, and VALID_CARDS (with the
//     announcements still to answer) when it is the player's turn.
// Every event carries the table's present state value, which the client sends back with its move.

const wire = require('./wire');

// The phases whose table is in the bazar look: the cards are dealt and no contract holds yet.
const BAZAR_PHASES = new Set(['dealing', 'bazar', 'redeal']);
// The phases in which the contract of this round stands on the table.
const CONTRACT_PHASES = new Set(['contract', 'play', 'roundEnd']);

// Whether `userId` can be handed back into the room: he holds his seat, the players were seated,
// and the game is not over.
function canRejoin(room, userId) {
  const seat = room.seatOf(userId);
  return seat !== null && !seat.bot && room.seatingSent && room.phase !== 'ended' && room.phase !== 'closed';
}

const said = (userId) => (userId ? { user: userId } : false);

// The last bid of a running bazar, or the contract of the play; nobody's between rounds.
function bazarInfo(room) {
  const round = room.round;
  const bazar = round && round.bazar;
  const showsBid = bazar && bazar.contract && (BAZAR_PHASES.has(room.phase) || CONTRACT_PHASES.has(room.phase));
  if (!showsBid) return { talkNumber: -1, cardType: -1, user: 0, isCapout: false, isContra: false, isRecontra: false };
  const idOf = (seat) => (seat === null ? 0 : room.seats[seat].userId);
  const c = bazar.contract;
  return {
    talkNumber: c.value,
    cardType: c.suit,
    user: idOf(c.seat),
    isCapout: c.capout,
    isContra: said(idOf(bazar.contraSeat)),
    isRecontra: said(idOf(bazar.recontraSeat)),
  };
}

// The welcome's "data" for `userId`, keys in the order the client reads them.
function welcomeData(room, userId) {
  const round = room.round;
  const seat = room.seatOf(userId).seat;
  const trick = round && room.phase === 'play' ? round.trick : [];
  const roundScore = round && room.phase !== 'roundScore' ? round.points.map((p) => Math.round(p / 10)) : [0, 0];
  let leader = 0;
  if (trick.length > 0) leader = trick[0].seat;
  else if (round && round.toPlay !== null) leader = round.toPlay;
  return {
    roomType: room.type.name,
    users: room.userIds(),
    tournament: '',
    usersInfo: room.seats.map((s) => ({ ...s.info })),
    cards: round && room.phase !== 'roundScore' ? [...round.hands[seat]] : [],
    currentHand: trick.map((p) => p.card),
    handStartFrom: leader,
    team0: { score: roundScore[0], globalScore: room.scores[0] },
    team1: { score: roundScore[1], globalScore: room.scores[1] },
    state: room.state,
    bazarState: BAZAR_PHASES.has(room.phase) ? room.state : -1,
    bazarInfo: bazarInfo(room),
  };
}

// The events that follow the welcome, in order, for `userId` (see the top of this file).
function catchUp(room, userId) {
  const round = room.round;
  const timeout = room.turnTimeLeft();
  if (room.phase === 'bazar') {
    const bazar = round.bazar;
    const opener = room.seats[round.opener].userId;
    const events = [wire.next({ userId: opener, startFrom: opener, state: room.state, bazar: true, timeout })];
    const answering = bazar.phase === 'recontra';
    round.talks.forEach((talk, i) => {
      const last = i === round.talks.length - 1;
      const keepsNext = last || (answering && talk.isContra === true);
      events.push({ ...talk, timeout: keepsNext ? timeout : talk.timeout, nextUsers: keepsNext ? [...talk.nextUsers] : [], state: room.state });
    });
    return events;
  }
  if (room.phase === 'play') {
    const toPlay = room.seats[round.toPlay];
    const leader = round.trick.length > 0 ? room.seats[round.trick[0].seat].userId : toPlay.userId;
    const events = [wire.next({ userId: toPlay.userId, startFrom: leader, state: room.state, bazar: false, timeout })];
    if (toPlay.userId === userId) events.push(room.validCardsFor(round.toPlay));
    return events;
  }
  return [];
}

module.exports = { canRejoin, welcomeData, catchUp };
