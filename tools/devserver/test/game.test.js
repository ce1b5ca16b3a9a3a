'use strict';
// The game over the real socket: a scripted player searches for a table, is seated with three
// bots, plays a whole game with the moves the client sends, and checks after every trick that what
// it was told matches what the server recorded. Also the channels, the time scale, the stages and
// the control commands of the tables.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, httpsRequest } = require('./helpers');
const { TablePlayer, told, playToTheEnd } = require('./table-player');

let server;
before(async () => { server = await startServer(['--time-scale', '0']); });
after(async () => { await server.stop(); });

const userChannel = (id) => `user_${id}_client`;

test('whole games: seated with three bots, every event on its channel, the table matches the server\'s record at every turn', async (t) => {
  for (const seed of [1234, 77, 4242]) await t.test(`seed ${seed}`, () => playWholeGame(seed));
});

// The lobby's balance, as the client asks for it after a game.
async function lobbyRed(userId) {
  const reply = await httpsRequest(server, {
    method: 'POST', path: '/api/userUpdates/', headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
    body: new URLSearchParams({ userId: String(userId), platform: 'android' }).toString(),
  });
  assert.equal(reply.status, 200, reply.body);
  return JSON.parse(reply.body).red;
}

async function playWholeGame(seed) {
  await server.control('POST', '/game/settings', { seed });
  const redBefore = await lobbyRed(501);
  const player = await TablePlayer.join(server, 501);
  try {
    await player.search('test');
    const { allow } = await player.enterRoom();
    assert.deepEqual(allow, { event: 21, allowPlay: true, roomType: 'test' });

    const seating = await player.expect(16);
    assert.equal(seating.channel, `room_${player.roomId}_client`);
    const users = seating.payload.data.users;
    assert.equal(users.length, 4);
    assert.ok(users.includes(501));
    assert.equal(new Set(users).size, 4);
    assert.ok(users.every((id) => id > 1), 'no seat id 0 or 1');
    const info = seating.payload.data.usersInfo;
    assert.deepEqual(info.map((u) => u.userId), users);
    assert.deepEqual(info.map((u) => u.isBot), users.map((id) => id !== 501));

    const t = told({ users });
    const end = await playToTheEnd(player, t);
    assert.ok(t.dealt >= 1);
    const table = await player.table();
    assert.equal(table.phase, 'ended');
    assert.ok(Math.max(...end.score) >= table.scoreEnd);
    assert.equal(end.winnerTeam, table.winnerTeam);
    const mine = end.usersInfo.usersInfo['501'];
    assert.deepEqual(Object.keys(mine), ['gainedPoints', 'bestScore', 'red', 'green', 'edge', 'chipsInfo']);
    const won = end.winnerTeam === users.indexOf(501) % 2;
    assert.equal(mine.chipsInfo.red, won ? 10 : -10);
    assert.equal(mine.red, redBefore + mine.chipsInfo.red);
    assert.equal(await lobbyRed(501), mine.red, 'the lobby\'s balance holds what the game won or lost');
    assert.deepEqual(table.rejected, [], 'every move the player sent was taken');

    await player.move({ partnerId: users[(users.indexOf(501) + 2) % 4] }, 24);
    const events = (await server.control('GET', '/game/events?userId=501')).events;
    assert.deepEqual(events.at(-1).payload, { event: 24, userId: 501 }, 'the leave is told to the table');
  } finally {
    player.close();
  }
}

test('the room waits for the room channel; stop waiting closes it and answers 27', async () => {
  const player = await TablePlayer.join(server, 502);
  try {
    await player.search('micro');
    await player.expect(21);
    const join = await player.expect(2);
    const waiting = (await player.table());
    assert.equal(waiting.phase, 'waiting');
    assert.equal(waiting.roomId, join.payload.roomId);
    await player.publish('user_502_server', { event: 27 });
    const answer = await player.expect(27);
    assert.deepEqual(answer, { channel: userChannel(502), payload: { event: 27 } });
    assert.equal((await player.table()).phase, 'closed');
    // The stop's answer came after the join: the room sent nothing in between, so nothing happened
    // before the subscription.
    const events = (await server.control('GET', '/game/events?userId=502')).events;
    assert.deepEqual(events.map((e) => e.payload.event), [21, 2, 27]);
  } finally {
    player.close();
  }
});

test('a room type that cannot be played is refused; a friends search is allowed without a table', async () => {
  const player = await TablePlayer.join(server, 503);
  try {
    for (const roomType of ['rich', 'nonsense']) {
      await player.search(roomType);
      assert.deepEqual((await player.expect(21)).payload, { event: 21, allowPlay: false, message: 6 });
    }
    await player.search('friends');
    assert.deepEqual((await player.expect(21)).payload, { event: 21, allowPlay: true, roomType: 'friends' });
    assert.equal((await server.control('GET', '/game/state?userId=503')).status, 404);
  } finally {
    player.close();
  }
});

