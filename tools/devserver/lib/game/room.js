'use strict';
// One table: four seats in two pairs (seats 0 and 2, 1 and 3), deals, the bazar, eight tricks a
// round, round scores and the game to its score target, paced to the client's animations. Humans
// act through their moves; bots and turn time-outs act through the same checks. The room sends
// its events through `out` (toUser: private, toRoom: every seat) and records them, with every move
// it refused, for the control interface.

const { NO_TRUMP, RANK, isCard, describe, suitOf, rankOf } = require('./cards');
const deck = require('./deck');
const { Bazar } = require('./bazar');
const { legalCards, winningPlay, trickPoints, partnerOf, teamOf } = require('./tricks');
const { combinations, hasBlot, scoredAnnouncements } = require('./announcements');
const { scoreRound, gameWinner } = require('./scoring');
const bots = require('./bots');
const wire = require('./wire');
const { PACE } = require('./pacing');

const TRICKS_PER_ROUND = 8;
const NO_ANNOUNCEMENTS = Object.freeze({ bySeat: new Map(), teamValue: [0, 0] });

class Room {
  // seats: four { userId, bot, info } in seat order; setup: what a test fixed (see tables.js).
  constructor({ id, type, seats, out, timers, settings, dealRandom, thinkRandom, setup = {}, log, settle }) {
    this.id = id;
    this.type = type;
    this.scoreEnd = setup.scoreEnd ?? type.scoreEnd;
    this.seats = seats.map((s, seat) => ({ seat, userId: s.userId, bot: s.bot, human: !s.bot, left: false, info: s.info }));
    this.out = out;
    this.timers = timers;
    this.settings = settings;
    this.dealRandom = dealRandom;
    this.thinkRandom = thinkRandom;
    this.log = log;
    this.settle = settle;
    this.dealer = setup.dealer ?? dealRandom.int(4);
    this.deals = (setup.deals || []).map((hands) => hands.map((h) => [...h]));
    this.scores = setup.scores ? [...setup.scores] : [0, 0];
    this.script = (setup.moves || []).map((m) => ({ ...m }));
    this.autoCards = setup.autoCards || 0;
    this.phase = 'waiting';
    this.state = 0;
    this.round = null;
    this.roundNumber = 0;
    this.rounds = [];
    this.winnerTeam = null;
    this.replacements = new Map();  // userId -> the card to play instead of the next one sent
    this.events = [];
    this.rejected = [];
    this.flowHandles = new Set();
    this.turnHandles = new Set();
    this.turnId = 0;
    this.turnDeadline = null;
    this.turnEndsAt = null;     // when the turn time shown with the last NEXT, TALK or PLAYED_CARD runs out
    this.seatingSent = false;   // PLAYERS_INFO has gone out
  }

  // --- seats and output -------------------------------------------------------------------

  seatOf(userId) {
    return this.seats.find((s) => s.userId === userId && !s.left) || null;
  }

  hasSeated(userId) {
    return this.seats.some((s) => s.userId === userId && s.human);
  }

  humans() {
    return this.seats.filter((s) => !s.bot && !s.left);
  }

  botCount() {
    return this.seats.filter((s) => s.bot).length;
  }

  userIds() {
    return this.seats.map((s) => s.userId);
  }

  // User ids from `seat` on, in turn order.
  usersFrom(seat) {
    return [0, 1, 2, 3].map((i) => this.seats[(seat + i) % 4].userId);
  }

  toRoom(payload) {
    this.record('room', payload);
    this.out.toRoom(payload);
  }

  toUser(userId, payload) {
    this.record(userId, payload);
    this.out.toUser(userId, payload);
  }

  // An event sent for this table by someone else (the welcome of a player who comes back).
  record(to, payload) {
    this.events.push({ t: this.timers.now(), to, payload });
  }

  reject(userId, message, reason) {
    this.rejected.push({ t: this.timers.now(), userId, message, reason });
    this.log.warn(`room ${this.id}: move of user ${userId} refused: ${reason}`);
  }

  // --- timing -----------------------------------------------------------------------------

  // A test's moves are played out at once; after them the game keeps the client's pace.
  get scripting() {
    return this.script.length > 0 || this.autoCards > 0;
  }

  pace(ms) {
    return this.scripting ? 0 : ms * this.settings.timeScale;
  }

  // A bot's thinking time, at least `atLeast` ms (before scaling). The draw is made at every
  // scale so that the random sequence does not depend on it.
  think(atLeast = 0) {
    const drawn = this.thinkRandom.between(PACE.thinkMin, PACE.thinkMax);
    return this.pace(Math.max(drawn, atLeast));
  }

