'use strict';
// A room on a manual clock: the pacing and its time scale, the turn time-out, refused moves, the
// stages a test can seat its player at, announcements, leaving, the end of the game, and bots
// that play whole games legally.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { makeRoom, PLAYER, PARTNER } = require('./game-helpers');
const { letter } = require('../lib/game/cards');
const { legalCards } = require('../lib/game/tricks');
const { readSetup } = require('../lib/game/setup');
const { PACE } = require('../lib/game/pacing');

const E = { GET_CARDS: 4, VALID_CARDS: 5, GLOBAL_SCORE: 6, PLAYED_CARD: 7, TALK: 12, PLAYERS_INFO: 16, FORCE_LEAVE: 24, NEXT: 30, PARTNER_LEAVE: 32 };

// Every seat holds two cards of each suit and at most one ace: nobody has a bid worth making.
function weakDeal() {
  const pairs = [[0, 7], [1, 2], [3, 4], [5, 6]];
  return [0, 1, 2, 3].map((seat) => [0, 1, 2, 3].flatMap((suit) => pairs[(seat + suit) % 4].map((rank) => letter(suit, rank))));
}

// Seat 0 holds the tierce a b c; seat 2 the blot f g of hearts; nobody else has an announcement.
const ANNOUNCEMENT_DEAL = [
  ['a', 'b', 'c', 'j', 'r', 'z', 'l', 't'],
  ['d', 'e', 'h', 'i', 'm', 'q', 'u', 'y'],
  ['f', 'g', 'k', 'o', 's', 'w', 'C', 'D'],
  ['n', 'p', 'v', 'x', 'A', 'B', 'E', 'F'],
];

const isBotMove = (e) => (e.payload.event === E.TALK || e.payload.event === E.PLAYED_CARD) && e.payload.isBot === true;

test('pacing: each step waits for the client\'s animation, times the time scale', async (t) => {
  // Seed 5: the player wins tricks and leads after them.
  for (const [scale, seed] of [[1, 11], [0.5, 11], [1, 5]]) {
    await t.test(`time scale ${scale}, seed ${seed}`, () => {
      const g = makeRoom({ timeScale: scale, type: 'micro', seed });
      let leadsAfterATrick = 0;
      g.room.start();
      g.run(() => g.room.rounds.length >= 2);
      const at = (code, n = 0) => g.events(code)[n].t;
      assert.equal(at(E.PLAYERS_INFO), PACE.playersInfo * scale);
      assert.equal(at(E.GET_CARDS) - at(E.PLAYERS_INFO), PACE.deal * scale);
      assert.equal(at(E.NEXT) - at(E.GET_CARDS), PACE.bazar * scale);

      const events = g.sent;
      for (let i = 1; i < events.length; i++) {
        const e = events[i];
        const before = events[i - 1];
        const gap = e.t - before.t;
        if (isBotMove(e)) {
          let least = PACE.thinkMin;
          if (before.payload.hand) least = Math.max(least, PACE.afterTrick);
          if (before.payload.showAnnouncements) least = Math.max(least, PACE.showAnnouncement * before.payload.showAnnouncements.length);
          const most = Math.max(least, PACE.thinkMax);
          assert.ok(gap >= least * scale && gap <= most * scale, `bot move ${i} after ${gap} ms`);
        }
        if (e.to === PLAYER && e.payload.event === E.VALID_CARDS) {
          // The player's turn comes after the last event of the room (a card, the contract's NEXT).
          const previous = events.slice(0, i).findLast((x) => x.to === 'room');
          if (previous.payload.hand) {
            ++leadsAfterATrick;
            assert.ok(e.t - previous.t >= PACE.afterTrick * scale, `the player's lead ${i} after ${e.t - previous.t} ms`);
          }
        }
        if (e.payload.event === E.NEXT && e.payload.playState !== undefined) {
          assert.equal(gap, PACE.play * scale, 'the play begins after the contract sign');
        }
        if (e.payload.event === E.GLOBAL_SCORE && events[i + 1]) {
          assert.equal(gap, PACE.roundEnd * scale, 'the round score after the last trick is collected');
          assert.equal(events[i + 1].payload.event, E.GET_CARDS);
          assert.equal(events[i + 1].t - e.t, PACE.nextDeal * scale, 'the next deal after the round\'s sheet');
        }
      }
      if (seed === 5) assert.ok(leadsAfterATrick > 0, 'the player led after a trick');
    });
  }
});

