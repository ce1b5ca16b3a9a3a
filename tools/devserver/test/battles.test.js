'use strict';
// Team battles: the star rule, the member rows and the leaderboards with their places and prizes,
// the past leaderboard's tag, the control commands, the seats' team block, and a battle table over
// the socket whose end carries every seat's battle result and then event 71.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { starsFor, MEMBER_MAX_GAMES, PRIZES } = require('../lib/battles');
const { startServer, httpsRequest } = require('./helpers');
const { TablePlayer, told, playToTheEnd } = require('./table-player');

let server;
before(async () => { server = await startServer(['--time-scale', '0']); });
after(() => server.stop());

async function get(path, userId, headers = {}) {
  const jwt = (await server.control('POST', '/teams/token', { userId })).jwt;
  const reply = await httpsRequest(server, { path, headers: { jwt, ...headers } });
  return { status: reply.status, headers: reply.headers, json: reply.body ? JSON.parse(reply.body) : null };
}

test('stars: a win by table type, a loss 20', () => {
  for (const [type, won, stars] of [['micro', true, 100], ['big', true, 250], ['professional', true, 400],
    ['micro', false, 20], ['professional', false, 20]]) {
    assert.equal(starsFor(type, won), stars, `${type} ${won}`);
  }
});

test('routes: the team\'s rows, the leaderboards by stars with LIONS in them, the past prizes and tag', async () => {
  await server.control('POST', '/reset', { accounts: true });
  const current = (await get('/tgapi/battle/myteam/current/', 501)).json;
  assert.equal(current.length, 13, 'twelve members and one who left');
  const mine = current.find((r) => r.userId === 501);
  assert.deepEqual([mine.games, mine.maxGames, mine.active, mine.teamId], [3, MEMBER_MAX_GAMES, true, 7]);
  assert.equal(current.filter((r) => !r.active).length, 3, 'two bots without games and the one who left');
  assert.deepEqual((await get('/tgapi/battle/myteam/current/', 1_000_080)).json, [], 'EAGLES never battled');

  const board = (await get('/tgapi/battle/leaderboard/current/', 501)).json;
  assert.equal(board.length, 599, 'every team but EAGLES');
  for (let i = 1; i < board.length; i++) assert.ok(board[i - 1].stars >= board[i].stars, 'most stars first');
  assert.ok(board.some((t) => t.teamId === 7));
  assert.ok(board.some((t) => t.maxGames === undefined), 'some rows leave maxGames out');

  const past = await get('/tgapi/battle/leaderboard/past/', 501);
  assert.equal(past.status, 200);
  assert.deepEqual(past.json.slice(0, PRIZES.length).map((t) => t.prize), PRIZES);
  assert.equal((await get('/tgapi/battle/leaderboard/past/', 501, { 'If-None-Match': past.headers.etag })).status, 304);
  const pastRows = (await get('/tgapi/battle/myteam/past/', 501)).json;
  assert.equal(pastRows.reduce((sum, r) => sum + r.prize, 0), 150);

  const info = JSON.parse((await httpsRequest(server, { method: 'POST', path: '/tgapi/user/info/', body: '=',
    headers: { jwt: (await server.control('POST', '/teams/token', { userId: 501 })).jwt } })).body);
  assert.deepEqual(info.battleInfo, { games: current.reduce((s, r) => s + r.games, 0), stars: current.reduce((s, r) => s + r.stars, 0) });
  assert.equal(info.configs.maxGames, 200);
});

test('control: ticks move the bots, the end pays the places and starts a new battle, the size grows', async () => {
  await server.control('POST', '/reset', { accounts: true });
  const before = (await get('/tgapi/battle/myteam/current/', 501)).json.find((r) => r.userId === 9005);
  assert.ok((await server.control('POST', '/battles/tick', {})).played > 0);
  const afterTick = (await get('/tgapi/battle/myteam/current/', 501)).json.find((r) => r.userId === 9005);
  assert.equal(afterTick.games, before.games + 1);

  const tag = (await get('/tgapi/battle/leaderboard/past/', 501)).headers.etag;
  await server.control('POST', '/battles/end', {});
  const past = await get('/tgapi/battle/leaderboard/past/', 501, { 'If-None-Match': tag });
  assert.equal(past.status, 200, 'a new past battle: a new tag');
  assert.deepEqual((await get('/tgapi/battle/myteam/current/', 501)).json, [], 'the new battle has no games yet');
  const pastRows = (await get('/tgapi/battle/myteam/past/', 501)).json;
  assert.deepEqual(pastRows.map((r) => r.prize).filter((p) => p > 0), [100, 50]);

  assert.equal((await server.control('POST', '/battles/size', { count: 10000 })).teams, 9998);
  assert.equal((await server.control('POST', '/battles/player', { userId: 501, games: 99 })).games, MEMBER_MAX_GAMES);
  assert.equal((await server.control('POST', '/battles/player', { userId: 777777, games: 1 })).status, 400);
  await server.control('POST', '/reset', { accounts: true });
});

test('over the socket: a battle table counts for the team, a search without games left is a plain one', async () => {
  await server.control('POST', '/reset', { accounts: true });
  await server.control('POST', '/battles/player', { userId: 501, games: 9 });
  const player = await TablePlayer.join(server, 501);
  try {
    const find = () => player.publish('user_501_server', { event: 1, tournament: false, battle: true, roomType: 'test' });
    await find();
    await player.enterRoom();
    const seating = await player.expect(16);
    const own = seating.payload.data.usersInfo.find((u) => u.userId === 501);
    assert.equal(own.teamInfo.teamId, 7, 'the seat carries the team block');
    assert.equal(own.teamInfo.jwt, undefined, 'without the team token');
    const end = await playToTheEnd(player, told({ users: seating.payload.data.users }));
    const response = end.usersInfo.battleResponse;
    assert.equal(response.length, 4);
    const mine = response.find((r) => r.userId === 501);
    assert.equal(mine.battle, true);
    assert.ok(mine.stars === 20 || mine.stars === 100, `${mine.stars} stars`);
    assert.equal(mine.canPlayBattle, false, 'the tenth game was the last');
    assert.ok(response.filter((r) => r.userId !== 501).every((r) => !r.battle && r.stars === 0));
    const update = await player.expect(71);
    assert.deepEqual(update.payload, { event: 71, userId: 501, maxGames: MEMBER_MAX_GAMES, games: MEMBER_MAX_GAMES });
    const row = (await get('/tgapi/battle/myteam/current/', 501)).json.find((r) => r.userId === 501);
    assert.equal(row.games, 10);

    await find();
    await player.enterRoom();
    const again = await player.expect(16);
    const plain = await playToTheEnd(player, told({ users: again.payload.data.users }));
    assert.equal(plain.usersInfo.battleResponse.find((r) => r.userId === 501).battle, false, 'no games left');
  } finally {
    player.close();
    await server.control('POST', '/reset', { accounts: true });
  }
});