  later(ms, fn) {
    const handle = this.timers.after(ms, () => {
      this.flowHandles.delete(handle);
      fn();
    });
    this.flowHandles.add(handle);
  }

  turnLater(ms, fn) {
    const handle = this.timers.after(ms, () => {
      this.turnHandles.delete(handle);
      fn();
    });
    this.turnHandles.add(handle);
  }

  endTurn() {
    this.turnId += 1;
    for (const h of this.turnHandles) this.timers.cancel(h);
    this.turnHandles.clear();
    this.turnDeadline = null;
    this.turnEndsAt = null;
  }

  stop() {
    this.endTurn();
    for (const h of this.flowHandles) this.timers.cancel(h);
    this.flowHandles.clear();
    if (this.phase !== 'ended') this.phase = 'closed';
  }

  // --- the game's steps -------------------------------------------------------------------

  // The players' room channels are ready: seat them, then deal.
  start() {
    if (this.phase !== 'waiting') return;
    this.phase = 'seated';
    this.later(this.pace(PACE.playersInfo), () => {
      this.toRoom(wire.playersInfo(this.userIds(), this.seats.map((s) => s.info)));
      this.seatingSent = true;
      this.later(this.pace(PACE.deal), () => this.deal());
    });
  }

  deal() {
    const hands = this.deals.length > 0 ? this.deals.shift() : deck.deal(this.dealRandom);
    const opener = (this.dealer + 1) % 4;
    this.roundNumber += 1;
    this.round = {
      number: this.roundNumber,
      dealer: this.dealer,
      opener,
      dealt: hands.map((h) => [...h]),
      hands: hands.map((h) => [...h]),
      bazar: new Bazar(opener),
      talks: [],              // the TALK events of this bazar as they were sent
      trump: null,
      toPlay: null,
      trick: [],
      tricks: [],
      played: [],
      points: [0, 0],
      tricksWon: [0, 0],
      offers: new Map(),      // seat -> its announcements, offered at its first card
      answered: new Set(),
      declared: new Map(),    // seat -> the announcements it made
      announcements: null,    // the scored ones, known after the first trick
      shown: new Set(),
      blotHolders: new Set(),
      blotWords: new Map(),   // seat -> blot words said so far
      blots: [0, 0],
    };
    this.phase = 'dealing';
    for (const s of this.humans()) this.toUser(s.userId, wire.getCards(this.round.hands[s.seat]));
    this.later(this.pace(PACE.bazar), () => this.startBazar());
  }

  startBazar() {
    this.phase = 'bazar';
    this.state += 1;
    const opener = this.seats[this.round.opener].userId;
    this.toRoom(wire.next({ userId: opener, startFrom: opener, state: this.state, bazar: true, timeout: this.settings.turnTimeoutMs }));
    this.beginTurn();
  }

  startPlay() {
    const round = this.round;
    this.phase = 'play';
    round.trump = round.bazar.contract.suit;
    round.toPlay = round.opener;
    for (const s of this.seats) {
      const combos = combinations(round.dealt[s.seat]);
      if (combos.length > 0) round.offers.set(s.seat, combos);
      if (hasBlot(round.dealt[s.seat], round.trump)) round.blotHolders.add(s.seat);
    }
    this.state += 1;
    const leader = this.seats[round.toPlay].userId;
    this.toRoom(wire.next({ userId: leader, startFrom: leader, state: this.state, bazar: false, timeout: this.settings.turnTimeoutMs }));
    this.beginTurn();
  }

  // Seats that may act now.
  actors() {
    if (this.phase === 'bazar') return this.round.bazar.speakers();
    if (this.phase === 'play') return [this.round.toPlay];
    return [];
  }

  // A new turn: bots think, the human to play gets his cards, the turn clock runs. With
  // `keepDeadline` the clock of the turn before goes on (the second answer to a contra).
  beginTurn({ atLeast = 0, keepDeadline = false } = {}) {
    const deadline = keepDeadline ? this.turnDeadline : null;
    const endsAt = keepDeadline ? this.turnEndsAt : null;
    this.endTurn();
    const turnId = this.turnId;
    this.turnEndsAt = endsAt ?? this.timers.now() + this.settings.turnTimeoutMs;
    if (this.scripting) {
      this.turnLater(0, () => this.playScript(turnId));
      return;
    }
    let humanActs = false;
    for (const seat of this.actors()) {
      const s = this.seats[seat];
      if (s.bot) {
        this.turnLater(this.think(atLeast), () => this.botAct(seat, turnId));
      } else {
        humanActs = true;
        // A player's lead, too, is asked for once the client has collected the last trick.
        if (this.phase === 'play') {
          const wait = this.pace(atLeast);
          if (wait > 0) this.turnLater(wait, () => this.sendValidCards(seat));
          else this.sendValidCards(seat);
        }
      }
    }
    if (humanActs) {
      this.turnDeadline = deadline ?? this.timers.now() + this.settings.turnTimeoutMs;
      this.turnLater(Math.max(0, this.turnDeadline - this.timers.now()), () => this.timeOut(turnId));
    }
  }