test('time scale 0: no waits; a whole game ends without the clock moving', () => {
  const g = makeRoom({ timeScale: 0, seed: 5 });
  g.room.start();
  g.run(() => g.room.phase === 'ended');
  assert.equal(g.timers.now(), 0);
  assert.ok(g.events(E.GLOBAL_SCORE).at(-1).payload.gameEnded);
});

test('the turn time-out is not scaled: the server passes and plays for a late player', () => {
  const g = makeRoom({ timeScale: 0, turnTimeoutMs: 15000, setup: { dealer: 3 } });
  g.room.start();
  g.timers.advance(0);
  const next = g.last(E.NEXT).payload;
  assert.equal(next.userId, PLAYER, 'the player opens the bazar');
  assert.equal(next.timeout, 15000);
  g.timers.advance(14999);
  assert.equal(g.events(E.TALK).length, 0);
  g.timers.advance(1);
  const pass = g.events(E.TALK)[0];
  assert.equal(pass.t, 15000);
  assert.deepEqual([pass.payload.userId, pass.payload.pass, pass.payload.isBot], [PLAYER, true, false]);

  // Let the bots end the bazar and play up to the player's card.
  g.timers.runUntil(() => g.room.phase === 'play' && g.room.round.toPlay === 0 || g.room.phase === 'redeal');
  assert.equal(g.room.phase, 'play', 'somebody bid');
  const turnStart = g.last(E.VALID_CARDS).t;
  const valid = g.last(E.VALID_CARDS).payload.cards;
  g.timers.advance(15000);
  const played = g.events(E.PLAYED_CARD).find((e) => e.payload.userId === PLAYER);
  assert.equal(played.t, turnStart + 15000);
  assert.ok(valid.includes(played.payload.card), 'a valid card is played for him');
  assert.equal(played.payload.isBot, false);
});

test('after a contra the pair answers within one turn time; a late player passes', () => {
  const g = makeRoom({ timeScale: 0, partner: true, setup: { dealer: 3, moves: [{ seat: 0, bid: { value: 9, suit: 2 } }, { seat: 1, contra: true }] } });
  g.room.start();
  g.timers.advance(0);
  const contra = g.last(E.TALK).payload;
  assert.deepEqual([contra.userId, contra.isContra, contra.nextUsers], [202, true, [PLAYER, PARTNER]]);
  g.room.onClientMove(PARTNER, { bazarInfo: { Pass: true }, roomId: 'test-1', state: g.room.state, event: 12 });
  const partnerPass = g.last(E.TALK).payload;
  assert.deepEqual(partnerPass.nextUsers, [], 'the other of the pair may still answer, but it is no bidding turn');
  assert.equal(partnerPass.bazarFinish, undefined);
  g.timers.advance(14999);
  assert.equal(g.events(E.TALK).length, 3);
  g.timers.advance(1);
  const last = g.last(E.TALK);
  assert.equal(last.t, 15000, 'the contra\'s turn time, not a new one');
  assert.deepEqual([last.payload.userId, last.payload.pass], [PLAYER, true]);
  assert.deepEqual(last.payload.bazarFinish, { userId: PLAYER, contractValue: 9, fourPass: false, contractSuit: 2, isCapout: false, isContra: { userId: 202 } });
});

test('recontra closes the bazar with both sayers', () => {
  const g = makeRoom({ timeScale: 0, setup: { dealer: 3, moves: [{ seat: 0, bid: { value: 9, suit: 2 } }, { seat: 3, contra: true }] } });
  g.room.start();
  g.timers.advance(0);
  g.bid({ isRecontra: true });
  const talk = g.last(E.TALK).payload;
  assert.equal(talk.isRecontra, true);
  assert.equal('isContra' in talk, false, 'a present flag is a contra to the client');
  assert.deepEqual(talk.bazarFinish.isContra, { userId: 204 });
  assert.deepEqual(talk.bazarFinish.isRecontra, { userId: PLAYER });
});

