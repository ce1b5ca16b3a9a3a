'use strict';
// A player who comes back to a running table, on a manual clock: the welcome's "data" and the
// events that follow it at each stage of a game, and the service that answers the welcome request
// (JOIN_ROOM first, the welcome once the room channel is subscribed, the end of a game missed).

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { makeRoom, PLAYER } = require('./game-helpers');
const { canRejoin, welcomeData, catchUp } = require('../lib/game/rejoin');
const { RejoinService, SUBSCRIBE_WAIT_MS } = require('../lib/rejoin');
const { PACE } = require('../lib/game/pacing');

const E = { JOIN_ROOM: 2, GET_CARDS: 4, VALID_CARDS: 5, GLOBAL_SCORE: 6, TALK: 12, WELCOME: 14, NEXT: 30 };

// Seat 0 holds the tierce a b c and the diamonds j l; the player at seat 1 holds the diamonds i m.
const DEAL = [
  ['a', 'b', 'c', 'j', 'r', 'z', 'l', 't'],
  ['d', 'e', 'h', 'i', 'm', 'q', 'u', 'y'],
  ['f', 'g', 'k', 'o', 's', 'w', 'C', 'D'],
  ['n', 'p', 'v', 'x', 'A', 'B', 'E', 'F'],
];
const deal = () => DEAL.map((hand) => [...hand]);
const NO_BID = { talkNumber: -1, cardType: -1, user: 0, isCapout: false, isContra: false, isRecontra: false };

const started = (options) => {
  const g = makeRoom(options);
  g.room.start();
  g.timers.advance(0);
  return g;
};