  sendValidCards(seat) {
    this.toUser(this.seats[seat].userId, this.validCardsFor(seat));
  }

  // The cards `seat` may play now, with the announcements it has still to answer.
  validCardsFor(seat) {
    const round = this.round;
    const legal = legalCards(round.hands[seat], round.trick, round.trump, seat);
    const offer = round.tricks.length === 0 && !round.answered.has(seat) ? round.offers.get(seat) : null;
    return wire.validCards(legal, offer ? offer.map((c) => c.cards) : null);
  }

  botMove(seat) {
    const round = this.round;
    if (this.phase === 'bazar') return bots.bazarMove(round.bazar, seat, round.hands[seat]);
    return { kind: 'card', card: this.botCard(seat) };
  }

  botCard(seat) {
    const round = this.round;
    return bots.cardMove(seat, {
      hand: round.hands[seat], trick: round.trick, trump: round.trump,
      contractSeat: round.bazar.contract.seat, played: round.played,
    });
  }

  botAct(seat, turnId) {
    if (turnId !== this.turnId || !this.seats[seat].bot) return;
    const error = this.applyMove(seat, this.botMove(seat), { by: 'bot' });
    if (error) this.log.error(`room ${this.id}: the bot of seat ${seat} made a refused move: ${error}`);
  }

  // The turn time ran out: the server passes, or plays a card, for each human still to act.
  timeOut(turnId) {
    if (turnId !== this.turnId) return;
    const late = this.actors().filter((seat) => !this.seats[seat].bot);
    if (late.length === 0) return;
    const seat = late[0];
    const move = this.phase === 'bazar' ? { kind: 'pass' } : { kind: 'card', card: this.botCard(seat) };
    this.log.info(`room ${this.id}: user ${this.seats[seat].userId} timed out; the server plays ${move.card ? describe(move.card) : move.kind}`);
    this.applyMove(seat, move, { by: 'timeout' });
  }

  playScript(turnId) {
    if (turnId !== this.turnId) return;
    let seat;
    let move;
    if (this.script.length > 0) {
      move = this.script.shift();
      seat = move.seat;
    } else {
      // Automatic moves: the bots' choices for every seat, the players' included; a bazar on
      // the way is bid the same way and counts no card.
      seat = this.actors()[0];
      move = this.botMove(seat);
      if (move.kind === 'card') this.autoCards -= 1;
    }
    const error = this.applyMove(seat, move, { by: 'script' });
    if (error) {
      this.reject(this.seats[seat] ? this.seats[seat].userId : null, move, `scripted move: ${error}; the rest of the script is dropped`);
      this.script = [];
      this.autoCards = 0;
      this.beginTurn();
    }
  }

  // Applies one move of `seat`; returns why it was refused, or null.
  applyMove(seat, move, how) {
    if (!Number.isInteger(seat) || seat < 0 || seat > 3) return `no seat ${seat}`;
    switch (move.kind) {
      case 'bid': case 'pass': case 'contra': case 'recontra': return this.applyBazar(seat, move, how);
      case 'card': return this.applyCard(seat, move.card, how);
      case 'announce': return this.applyAnnounce(seat, move.declare !== false);
      default: return `unknown move ${move.kind}`;
    }
  }