test('a table at a given stage, an injected event, a replaced card, and refused moves recorded', async () => {
  const deal = [
    ['a', 'b', 'c', 'j', 'r', 'z', 'l', 't'],
    ['d', 'e', 'h', 'i', 'm', 'q', 'u', 'y'],
    ['f', 'g', 'k', 'o', 's', 'w', 'C', 'D'],
    ['n', 'p', 'v', 'x', 'A', 'B', 'E', 'F'],
  ];
  // The player at seat 1 must follow the lead of seat 0: the 8 of diamonds.
  await server.control('POST', '/game/setup', { userId: 504, seat: 1, dealer: 3, deals: [deal], contract: { seat: 0, value: 8, suit: 0 }, moves: [{ seat: 0, card: 'j' }] });
  const player = await TablePlayer.join(server, 504);
  try {
    await player.search('test');
    await player.enterRoom();
    await player.expect(16);
    assert.deepEqual((await player.expect(4)).payload.cards, deal[1]);
    for (;;) {
      const { payload } = await player.nextEvent();
      if (payload.event === 5) {
        assert.deepEqual(payload.cards.sort(), ['i', 'm']);
        break;
      }
    }
    await server.control('POST', '/game/inject', { userId: 504, payload: { event: 19, userId: 504, isBlot: 'blot' } });
    assert.deepEqual(await player.nextEvent(), { channel: `room_${player.roomId}_client`, payload: { event: 19, userId: 504, isBlot: 'blot' } });
    await server.control('POST', '/game/inject', { userId: 504, channel: 'user', payload: { event: 11, roundScore: [1, 2] } });
    assert.equal((await player.nextEvent()).channel, userChannel(504));

    const stale = player.state - 1;
    await player.publish(`room_${player.roomId}_server`, { card: 'i', roomId: player.roomId, state: stale, event: 8 });
    await server.control('POST', '/game/replace-card', { userId: 504, card: 'm' });
    await player.move({ card: 'i' }, 8);
    const played = await player.expect(7);
    assert.deepEqual([played.payload.userId, played.payload.card], [504, 'm'], 'the server plays the replacement');
    const table = await player.table();
    assert.equal(table.rejected.length, 1);
    assert.match(table.rejected[0].reason, /stale state/);
    assert.equal(table.rejected[0].userId, 504);
  } finally {
    player.close();
  }
});

test('control commands of the tables check their arguments', async (t) => {
  const cases = [
    ['POST', '/game/settings', { timeScale: -1 }, 400],
    ['POST', '/game/settings', { timeScale: 'fast' }, 400],
    ['POST', '/game/settings', { turnTimeoutMs: 0 }, 400],
    ['POST', '/game/settings', { seed: 1.5 }, 400],
    ['POST', '/game/setup', { seat: 1 }, 400],
    ['POST', '/game/setup', { userId: 1, deals: [[['a']]] }, 400],
    ['POST', '/game/inject', { userId: 1, payload: {} }, 404],
    ['POST', '/game/inject', { userId: 501, payload: 5 }, 400],
    ['POST', '/game/inject', { userId: 501, payload: {}, channel: 'team' }, 400],
    ['POST', '/game/replace-card', { userId: 501, card: 'G' }, 400],
    ['GET', '/game/state?userId=77777', undefined, 404],
    ['GET', '/game/state?roomId=none', undefined, 404],
    ['GET', '/game/state', undefined, 400],
  ];
  for (const [method, route, body, status] of cases) {
    await t.test(`${method} ${route} ${JSON.stringify(body)}`, async () => {
      const reply = await server.control(method, route, body);
      assert.equal(reply.ok, false);
      assert.equal(reply.status, status);
    });
  }
  const settings = await server.control('POST', '/game/settings', { timeScale: 0.25, turnTimeoutMs: 5000 });
  assert.deepEqual([settings.settings.timeScale, settings.settings.turnTimeoutMs], [0.25, 5000]);
  await server.control('POST', '/reset', {});
  const reset = await server.control('POST', '/game/settings', {});
  assert.deepEqual([reset.settings.timeScale, reset.settings.turnTimeoutMs], [0, 15000], 'reset goes back to the start values');
  assert.equal((await server.control('GET', '/game/state?userId=501')).status, 404, 'reset forgets the tables');
});

test('a reset that keeps the accounts takes back the chips the games won or lost', async () => {
  await server.control('POST', '/reset', {});
  const before = await lobbyRed(501);
  await playWholeGame(1234);
  assert.notEqual(await lobbyRed(501), before, 'the game moved the balance');
  await server.control('POST', '/reset', {});
  assert.equal(await lobbyRed(501), before);
});