test('moves that are refused change nothing and are recorded with the reason', async (t) => {
  const g = makeRoom({ timeScale: 0, setup: { dealer: 3 } });
  g.room.start();
  g.timers.advance(0);
  const state = g.room.state;
  const cases = [
    ['stale state', { bazarInfo: { Pass: true }, roomId: 'test-1', state: state - 1, event: 12 }, PLAYER, /stale state/],
    ['state as text', { bazarInfo: { Pass: true }, roomId: 'test-1', state: String(state), event: 12 }, PLAYER, /stale state/],
    ['no state', { bazarInfo: { Pass: true }, roomId: 'test-1', event: 12 }, PLAYER, /stale state/],
    ['another room', { bazarInfo: { Pass: true }, roomId: 'test-9', state, event: 12 }, PLAYER, /not this table's/],
    ['not seated', { bazarInfo: { Pass: true }, roomId: 'test-1', state, event: 12 }, 999, /no seat/],
    ['empty bazarInfo', { bazarInfo: {}, roomId: 'test-1', state, event: 12 }, PLAYER, /names no move/],
    ['bazarInfo not an object', { bazarInfo: 'Pass', roomId: 'test-1', state, event: 12 }, PLAYER, /names no move/],
    ['a bid of 64', { bazarInfo: { talkNumber: 64, cardType: 0 }, roomId: 'test-1', state, event: 12 }, PLAYER, /outside 8..63/],
    ['a bid without a suit', { bazarInfo: { talkNumber: 9 }, roomId: 'test-1', state, event: 12 }, PLAYER, /suit/],
    ['a contra with no bid', { bazarInfo: { isContra: true }, roomId: 'test-1', state, event: 12 }, PLAYER, /no bid/],
    ['a card in the bazar', { card: 'a', roomId: 'test-1', state, event: 8 }, PLAYER, /turn to play/],
    ['an announcement answer in the bazar', { cancel: false, roomId: 'test-1', state, event: 17 }, PLAYER, /in the play/],
    ['an announcement answer that is no boolean', { cancel: 'no', roomId: 'test-1', state, event: 17 }, PLAYER, /boolean/],
  ];
  for (const [name, message, userId, reason] of cases) {
    await t.test(name, () => {
      const sentBefore = g.sent.length;
      g.room.onClientMove(userId, message);
      assert.equal(g.room.state, state);
      assert.equal(g.sent.length, sentBefore, 'nothing is sent');
      assert.match(g.room.rejected.at(-1).reason, reason);
    });
  }
  g.bid({ talkNumber: 9, cardType: 4 });
  assert.deepEqual(g.last(E.TALK).payload.value, 9, 'a good move still goes through');
});

test('a card that may not be played is answered with one that may; a test can ask for another card', async (t) => {
  // Seat 0 leads the A of diamonds; the player at seat 1 holds diamonds and must follow.
  const setup = { seat: 1, dealer: 3, deals: [ANNOUNCEMENT_DEAL.map((h) => [...h])], contract: { seat: 0, value: 8, suit: 0 }, moves: [{ seat: 0, card: 'j' }] };
  for (const [name, prepare, pressed, check] of [
    ['not following the suit', () => {}, 'd', (played, valid) => assert.ok(valid.includes(played) && played !== 'd')],
    ['not in the hand', () => {}, 'a', (played, valid) => assert.ok(valid.includes(played))],
    ['the replacement is played instead', (room) => room.replacements.set(PLAYER, 'm'), 'i', (played) => assert.equal(played, 'm')],
    ['an unplayable replacement leaves the pressed card', (room) => room.replacements.set(PLAYER, 'e'), 'i', (played) => assert.equal(played, 'i')],
  ]) {
    await t.test(name, () => {
      const g = makeRoom({ timeScale: 0, setup });
      g.room.start();
      g.timers.advance(0);
      assert.equal(g.room.round.toPlay, 1);
      const valid = g.lastValidCards();
      assert.deepEqual(valid.sort(), ['i', 'm']);
      prepare(g.room);
      g.card(pressed);
      const played = g.last(E.PLAYED_CARD).payload;
      assert.equal(played.userId, PLAYER);
      check(played.card, valid);
    });
  }
});

test('stages: a deal with given cards, the bazar at a given bid, the last trick', async (t) => {
  await t.test('the given deal, in seat order', () => {
    const g = makeRoom({ timeScale: 1, setup: { seat: 2, deals: [ANNOUNCEMENT_DEAL] } });
    g.room.start();
    g.timers.advance(PACE.playersInfo + PACE.deal);
    assert.deepEqual(g.last(E.GET_CARDS).payload.cards, ANNOUNCEMENT_DEAL[2]);
    assert.equal(g.last(E.GET_CARDS).to, PLAYER, 'privately');
  });
  await t.test('the bazar at a given bid: played at once, then paced', () => {
    const g = makeRoom({ timeScale: 1, setup: { dealer: 3, moves: [{ seat: 0, bid: { value: 12, suit: 1 } }] } });
    g.room.start();
    g.timers.advance(0);
    assert.deepEqual(g.room.round.bazar.contract, { seat: 0, value: 12, suit: 1, capout: false });
    const bid = g.last(E.TALK);
    assert.deepEqual(bid.payload.nextUsers, [202]);
    g.timers.runUntil(() => g.events(E.TALK).length === 2);
    const gap = g.last(E.TALK).t - bid.t;
    assert.ok(gap >= PACE.thinkMin && gap <= PACE.thinkMax, `the bot thinks again (${gap} ms)`);
  });
  await t.test('the last trick: one card each, the winner of the seventh to play', () => {
    const g = makeRoom({ timeScale: 1, setup: { seat: 0, contract: { seat: 1, value: 8, suit: 3 }, autoCards: 28 } });
    g.room.start();
    g.timers.advance(0);
    assert.equal(g.room.round.tricks.length, 7);
    assert.ok(g.room.round.hands.every((h) => h.length === 1));
    const snapshot = g.room.snapshot();
    assert.equal(snapshot.turn.kind, 'card');
    assert.equal(snapshot.tricks.length, 7);
    assert.equal(snapshot.bazar.contract.userId, 202);
  });
  await t.test('a contra and recontra from the setup', () => {
    const g = makeRoom({ timeScale: 0, setup: { contract: { seat: 2, value: 10, suit: 4, contra: true, recontra: true } } });
    g.room.start();
    g.timers.advance(0);
    const finish = g.events(E.TALK).at(-1).payload.bazarFinish;
    assert.deepEqual([finish.userId, finish.isContra, finish.isRecontra], [203, { userId: 204 }, { userId: 203 }]);
  });
});

test('setups are checked', async (t) => {
  const cases = [
    [{ seat: 4 }, /"seat"/],
    [{ dealer: -1 }, /"dealer"/],
    [{ deals: 'x' }, /"deals"/],
    [{ deals: [[['a']]] }, /deal 0/],
    [{ scores: [1] }, /"scores"/],
    [{ scoreEnd: 0 }, /"scoreEnd"/],
    [{ autoCards: -1 }, /"autoCards"/],
    [{ moves: [{ seat: 0 }] }, /exactly one/],
    [{ moves: [{ seat: 0, pass: true, card: 'a' }] }, /exactly one/],
    [{ moves: [{ seat: 0, bid: { value: '9', suit: 1 } }] }, /integer/],
    [{ moves: [{ seat: 0, announce: 'yes' }] }, /boolean/],
    [{ contract: { seat: 0, value: 9 } }, /"contract"/],
  ];
  for (const [setup, reason] of cases) {
    await t.test(JSON.stringify(setup), () => assert.throws(() => readSetup(setup), reason));
  }
});

test('a scripted move that is refused drops the rest of the script and the game goes on', () => {
  const g = makeRoom({ timeScale: 0, setup: { dealer: 3, moves: [{ seat: 0, pass: true }, { seat: 0, pass: true }, { seat: 2, pass: true }] } });
  g.room.start();
  g.timers.advance(0);
  assert.match(g.room.rejected[0].reason, /scripted move: not this seat's turn/);
  assert.equal(g.room.script.length, 0);
  g.run(() => g.room.phase === 'ended');
});

test('four passes: the bazar ends without a contract and the next dealer deals again', () => {
  const g = makeRoom({ timeScale: 1, setup: { dealer: 0, deals: [weakDeal()] } });
  g.room.start();
  g.run(() => g.events(E.GET_CARDS).length === 2);
  const talks = g.events(E.TALK);
  assert.equal(talks.length, 4);
  assert.ok(talks.every((e) => e.payload.pass));
  const finish = talks[3].payload.bazarFinish;
  assert.deepEqual(finish, { userId: 0, contractValue: 0, fourPass: true, contractSuit: 4, isCapout: false });
  assert.equal(g.events(E.GET_CARDS)[1].t - talks[3].t, PACE.redeal);
  assert.equal(g.events(E.GLOBAL_SCORE).length, 0, 'no score for a redeal');
  g.timers.advance(PACE.bazar);
  assert.equal(g.last(E.NEXT).payload.userId, 203, 'the seat after the new dealer opens');
});

test('announcements: offered at the first card, declared words with it, cards shown in the second trick, scored', () => {
  const g = makeRoom({ timeScale: 0, setup: { dealer: 3, deals: [ANNOUNCEMENT_DEAL], contract: { seat: 0, value: 8, suit: 0 } } });
  g.room.start();
  g.timers.advance(0);
  const offer = g.last(E.VALID_CARDS).payload;
  assert.deepEqual(offer.announcements, [['a', 'b', 'c']]);
  g.announce(false);
  assert.equal(g.room.rejected.length, 0);
  g.card('j');
  const first = g.last(E.PLAYED_CARD).payload;
  assert.deepEqual(first.declareAnnouncementWords, ['tierce']);
  g.run(() => g.room.phase === 'roundEnd' || g.room.phase === 'roundScore' || g.room.phase === 'ended');
  g.timers.advance(PACE.roundEnd);

  const played = g.events(E.PLAYED_CARD).map((e) => e.payload);
  const shown = played.filter((p) => p.showAnnouncements);
  assert.equal(shown.length, 1);
  assert.deepEqual(shown[0].showAnnouncements, [['a', 'b', 'c']]);
  assert.equal(shown[0].users[0], PLAYER, 'shown on the seat to play next');
  assert.equal(played.indexOf(shown[0]) >= 3 && played.indexOf(shown[0]) < 8, true, 'during the second trick');
  const blots = played.filter((p) => p.isBlot).map((p) => [p.userId, p.isBlot]);
  assert.deepEqual(blots, [[203, 'blot'], [203, 'reblot']]);

  const sheet = g.events(E.GLOBAL_SCORE)[0].payload;
  assert.deepEqual(sheet.extraScore, [[{ type: 'tierce', value: 2 }, { type: 'blot', value: 2 }], []]);
  assert.deepEqual(g.events(E.VALID_CARDS).filter((e) => e.payload.announcements).length, 1, 'offered once');
});

test('announcements declined or not answered are not made', async (t) => {
  for (const [name, answer] of [['declined', (g) => g.announce(true)], ['not answered', () => {}]]) {
    await t.test(name, () => {
      const g = makeRoom({ timeScale: 0, setup: { dealer: 3, deals: [ANNOUNCEMENT_DEAL], contract: { seat: 0, value: 8, suit: 0 } } });
      g.room.start();
      g.timers.advance(0);
      answer(g);
      g.card('j');
      assert.equal('declareAnnouncementWords' in g.last(E.PLAYED_CARD).payload, false);
      g.announce(false);
      assert.match(g.room.rejected.at(-1).reason, /stale state|before the first card|answered already/);
    });
  }
});

test('the game ends at its target with the result for each player', () => {
  const g = makeRoom({ timeScale: 0, setup: { scoreEnd: 1 } });
  g.room.start();
  g.run(() => g.room.phase === 'ended');
  const scores = g.events(E.GLOBAL_SCORE);
  assert.equal(scores.length, 1);
  const end = scores[0].payload;
  assert.equal(end.gameEnded, true);
  assert.equal(end.forceEnd, false);
  assert.equal(end.roomType, 'test');
  assert.equal(end.winnerTeam, end.score[0] > end.score[1] ? 0 : 1);
  assert.ok(end.roundScore.length === 2, 'the round\'s sheet comes with the end');
  assert.deepEqual(g.settled.map((s) => [s.userId, s.won]), [[PLAYER, end.winnerTeam === 0]]);
  assert.deepEqual(Object.keys(end.usersInfo.usersInfo), [String(PLAYER)]);
  g.timers.advance(60000);
  assert.equal(g.sent.at(-1).payload, end, 'nothing follows the end');
});

test('a round below the target: its sheet, then the next deal by the next dealer', () => {
  const g = makeRoom({ timeScale: 0, setup: { dealer: 1, scoreEnd: 1000 } });
  g.room.start();
  g.run(() => g.events(E.GET_CARDS).length === 2);
  const sheet = g.events(E.GLOBAL_SCORE)[0].payload;
  assert.equal(sheet.gameEnded, false);
  assert.deepEqual(sheet.score, sheet.roundScore);
  const noTrump = g.events(E.TALK).find((e) => e.payload.bazarFinish).payload.bazarFinish.contractSuit === 4;
  assert.equal(sheet.collectedScore[0] + sheet.collectedScore[1], noTrump ? 13 : 16, 'rounded "Taken"');
  assert.equal(sheet.collectedScore[2] + sheet.collectedScore[3], noTrump ? 130 : 162, 'card points');
  assert.equal(g.room.round.dealer, 2);
});

test('leaving: the seat becomes a bot, and after the game the partner is told', async (t) => {
  await t.test('during the game a bot takes the seat and plays on', () => {
    const g = makeRoom({ timeScale: 0, partner: true, setup: { dealer: 3 } });
    g.room.start();
    g.timers.advance(0);
    assert.equal(g.last(E.NEXT).payload.userId, PLAYER);
    g.room.leave(PLAYER);
    g.room.leave(PLAYER);
    const left = g.sent.length;
    assert.deepEqual(g.events(E.FORCE_LEAVE).map((e) => [e.to, e.payload.userId]), [['room', PLAYER]], 'once, to every seat');
    g.timers.advance(0);
    const talk = g.events(E.TALK)[0].payload;
    assert.deepEqual([talk.userId, talk.isBot], [PLAYER, true], 'the bot answers for the seat at once');
    assert.equal(g.room.snapshot().seats[0].bot, true);
    g.timers.runUntil(() => g.room.phase === 'ended');
    assert.equal(g.sent.slice(left).some((e) => e.to === PLAYER), false, 'nothing more for the leaver');
    assert.ok(g.sent.slice(left).some((e) => e.to === PARTNER && e.payload.event === E.GET_CARDS), 'the partner plays on');
  });
  await t.test('the last player leaving closes the table', () => {
    const g = makeRoom({ timeScale: 0, setup: { dealer: 3 } });
    g.room.start();
    g.timers.advance(0);
    g.room.leave(PLAYER);
    assert.equal(g.room.phase, 'closed');
    const count = g.sent.length;
    g.timers.advance(100000);
    assert.equal(g.sent.length, count);
  });
  await t.test('after the game the partner gets PARTNER_LEAVE privately', () => {
    const g = makeRoom({ timeScale: 0, partner: true, setup: { scoreEnd: 1 } });
    g.room.start();
    g.timers.runUntil(() => {
      for (const id of [PLAYER, PARTNER]) {
        const seat = g.room.seatOf(id);
        if (seat && g.room.actors().includes(seat.seat)) {
          const msg = g.room.phase === 'bazar' ? { bazarInfo: { Pass: true }, event: 12 }
            : { card: legalCards(g.room.round.hands[seat.seat], g.room.round.trick, g.room.round.trump, seat.seat)[0], event: 8 };
          g.room.onClientMove(id, { ...msg, roomId: 'test-1', state: g.room.state });
        }
      }
      return g.room.phase === 'ended';
    });
    g.room.leave(PLAYER);
    assert.deepEqual(g.last(E.PARTNER_LEAVE), { t: g.timers.now(), to: PARTNER, payload: { event: E.PARTNER_LEAVE, userId: PLAYER } });
  });
});

test('bots: whole games of four bots, every move legal and every round scored', () => {
  for (let seed = 1; seed <= 30; seed++) {
    const g = makeRoom({ timeScale: 0, allBots: true, seed, type: 'micro' });
    g.room.start();
    assert.ok(g.timers.runUntil(() => g.room.phase === 'ended'), `seed ${seed}`);
    assert.deepEqual(g.logged.filter((l) => l.level !== 'info'), [], `seed ${seed}`);
    const rounds = g.room.rounds.filter((r) => !r.fourPass);
    const total = rounds.reduce((sum, r) => [sum[0] + r.sheet.roundScore[0], sum[1] + r.sheet.roundScore[1]], [0, 0]);
    assert.deepEqual(total, g.room.scores, `seed ${seed}`);
    assert.ok(Math.max(...g.room.scores) >= g.room.scoreEnd);
    const bids = g.events(E.TALK).filter((e) => e.payload.value !== undefined).map((e) => e.payload.value);
    assert.ok(bids.every((v) => v >= 8 && v <= 63));
  }
});