  applyBazar(seat, move, how) {
    if (this.phase !== 'bazar') return 'the bazar is not running';
    const bazar = this.round.bazar;
    const error = bazar.check(seat, move);
    if (error) return error;
    const answering = bazar.phase === 'recontra';
    bazar.apply(seat, move);
    this.state += 1;
    let nextUsers;
    if (bazar.finished) nextUsers = [];
    else if (move.kind === 'contra') nextUsers = bazar.speakers().map((s) => this.seats[s].userId);
    // The other one of the pair may still answer the contra: the contra's TALK named them both.
    else if (answering) nextUsers = [];
    else nextUsers = [this.seats[bazar.turn].userId];
    const finish = bazar.finished ? this.bazarFinish() : null;
    const talk = wire.talk({
      userId: this.seats[seat].userId, move, timeout: this.settings.turnTimeoutMs, nextUsers,
      botCount: this.botCount(), isBot: how.by === 'bot', state: this.state, finish,
    });
    this.round.talks.push(talk);
    this.toRoom(talk);
    if (!bazar.finished) {
      this.beginTurn({ keepDeadline: answering });
      return null;
    }
    this.endTurn();
    if (bazar.fourPass) {
      this.phase = 'redeal';
      this.rounds.push({ number: this.round.number, fourPass: true });
      this.later(this.pace(PACE.redeal), () => {
        this.dealer = (this.dealer + 1) % 4;
        this.deal();
      });
    } else {
      this.phase = 'contract';
      this.later(this.pace(PACE.play), () => this.startPlay());
    }
    return null;
  }

  bazarFinish() {
    const bazar = this.round.bazar;
    const idOf = (seat) => (seat === null ? 0 : this.seats[seat].userId);
    if (bazar.fourPass) return wire.bazarFinish({ userId: 0, value: 0, suit: NO_TRUMP, capout: false, fourPass: true });
    const c = bazar.contract;
    return wire.bazarFinish({
      userId: idOf(c.seat), value: c.value, suit: c.suit, capout: c.capout, fourPass: false,
      contraUser: idOf(bazar.contraSeat), recontraUser: idOf(bazar.recontraSeat),
    });
  }

  applyAnnounce(seat, declare) {
    const round = this.round;
    if (this.phase !== 'play') return 'announcements are made in the play';
    if (round.tricks.length > 0 || round.trick.some((p) => p.seat === seat)) return 'announcements are made before the first card';
    if (!round.offers.has(seat)) return 'this seat has nothing to announce';
    if (round.answered.has(seat)) return 'this seat has answered already';
    round.answered.add(seat);
    if (declare) round.declared.set(seat, round.offers.get(seat));
    return null;
  }

  applyCard(seat, card, how) {
    const round = this.round;
    if (this.phase !== 'play') return 'no card is played now';
    if (seat !== round.toPlay) return 'not this seat\'s turn to play';
    if (!isCard(card)) return `${describe(card)} is not a card`;
    const hand = round.hands[seat];
    if (!hand.includes(card)) return `the ${describe(card)} is not in the hand`;
    if (!legalCards(hand, round.trick, round.trump, seat).includes(card)) return `the ${describe(card)} may not be played now`;

    const s = this.seats[seat];
    let words = null;
    if (round.tricks.length === 0) {
      if (s.bot && round.offers.has(seat) && !round.answered.has(seat)) this.applyAnnounce(seat, true);
      round.answered.add(seat);
      const declared = round.declared.get(seat);
      if (declared) words = declared.map((c) => c.type);
    }
    let blot = null;
    if (round.blotHolders.has(seat) && suitOf(card) === round.trump && [RANK.KING, RANK.QUEEN].includes(rankOf(card))) {
      const said = round.blotWords.get(seat) || 0;
      blot = said === 0 ? 'blot' : 'reblot';
      round.blotWords.set(seat, said + 1);
      if (blot === 'reblot') round.blots[teamOf(seat)] += 1;
    }

    hand.splice(hand.indexOf(card), 1);
    round.trick.push({ seat, card });
    round.played.push(card);
    this.state += 1;

    let closed = null;
    let score = null;
    if (round.trick.length === 4) {
      const trick = round.trick;
      const winner = trick[winningPlay(trick, round.trump)].seat;
      const cards = trick.map((p) => p.card);
      const worth = trickPoints(cards, round.trump, round.tricks.length === TRICKS_PER_ROUND - 1);
      round.points[teamOf(winner)] += worth;
      round.tricksWon[teamOf(winner)] += 1;
      round.tricks.push({ cards, startFrom: trick[0].seat, winner, points: worth });
      if (round.tricks.length === 1) round.announcements = scoredAnnouncements(round.declared, round.trump, round.opener);
      round.trick = [];
      round.toPlay = winner;
      closed = { cards, winnerUser: this.seats[winner].userId, startFrom: trick[0].seat };
      score = round.points.map((p) => Math.round(p / 10));
    } else {
      round.toPlay = (seat + 1) % 4;
    }

    const roundOver = round.tricks.length === TRICKS_PER_ROUND;
    const nextSeat = round.toPlay;
    let show = null;
    if (!roundOver && round.tricks.length === 1 && round.announcements && !round.shown.has(nextSeat)) {
      const scored = round.announcements.bySeat.get(nextSeat);
      if (scored) {
        round.shown.add(nextSeat);
        show = scored.map((c) => c.cards);
      }
    }
    this.toRoom(wire.playedCard({
      userId: s.userId, state: this.state, card, botCount: this.botCount(), isBot: how.by === 'bot',
      words, blot, score, users: this.usersFrom(nextSeat), timeout: roundOver ? 0 : this.settings.turnTimeoutMs,
      showAnnouncements: show, hand: closed,
    }));

    if (roundOver) {
      this.endTurn();
      this.phase = 'roundEnd';
      this.later(this.pace(PACE.roundEnd), () => this.endRound());
    } else {
      let atLeast = closed ? PACE.afterTrick : 0;
      if (show) atLeast = Math.max(atLeast, PACE.showAnnouncement * show.length);
      this.beginTurn({ atLeast });
    }
    return null;
  }