test('the welcome\'s data and the events after it, at each stage of a game', async (t) => {
  await t.test('the deal: the hand, the bazar look, nothing to catch up', () => {
    const g = makeRoom({ timeScale: 1, setup: { seat: 2, dealer: 0, deals: [deal()] } });
    g.room.start();
    g.timers.advance(PACE.playersInfo + PACE.deal);
    assert.equal(g.room.phase, 'dealing');
    const data = welcomeData(g.room, PLAYER);
    assert.deepEqual(data, {
      roomType: 'test', users: [201, 202, PLAYER, 204], tournament: '', usersInfo: g.room.seats.map((s) => s.info),
      cards: DEAL[2], currentHand: [], handStartFrom: 0,
      team0: { score: 0, globalScore: 0 }, team1: { score: 0, globalScore: 0 },
      state: g.room.state, bazarState: g.room.state, bazarInfo: NO_BID,
    });
    assert.ok(data.bazarState >= 0, 'the bazar look');
    assert.deepEqual(catchUp(g.room, PLAYER), [], 'the bazar\'s NEXT comes on the room channel');
  });

  await t.test('the bazar before any bid, the player to open: NEXT opens his talk menu', () => {
    const g = started({ timeScale: 0, setup: { seat: 1, dealer: 0, deals: [deal()] } });
    assert.equal(g.room.phase, 'bazar');
    assert.deepEqual(welcomeData(g.room, PLAYER).bazarInfo, NO_BID);
    assert.deepEqual(catchUp(g.room, PLAYER), [{ event: E.NEXT, userId: PLAYER, startFrom: PLAYER, bazarState: g.room.state, timeout: 15000 }]);
  });

  await t.test('the bazar after a bid and a contra, the player of the bidding pair to answer', () => {
    const g = started({ timeScale: 1, setup: { seat: 2, dealer: 3, deals: [deal()], moves: [{ seat: 0, bid: { value: 9, suit: 2 } }, { seat: 1, contra: true }] } });
    const data = welcomeData(g.room, PLAYER);
    assert.deepEqual(data.bazarInfo, { talkNumber: 9, cardType: 2, user: 201, isCapout: false, isContra: { user: 202 }, isRecontra: false });
    assert.equal(data.bazarState, g.room.state);
    const state = g.room.state;
    const [next, bid, contra, ...rest] = catchUp(g.room, PLAYER);
    assert.deepEqual(rest, []);
    assert.deepEqual(next, { event: E.NEXT, userId: 201, startFrom: 201, bazarState: state, timeout: 15000 }, 'the opener\'s first-speaker mark');
    assert.deepEqual([bid.userId, bid.value, bid.suit, bid.nextUsers, bid.state], [201, 9, 2, [], state], 'the bid names nobody: it only sets the minimum');
    assert.deepEqual([contra.userId, contra.isContra, contra.nextUsers, contra.state], [202, true, [201, PLAYER], state], 'the contra opens the recontra button');
  });

  await t.test('a trick of two led by seat 3 on the player\'s turn, 4 s into it: the time left and his cards', () => {
    const g = started({
      timeScale: 0,
      setup: { seat: 1, dealer: 2, deals: [deal()], contract: { seat: 3, value: 8, suit: 0 }, moves: [{ seat: 3, card: 'n' }, { seat: 0, card: 'j' }] },
    });
    g.timers.advance(4000);
    const data = welcomeData(g.room, PLAYER);
    assert.deepEqual([data.cards, data.currentHand, data.handStartFrom], [DEAL[1], ['n', 'j'], 3]);
    assert.deepEqual([data.bazarState, data.bazarInfo], [-1, { talkNumber: 8, cardType: 0, user: 204, isCapout: false, isContra: false, isRecontra: false }]);
    assert.deepEqual(catchUp(g.room, PLAYER), [
      { event: E.NEXT, userId: PLAYER, startFrom: 204, playState: g.room.state, timeout: 11000 },
      { event: E.VALID_CARDS, cards: ['i', 'm'] },
    ]);
  });

  await t.test('a bot to play: only its turn', () => {
    const g = started({ timeScale: 1, setup: { seat: 1, dealer: 2, deals: [deal()], contract: { seat: 3, value: 8, suit: 0 }, moves: [{ seat: 3, card: 'n' }] } });
    assert.deepEqual(catchUp(g.room, PLAYER), [{ event: E.NEXT, userId: 201, startFrom: 204, playState: g.room.state, timeout: 15000 }]);
  });

  await t.test('between two rounds: the game score, an empty table', () => {
    const g = makeRoom({ timeScale: 1, type: 'micro', seed: 3 });
    g.room.start();
    g.run(() => g.room.phase === 'roundScore');
    const data = welcomeData(g.room, PLAYER);
    assert.deepEqual([data.cards, data.currentHand, data.bazarState, data.bazarInfo], [[], [], -1, NO_BID]);
    assert.deepEqual([data.team0, data.team1], [{ score: 0, globalScore: g.room.scores[0] }, { score: 0, globalScore: g.room.scores[1] }]);
    assert.ok(g.room.scores[0] + g.room.scores[1] > 0);
    assert.deepEqual(catchUp(g.room, PLAYER), []);
  });
});

test('who can be handed back into a table', () => {
  const g = makeRoom({ timeScale: 1 });
  g.room.start();
  assert.equal(canRejoin(g.room, PLAYER), false, 'before the seating');
  g.timers.advance(PACE.playersInfo);
  assert.equal(canRejoin(g.room, PLAYER), true);
  assert.equal(canRejoin(g.room, 999), false, 'not at the table');
  assert.equal(canRejoin(g.room, 202), false, 'a bot');
  const ended = makeRoom({ timeScale: 0, seed: 4 });
  ended.room.start();
  ended.run(() => ended.room.phase === 'ended');
  assert.equal(canRejoin(ended.room, PLAYER), false, 'the game is over');
  g.room.leave(PLAYER);
  assert.equal(canRejoin(g.room, PLAYER), false, 'he left');
});

