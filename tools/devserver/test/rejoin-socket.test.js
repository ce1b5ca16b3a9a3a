'use strict';
// A player who loses his connection in the middle of a game and comes back over a new one, on the
// real socket: JOIN_ROOM again, the welcome with the table as the server has it, the events that
// let him go on, and then the rest of the game with the table checked at every card; the game
// going on without him meanwhile; a game that ended while he was away; the table's chat.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, FrameClient } = require('./helpers');
const { TablePlayer, told, playToTheEnd } = require('./table-player');

let server;
before(async () => { server = await startServer(['--time-scale', '0']); });
after(async () => { await server.stop(); });

// Seat 0 holds the tierce a b c and the diamonds j l; seat 1 the diamonds i m.
const DEAL = [
  ['a', 'b', 'c', 'j', 'r', 'z', 'l', 't'],
  ['d', 'e', 'h', 'i', 'm', 'q', 'u', 'y'],
  ['f', 'g', 'k', 'o', 's', 'w', 'C', 'D'],
  ['n', 'p', 'v', 'x', 'A', 'B', 'E', 'F'],
];

// Seated at a "test" table at the stage `setup` gives, up to the first event `until` accepts.
async function seated(userId, setup, until) {
  await server.control('POST', '/game/setup', { userId, ...setup });
  const player = await TablePlayer.join(server, userId);
  await player.search('test');
  await player.enterRoom();
  for (;;) {
    const e = await player.nextEvent();
    if (until(e.payload)) return player;
  }
}

// A new connection of the player: sign-on, his channel, the welcome request; JOIN_ROOM first
// (the welcome waits until the room channel is subscribed), then the welcome.
async function comeBack(userId) {
  const token = (await server.control('POST', '/mint', { userId })).token;
  const client = await FrameClient.connect(server, token);
  await client.signOn();
  const player = new TablePlayer(server, userId, client, null);
  await player.request('#subscribe', { channel: `user_${userId}_client` });
  await player.publish(`user_${userId}_server`, { event: 0 });
  const first = await player.nextEvent();
  if (first.payload.event === 14) {
    player.welcome = first.payload;
    return player;
  }
  assert.deepEqual(first, { channel: `user_${userId}_client`, payload: { event: 2, roomId: first.payload.roomId } });
  player.roomId = first.payload.roomId;
  await player.request('#subscribe', { channel: `room_${player.roomId}_client` });
  // The welcome is the first publication after the join: nothing came before the room channel was
  // subscribed.
  const welcome = await player.expect(14);
  assert.equal(welcome.channel, `user_${userId}_client`);
  player.welcome = welcome.payload;
  return player;
}

// The welcome's data against the server's record, which stands still while it waits for the player.
async function checkWelcome(player) {
  const data = player.welcome.data;
  const table = await player.table();
  assert.deepEqual(table.turn.userIds, [player.userId], 'the table waits for him');
  const mine = table.seats.find((s) => s.userId === player.userId);
  assert.deepEqual(data.users, table.seats.map((s) => s.userId));
  assert.deepEqual(data.cards, mine.hand);
  assert.deepEqual(data.currentHand, table.board.map((p) => p.card));
  if (table.board.length > 0) assert.equal(data.handStartFrom, table.board[0].seat);
  assert.deepEqual([data.team0.globalScore, data.team1.globalScore], table.scores);
  assert.deepEqual([data.team0.score, data.team1.score], table.roundPoints.map((p) => Math.round(p / 10)));
  assert.equal(data.state, table.state);
  if (table.phase === 'play') {
    assert.equal(data.bazarState, -1);
    assert.deepEqual([data.bazarInfo.user, data.bazarInfo.talkNumber, data.bazarInfo.cardType], [table.bazar.contract.userId, table.bazar.contract.value, table.bazar.contract.suit]);
  }
  return { data, table };
}

// Plays the game out from the welcome, checking the table at every card; returns the last score.
async function playOnFromTheWelcome(player) {
  const { data, table } = await checkWelcome(player);
  player.state = data.state;
  const t = told({ users: data.users, hand: data.cards, board: data.currentHand, tricksBefore: table.tricks.length, score: [data.team0.score, data.team1.score], dealt: table.round });
  const end = await playToTheEnd(player, t, { catchingUp: true });
  assert.equal(end.gameEnded, true);
  assert.deepEqual((await player.table()).rejected, [], 'every move he sent was taken');
  return end;
}

// What followed the welcome, as the table recorded it.
async function afterTheWelcome(userId) {
  const events = (await server.control('GET', `/game/events?userId=${userId}`)).events;
  return events.slice(events.findLastIndex((e) => e.payload.event === 14) + 1);
}