  endRound() {
    const round = this.round;
    const bazar = round.bazar;
    const sheet = scoreRound({
      contract: bazar.contract, contraSeat: bazar.contraSeat, recontraSeat: bazar.recontraSeat,
      points: round.points, tricksWon: round.tricksWon, announcements: round.announcements || NO_ANNOUNCEMENTS,
      blots: round.blots,
    });
    this.scores = this.scores.map((v, t) => v + sheet.roundScore[t]);
    this.rounds.push({ number: round.number, fourPass: false, sheet, score: [...this.scores] });
    const winner = gameWinner(this.scores, this.scoreEnd);
    if (winner === null) {
      this.phase = 'roundScore';
      this.toRoom(wire.globalScore({ score: this.scores, sheet }));
      this.later(this.pace(PACE.nextDeal), () => {
        this.dealer = (this.dealer + 1) % 4;
        this.deal();
      });
      return;
    }
    this.phase = 'ended';
    this.winnerTeam = winner;
    const usersInfo = {};
    for (const s of this.humans()) {
      const team = teamOf(s.seat);
      usersInfo[String(s.userId)] = this.settle(s.userId, { type: this.type, won: team === winner, score: this.scores[team] });
    }
    const payload = wire.globalScore({ score: this.scores, sheet, end: { roomType: this.type.name, winnerTeam: winner, usersInfo } });
    // A tournament table: every seat's points beside the players' results.
    if (this.tournamentResult) payload.usersInfo.tournamentResult = this.tournamentResult();
    // A table searched for with the battle flag: every seat's battle result, then the battle updates.
    const battle = this.battleResult
      ? this.battleResult(this.seats.map((s) => ({ userId: s.userId, bot: s.bot, won: teamOf(s.seat) === winner })))
      : null;
    if (battle) payload.usersInfo.battleResponse = battle.response;
    this.toRoom(payload);
    if (battle) battle.send();
  }

  // --- the players' messages ----------------------------------------------------------------

  // A move the client sent on the room channel (card 8, bid 12, announcement answer 17).
  onClientMove(userId, data) {
    const seat = this.seatOf(userId);
    if (!seat || seat.bot) return this.reject(userId, data, 'the user has no seat at this table');
    if (data.roomId !== this.id) return this.reject(userId, data, `"roomId" ${JSON.stringify(data.roomId)} is not this table's`);
    if (data.state !== this.state) return this.reject(userId, data, `stale state ${JSON.stringify(data.state)} (the table is at ${this.state})`);
    let error;
    switch (data.event) {
      case wire.EVENT.CARD:
        error = this.playClientCard(seat, data.card);
        break;
      case wire.EVENT.TALK: {
        const move = wire.readBazarInfo(data.bazarInfo);
        error = move ? this.applyBazar(seat.seat, move, { by: 'player' }) : '"bazarInfo" names no move';
        break;
      }
      case wire.EVENT.ANNOUNCE:
        error = typeof data.cancel === 'boolean' ? this.applyAnnounce(seat.seat, !data.cancel) : '"cancel" must be a boolean';
        break;
      default:
        error = `event ${data.event} is no move`;
    }
    if (error) this.reject(userId, data, error);
    return undefined;
  }