// The service over a room on the manual clock, with a hub that knows one connection of the player.
function rejoinAt(g) {
  const subscribed = new Set();
  const conn = { userId: PLAYER, agSocket: { id: 'socket-1', isSubscribed: (channel) => subscribed.has(channel) } };
  const published = [];
  const hub = {
    connections: new Map([[conn.agSocket.id, conn]]),
    isSubscribed: (userId, channel) => userId === PLAYER && subscribed.has(channel),
    publish: (channel, payload) => published.push({ channel, payload }),
  };
  const tables = { roomOf: (userId) => (userId === PLAYER ? g.room : null), rooms: new Map([[g.room.id, g.room]]) };
  const rejoin = new RejoinService({ hub, tables, timers: g.timers });
  const welcomes = [];
  const reply = (data) => {
    const welcome = { event: E.WELCOME, ...(data === undefined ? {} : { data }) };
    welcomes.push(welcome);
    return welcome;
  };
  const roomChannel = `room_${g.room.id}_client`;
  return {
    rejoin, welcomes, published, roomChannel,
    welcome: () => rejoin.welcome(conn, reply),
    subscribe(channel) {
      subscribed.add(channel);
      rejoin.onSubscribe(PLAYER, channel);
    },
    unsubscribe: (channel) => subscribed.delete(channel),
    // What the room recorded for the player from `from` on: JOIN_ROOM, the welcome, the rest.
    codesSince: (from) => g.room.events.slice(from).filter((e) => e.to === PLAYER).map((e) => e.payload.event),
  };
}

const midTrick = () => started({
  timeScale: 0,
  setup: { seat: 1, dealer: 2, deals: [deal()], contract: { seat: 3, value: 8, suit: 0 }, moves: [{ seat: 3, card: 'n' }, { seat: 0, card: 'j' }] },
});

test('the welcome waits for the room channel after JOIN_ROOM, then comes with the table and its catch-up', () => {
  const g = midTrick();
  const r = rejoinAt(g);
  const from = g.room.events.length;
  r.welcome();
  assert.deepEqual(g.last(E.JOIN_ROOM), { t: 0, to: PLAYER, payload: { event: E.JOIN_ROOM, roomId: g.room.id } });
  assert.deepEqual(r.welcomes, [], 'no welcome before the room channel is there');
  r.subscribe(`user_${PLAYER}_client`);
  assert.deepEqual(r.welcomes, []);
  g.timers.advance(1000);
  r.subscribe(r.roomChannel);
  assert.equal(r.welcomes.length, 1);
  assert.deepEqual(r.welcomes[0].data, welcomeData(g.room, PLAYER));
  assert.equal(r.welcomes[0].data.currentHand.length, 2);
  assert.deepEqual(r.codesSince(from), [E.JOIN_ROOM, E.WELCOME, E.NEXT, E.VALID_CARDS]);
  assert.equal(g.last(E.NEXT).payload.timeout, 14000);

  // Another welcome request on the same connection, already subscribed: at once.
  const again = g.room.events.length;
  r.welcome();
  assert.deepEqual(r.codesSince(again), [E.JOIN_ROOM, E.WELCOME, E.NEXT, E.VALID_CARDS]);
  g.timers.advance(SUBSCRIBE_WAIT_MS);
  assert.equal(r.welcomes.length, 2, 'no welcome left waiting');
});

test('a client that never subscribes gets the welcome after the wait', () => {
  const g = midTrick();
  const r = rejoinAt(g);
  r.welcome();
  g.timers.advance(SUBSCRIBE_WAIT_MS - 1);
  assert.deepEqual(r.welcomes, []);
  g.timers.advance(1);
  assert.equal(r.welcomes.length, 1);
  assert.ok(r.welcomes[0].data);
});

test('a welcome without data: no table, not seated yet (JOIN_ROOM lets the room start), or left', async (t) => {
  await t.test('no table', () => {
    const g = midTrick();
    const r = rejoinAt(g);
    const other = { userId: 999, agSocket: { id: 'x', isSubscribed: () => false } };
    const replies = [];
    r.rejoin.welcome(other, (data) => replies.push(data));
    assert.deepEqual(replies, [undefined]);
  });
  await t.test('not seated yet', () => {
    const g = makeRoom({ timeScale: 1 });
    g.room.start();
    const r = rejoinAt(g);
    const from = g.room.events.length;
    r.welcome();
    assert.deepEqual(r.welcomes, [{ event: E.WELCOME }]);
    assert.deepEqual(r.codesSince(from), [E.JOIN_ROOM, E.WELCOME]);
  });
  await t.test('left', () => {
    const g = midTrick();
    g.room.leave(PLAYER);
    const r = rejoinAt(g);
    const from = g.room.events.length;
    r.welcome();
    assert.deepEqual(r.welcomes, [{ event: E.WELCOME }]);
    assert.deepEqual(r.codesSince(from), [], 'no JOIN_ROOM');
  });
});