test('cut on his turn, mid-trick and in the bazar: he comes back to the same table, goes on from his turn and plays the game out', async (t) => {
  await t.test('mid-trick: his turn with the time left, and his cards', async () => {
    const userId = 701;
    const first = await seated(userId, { seat: 1, dealer: 2, deals: [DEAL], contract: { seat: 3, value: 8, suit: 0 }, moves: [{ seat: 3, card: 'n' }, { seat: 0, card: 'j' }] },
      (p) => p.event === 5);
    const roomId = first.roomId;
    first.close();
    const player = await comeBack(userId);
    try {
      assert.equal(player.roomId, roomId);
      const { data, table } = await checkWelcome(player);
      assert.deepEqual([data.currentHand, data.handStartFrom, data.bazarInfo.isContra], [['n', 'j'], 3, false]);
      const [next, valid, ...rest] = await afterTheWelcome(userId);
      assert.deepEqual(rest, []);
      assert.deepEqual([next.to, next.payload.event, next.payload.userId, next.payload.playState], [userId, 30, userId, table.state]);
      assert.ok(next.payload.timeout > 10000 && next.payload.timeout <= 15000, `time left ${next.payload.timeout}`);
      assert.deepEqual([valid.to, valid.payload.event, valid.payload.cards.sort()], [userId, 5, ['i', 'm']]);
      await playOnFromTheWelcome(player);

      // Chat at the table: to every seat, himself included.
      await player.publish(`room_${roomId}_server`, { event: 34, emojiId: 3, chat: true });
      assert.deepEqual(await player.nextEvent(), { channel: `room_${roomId}_client`, payload: { event: 35, userId, emojiId: 3, chat: true } });
    } finally {
      player.close();
    }
  });

  await t.test('the bazar, after a bid of the seat before him', async () => {
    const userId = 704;
    const first = await seated(userId, { seat: 2, dealer: 0, deals: [DEAL], moves: [{ seat: 1, bid: { value: 9, suit: 3 } }] },
      (p) => p.event === 12 && p.nextUsers[0] === userId);
    first.close();
    const player = await comeBack(userId);
    try {
      const bidder = player.welcome.data.users[1];
      assert.deepEqual(player.welcome.data.bazarInfo, { talkNumber: 9, cardType: 3, user: bidder, isCapout: false, isContra: false, isRecontra: false });
      const [next, bid, ...rest] = await afterTheWelcome(userId);
      assert.deepEqual(rest, []);
      assert.deepEqual([next.payload.event, next.payload.userId, next.payload.startFrom], [30, bidder, bidder], 'the opener');
      assert.deepEqual([bid.payload.event, bid.payload.value, bid.payload.nextUsers], [12, 9, [userId]], 'the last bid names him');
      await playOnFromTheWelcome(player);
    } finally {
      player.close();
    }
  });
});

test('the game goes on while he is away (the server plays his turns when they time out); he comes back to it as it stands', async () => {
  const userId = 702;
  await server.control('POST', '/game/settings', { turnTimeoutMs: 200 });
  const first = await seated(userId, { seat: 2, dealer: 0, deals: [DEAL], contract: { seat: 1, value: 8, suit: 1 } }, (p) => p.event === 5);
  first.close();
  let table;
  const deadline = Date.now() + 10000;
  do {
    await new Promise((r) => setTimeout(r, 50));
    table = await first.table();
    assert.ok(Date.now() < deadline, 'the server played on');
  } while (table.seats[2].hand.length > 5 || !table.turn || !table.turn.userIds.includes(userId));
  await server.control('POST', '/game/settings', { turnTimeoutMs: 15000 });
  // The turn he is at was started with the short time: let it pass to one with the normal time.
  do {
    await new Promise((r) => setTimeout(r, 50));
    table = await first.table();
    assert.ok(Date.now() < deadline, 'the server played on');
  } while (!table.turn || !table.turn.userIds.includes(userId) || table.turn.timeLeftMs < 5000);

  const player = await comeBack(userId);
  try {
    const { data, table: now } = await checkWelcome(player);
    assert.ok(data.cards.length <= 5, 'the server played for him');
    player.state = data.state;
    const t = told({ users: data.users, hand: data.cards, board: data.currentHand, tricksBefore: now.tricks.length, score: [data.team0.score, data.team1.score], dealt: now.round });
    const end = await playToTheEnd(player, t, { catchingUp: true });
    assert.equal(end.gameEnded, true);
    assert.deepEqual((await player.table()).rejected, []);
  } finally {
    player.close();
  }
});

test('a game that ended while he was away: a welcome without data, then its last score on his channel', async () => {
  const userId = 703;
  await server.control('POST', '/game/settings', { turnTimeoutMs: 100 });
  try {
    const first = await seated(userId, { seat: 1, scores: [40, 0], contract: { seat: 0, value: 8, suit: 0 } }, (p) => p.event === 5);
    first.close();
    const deadline = Date.now() + 10000;
    let table;
    while ((table = await first.table()).phase !== 'ended') {
      assert.ok(Date.now() < deadline, 'the game ended');
      await new Promise((r) => setTimeout(r, 50));
    }
    const player = await comeBack(userId);
    try {
      assert.equal(player.roomId, null, 'no JOIN_ROOM');
      assert.equal(player.welcome.data, undefined);
      const end = await player.expect(6);
      // Later deals are shuffled, so either team may have won: the score names the table's winner.
      assert.ok([0, 1].includes(table.winnerTeam), `the winner ${table.winnerTeam}`);
      assert.deepEqual([end.channel, end.payload.gameEnded, end.payload.winnerTeam], [`user_${userId}_client`, true, table.winnerTeam]);
    } finally {
      player.close();
    }
  } finally {
    await server.control('POST', '/game/settings', { turnTimeoutMs: 15000 });
  }
});