  // The player's card; a card that may not be played is answered with one that may (the client
  // puts the pressed card back), and so is the next card after a test asked for a replacement.
  playClientCard(seat, card) {
    if (!isCard(card)) return `${describe(card)} is not a card`;
    if (this.phase !== 'play' || this.round.toPlay !== seat.seat) return 'not this seat\'s turn to play';
    const legal = legalCards(this.round.hands[seat.seat], this.round.trick, this.round.trump, seat.seat);
    let played = card;
    const replacement = this.replacements.get(seat.userId);
    if (replacement !== undefined) {
      this.replacements.delete(seat.userId);
      if (legal.includes(replacement)) played = replacement;
      else this.log.warn(`room ${this.id}: the replacement ${describe(replacement)} may not be played; the pressed card stays`);
    }
    if (!legal.includes(played)) {
      this.reject(seat.userId, { card }, `the ${describe(card)} may not be played now; the server plays another`);
      played = this.botCard(seat.seat);
    }
    return this.applyCard(seat.seat, played, { by: 'player' });
  }

  // The player leaves: his seat becomes a bot. After the game his partner learns it too.
  leave(userId) {
    const seat = this.seatOf(userId);
    if (!seat || seat.bot) return;
    seat.left = true;
    seat.bot = true;
    // Leaving a tournament table before its end counts as a game of the tournament.
    if (this.onLeave && this.phase !== 'ended') this.onLeave(userId);
    this.toRoom(wire.forceLeave(userId));
    if (this.phase === 'ended') {
      const partner = this.seats[partnerOf(seat.seat)];
      if (!partner.bot) this.toUser(partner.userId, wire.partnerLeave(userId));
    }
    if (this.humans().length === 0) {
      this.stop();
      return;
    }
    if (this.actors().includes(seat.seat) && !this.scripting) {
      const turnId = this.turnId;
      this.turnLater(this.think(), () => this.botAct(seat.seat, turnId));
    }
  }

  // What is left of the turn time shown to the players, in ms (0 when no turn runs).
  turnTimeLeft() {
    return this.turnEndsAt === null ? 0 : Math.max(0, this.turnEndsAt - this.timers.now());
  }

  // --- the record -------------------------------------------------------------------------

  snapshot() {
    const round = this.round;
    const seatUser = (seat) => (seat === null || seat === undefined ? 0 : this.seats[seat].userId);
    const actors = this.actors();
    let turn = null;
    if (actors.length > 0) {
      turn = { kind: this.phase === 'play' ? 'card' : round.bazar.phase === 'recontra' ? 'recontra' : 'bid', seats: actors, userIds: actors.map(seatUser), timeLeftMs: this.turnTimeLeft() };
      if (this.phase === 'play') turn.validCards = legalCards(round.hands[round.toPlay], round.trick, round.trump, round.toPlay);
    }
    const bazar = round ? round.bazar : null;
    return {
      roomId: this.id,
      roomType: this.type.name,
      scoreEnd: this.scoreEnd,
      phase: this.phase,
      state: this.state,
      round: this.roundNumber,
      dealer: round ? round.dealer : this.dealer,
      seats: this.seats.map((s) => ({ seat: s.seat, userId: s.userId, bot: s.bot, left: s.left, hand: round ? [...round.hands[s.seat]] : [] })),
      turn,
      bazar: bazar && {
        moves: bazar.history.map(({ seat, move }) => ({ userId: seatUser(seat), seat, ...move })),
        contract: bazar.contract && { userId: seatUser(bazar.contract.seat), ...bazar.contract, contraUser: seatUser(bazar.contraSeat), recontraUser: seatUser(bazar.recontraSeat) },
        finished: bazar.finished,
        fourPass: bazar.fourPass,
      },
      trump: round ? round.trump : null,
      board: round ? round.trick.map((p) => ({ seat: p.seat, userId: seatUser(p.seat), card: p.card })) : [],
      tricks: round ? round.tricks.map((t) => ({ cards: [...t.cards], startFrom: t.startFrom, winnerUser: seatUser(t.winner), points: t.points })) : [],
      declared: round ? Object.fromEntries([...round.declared].map(([seat, combos]) => [seatUser(seat), combos.map((c) => c.type)])) : {},
      roundPoints: round ? [...round.points] : [0, 0],
      scores: [...this.scores],
      rounds: this.rounds.map((r) => ({ number: r.number, fourPass: r.fourPass, ...(r.sheet ? { roundScore: r.sheet.roundScore, made: r.sheet.made, score: r.score } : {}) })),
      gameEnded: this.phase === 'ended',
      winnerTeam: this.winnerTeam,
      rejected: this.rejected.map((r) => ({ ...r })),
    };
  }
}

module.exports = { Room, TRICKS_PER_ROUND };