// A room near its end: the game ends with the round the player is in; his turns time out quickly.
function lastRound(r) {
  const g = started({ timeScale: 0, turnTimeoutMs: 100, setup: { seat: 1, scores: [40, 0], contract: { seat: 0, value: 8, suit: 0 } } });
  const send = g.room.out.toRoom;
  g.room.out.toRoom = (payload) => {
    send(payload);
    if (payload.event === E.GLOBAL_SCORE && payload.gameEnded) r().rejoin.gameEnded(g.room, payload);
  };
  return g;
}

test('a game that ended while the player was away: a welcome without data, then the game\'s last score', async (t) => {
  await t.test('away at the end', () => {
    let r;
    const g = lastRound(() => r);
    r = rejoinAt(g);
    g.timers.runUntil(() => g.room.phase === 'ended');
    const end = g.last(E.GLOBAL_SCORE).payload;
    assert.equal(end.gameEnded, true);
    const from = g.room.events.length;
    r.welcome();
    assert.deepEqual(r.welcomes, [{ event: E.WELCOME }]);
    assert.deepEqual(r.codesSince(from), [E.WELCOME, E.GLOBAL_SCORE]);
    assert.deepEqual(g.last(E.GLOBAL_SCORE), { t: g.timers.now(), to: PLAYER, payload: end });
    r.welcome();
    assert.deepEqual(r.codesSince(from), [E.WELCOME, E.GLOBAL_SCORE], 'once');
  });
  await t.test('at the table at the end: nothing more', () => {
    let r;
    const g = lastRound(() => r);
    r = rejoinAt(g);
    r.subscribe(r.roomChannel);
    g.timers.runUntil(() => g.room.phase === 'ended');
    const from = g.room.events.length;
    r.welcome();
    assert.deepEqual(r.welcomes, [{ event: E.WELCOME }]);
    assert.deepEqual(r.codesSince(from), []);
  });
  await t.test('ended while the welcome waited for the room channel', () => {
    let r;
    const g = lastRound(() => r);
    r = rejoinAt(g);
    r.welcome();
    g.timers.runUntil(() => g.room.phase === 'ended');
    assert.ok(g.timers.now() < SUBSCRIBE_WAIT_MS);
    const from = g.room.events.length;
    r.subscribe(r.roomChannel);
    assert.deepEqual(r.welcomes, [{ event: E.WELCOME }]);
    assert.deepEqual(r.codesSince(from), [E.WELCOME, E.GLOBAL_SCORE]);
  });
  await t.test('a new table forgets the old end', () => {
    let r;
    const g = lastRound(() => r);
    r = rejoinAt(g);
    g.timers.runUntil(() => g.room.phase === 'ended');
    r.rejoin.forget(PLAYER);
    r.welcome();
    assert.deepEqual(r.welcomes, [{ event: E.WELCOME }]);
  });
});

test('the table goes on while the player is away: his turns time out, and he comes back to the table as it stands', () => {
  const g = started({ timeScale: 0, turnTimeoutMs: 15000, setup: { seat: 1, dealer: 2, deals: [deal()], contract: { seat: 3, value: 8, suit: 0 } } });
  const r = rejoinAt(g);
  const before = g.room.round.tricks.length;
  g.timers.advance(3 * 15000);
  assert.ok(g.room.round.tricks.length >= before + 2, 'tricks went on');
  assert.ok(g.room.round.hands[1].length <= 5, 'the server played for the player');
  r.subscribe(r.roomChannel);
  r.welcome();
  const data = r.welcomes[0].data;
  assert.deepEqual(data.cards, g.room.round.hands[1]);
  assert.deepEqual(data.currentHand, g.room.round.trick.map((p) => p.card));
  assert.deepEqual([data.team0.score, data.team1.score], g.room.round.points.map((p) => Math.round(p / 10)));
});
