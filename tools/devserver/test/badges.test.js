'use strict';
// The badges over HTTPS: a player's badge state as getUserBages and the sign-in give it, the
// badge levels reached reported once by checkBagesLevelUp and credited then, and a request
// without the player's own token refused.

const { test, before, after, beforeEach } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, httpsRequest } = require('./helpers');

let server;
before(async () => { server = await startServer(); });
after(async () => { await server.stop(); });
beforeEach(async () => { await server.control('POST', '/reset', {}); });

const token = async (userId) => (await server.control('POST', '/mint', { userId })).token;
const account = async (userId) => (await server.control('GET', `/account?userId=${userId}`)).account;
async function post(path, userId, jwt) {
  const reply = await httpsRequest(server, {
    method: 'POST', path, headers: { 'Content-Type': 'application/json', ...(jwt === undefined ? {} : { jwt }) },
    body: JSON.stringify({ userId }),
  });
  return { status: reply.status, body: reply.body ? JSON.parse(reply.body) : null };
}
const userBadges = (userId, jwt) => post('/api/getUserBages/', userId, jwt);
const claims = (userId, jwt) => post('/api/checkBagesLevelUp/', userId, jwt);

test('the state is twenty records in the badge order, set levels and counts answered as set', async () => {
  const userId = 1001;
  const jwt = await token(userId);
  await server.control('POST', '/badges', {
    userId, overall: 2,
    badges: [{ bage: 'sniper', level: 5, count: 90 }, { bage: 'napoleon', level: 2, count: 7, nextLevelCount: 30 }],
  });
  const { status, body } = await userBadges(userId, jwt);
  assert.equal(status, 200);
  assert.equal(body.length, 20);
  assert.equal(body[0].bage, 'napoleon');
  assert.deepEqual(body[0], { count: 7, bage: 'napoleon', level: 2, nextLevel: 3, nextLevelCount: 30,
    nextLevelReward: [{ chip: 750, type: 'red' }, { chip: 3, type: 'yellow' }] });
  const sniper = body.find((b) => b.bage === 'sniper');
  assert.deepEqual(sniper, { count: 90, bage: 'sniper', level: 5 }, 'no next level at 5');
  assert.equal((await account(userId)).bagesLevel, 2);
});

test('levels reached are answered once, credited then, and raise the state', async () => {
  const userId = 1001;
  const jwt = await token(userId);
  const before = await account(userId);
  await server.control('POST', '/badges', {
    userId,
    reached: [
      { bage: 'hasher', level: 3, currentProgress: 30, reward: [{ chip: 500, type: 'red' }, { chip: 4, type: 'yellow' }] },
      { bage: 'bagesLevelUp', level: 1, reward: [{ chip: 2, type: 'green' }] },
    ],
  });
  assert.equal((await account(userId)).red, before.red, 'nothing credited before the check answers');
  const first = await claims(userId, jwt);
  assert.equal(first.status, 200);
  assert.deepEqual(first.body.map((c) => [c.bage, c.level]), [['hasher', 3], ['bagesLevelUp', 1]]);
  assert.deepEqual(first.body[0].nextLevel, { count: 40, reward: [{ chip: 1000, type: 'red' }] });
  const after = await account(userId);
  assert.deepEqual([after.red, after.green, after.yellow, after.bagesLevel],
    [before.red + 500, before.green + 2, before.yellow + 4, 1]);
  assert.deepEqual((await claims(userId, jwt)).body, [], 'answered once');
  assert.equal((await account(userId)).red, before.red + 500, 'credited once');
  const hasher = (await userBadges(userId, jwt)).body.find((b) => b.bage === 'hasher');
  assert.deepEqual([hasher.level, hasher.count, hasher.nextLevelCount], [3, 30, 40]);
});

test('a missing or foreign token is refused and bad control input changes nothing', async () => {
  const jwt = await token(1002);
  for (const [name, reply] of [
    ['no token', await claims(1001)],
    ['another player', await claims(1001, jwt)],
    ['badges without token', await userBadges(1001)],
  ]) {
    assert.equal(reply.status, 401, name);
  }
  await server.control('POST', '/badges', { userId: 1001, reached: [{ bage: 'don', level: 1 }] });
  const refused = [
    { userId: 1001, reached: [{ bage: 'don', level: 2 }, { bage: 'nobody', level: 1 }] },
    { userId: 1001, reached: [{ bage: 'don', level: 6 }] },
    { userId: 1001, reached: [{ bage: 'don', level: 2, reward: [{ chip: 1, type: 'red' }, { chip: 2, type: 'red' }] }] },
    { userId: 1001, badges: [{ bage: 'don', level: 'high' }] },
  ];
  for (const body of refused) {
    const reply = await server.control('POST', '/badges', body);
    assert.deepEqual([reply.status, reply.ok], [400, false], JSON.stringify(body));
  }
  const state = await server.control('GET', '/badges?userId=1001');
  assert.deepEqual(state.queued.map((c) => [c.bage, c.level]), [['don', 1]], 'only the good one queued');
});
