'use strict';
// The fortune wheel over HTTPS: the sectors and segment a player is given, one credit per roll of
// the server's own sector (chips of its colour, or a discount in the player's packs), the wheel
// closed until the cool-down, and a report without the player's own token refused.

const { test, before, after, beforeEach } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, httpsRequest } = require('./helpers');

let server;
before(async () => { server = await startServer(); });
after(async () => { await server.stop(); });
beforeEach(async () => { await server.control('POST', '/reset', {}); });

const form = (fields) => new URLSearchParams(fields).toString();
async function post(path, fields, headers = {}) {
  const reply = await httpsRequest(server, {
    method: 'POST', path, headers: { 'Content-Type': 'application/x-www-form-urlencoded', ...headers }, body: form(fields),
  });
  return { status: reply.status, body: reply.body ? JSON.parse(reply.body) : null };
}
const wheelData = (userId) => post('/api/wheel_data/', { userId: String(userId), platform: 'android' });
const rolled = (userId, jwt) => post(`/api/wheel_rolled//?userId=${userId}&platform=android`, { userId: String(userId) },
  jwt === undefined ? {} : { jwt });
const token = async (userId) => (await server.control('POST', '/mint', { userId })).token;
const account = async (userId) => (await server.control('GET', `/account?userId=${userId}`)).account;

function sectors() {
  const data = [];
  for (let i = 0; i < 12; i++) data.push({ kind: 'red', text: String(100 * (i + 1)) });
  data[2] = { kind: 'green', text: '3' };
  data[4] = { kind: 'yellow', text: '25' };
  data[6] = { kind: 'discount', text: 'x3', type: 3, date: 3600000 };
  return data;
}

test('each kind credits its sector once, then the wheel is closed until the cool-down', async () => {
  for (const [segment, check] of [
    [0, (before, after) => assert.equal(after.red, before.red + 100)],
    [2, (before, after) => assert.equal(after.green, before.green + 3)],
    [4, (before, after) => assert.equal(after.yellow, before.yellow + 25)],
    [6, (_before, after) => { assert.equal(after.discountType, 3); assert.ok(after.discountEndsAt > Date.now() + 3590000); }],
  ]) {
    const userId = 7100 + segment;
    await server.control('POST', '/wheel', { userId, data: sectors(), segment });
    const offered = await wheelData(userId);
    assert.equal(offered.body.allowed, true);
    assert.equal(offered.body.segment, segment);
    assert.equal(offered.body.data.length, 12);
    const before = await account(userId);
    const jwt = await token(userId);
    assert.equal((await rolled(userId, jwt)).status, 200);
    const after = await account(userId);
    check(before, after);
    assert.equal((await rolled(userId, jwt)).status, 409, 'a second report credits nothing');
    assert.deepEqual(await account(userId), after);
    assert.equal((await wheelData(userId)).body.allowed, false);
  }
  const { rolls } = await server.control('GET', '/wheel');
  assert.deepEqual(rolls.map((r) => r.segment), [0, 2, 4, 6]);

  // The discount is in that player's configuration's packs, and only his.
  const config = async (userId) => JSON.parse((await httpsRequest(server, { method: 'GET', path: `/api/getGameConfig/?userId=${userId}` })).body);
  assert.equal((await config(7106)).packs.hotOfferType, 3);
  assert.equal((await config(7100)).packs.hotOfferType, 1);
});

test('the cool-down reopens the wheel; a short one at once', async () => {
  await server.control('POST', '/wheel', { userId: 7200, segment: 1, cooldownMs: 0 });
  const jwt = await token(7200);
  assert.equal((await rolled(7200, jwt)).status, 200);
  assert.equal((await wheelData(7200)).body.allowed, true, 'no cool-down: the next roll is due');
  await server.control('POST', '/wheel', { userId: 7200, cooldownMs: 60000 });
  assert.equal((await rolled(7200, jwt)).status, 200);
  assert.equal((await wheelData(7200)).body.allowed, false);
  await server.control('POST', '/wheel', { userId: 7200, allowed: true });
  assert.equal((await wheelData(7200)).body.allowed, true, 'the control opens it again');
});

test("a report without the player's own token is refused and credits nothing", async () => {
  const before = await account(7300);
  assert.equal((await rolled(7300)).status, 401);
  assert.equal((await rolled(7300, await token(7301))).status, 401);
  assert.deepEqual(await account(7300), before);
  assert.equal((await server.control('GET', '/wheel')).rolls.length, 0);
  assert.equal((await wheelData(7300)).body.allowed, true);
});

test('a level-up set by the control is reported once and credited then', async () => {
  const before = await account(7400);
  await server.control('POST', '/level-up', { userId: 7400, levels: [
    { level: 12, prize: [{ type: 'red', amount: 500 }] }, { level: 13, prize: [{ type: 'yellow', amount: 5 }, { type: 'green', amount: 2 }] }] });
  const check = async () => JSON.parse((await httpsRequest(server, { method: 'POST', path: '/api/checkLevelUp/',
    headers: { 'Content-Type': 'application/json' }, body: form({ userId: '7400', mobile: 'true' }) })).body);
  const first = await check();
  assert.equal(first.status, true);
  assert.deepEqual(first.bonus.map((b) => b.level), [12, 13]);
  const after = await account(7400);
  assert.equal(after.red, before.red + 500);
  assert.equal(after.yellow, before.yellow + 5);
  assert.equal(after.green, before.green + 2);
  assert.equal(after.level, 13);
  assert.equal((await check()).status, false, 'once');
  assert.deepEqual(await account(7400), after);
});

test('a grant credits at once and its notifications are answered once', async () => {
  const before = await account(7500);
  await server.control('POST', '/grant', { userId: 7500, notifications: [{ type: 'chip', amount: 300, chips: 'red' }] });
  assert.equal((await account(7500)).red, before.red + 300);
  const check = async () => JSON.parse((await httpsRequest(server, { method: 'GET', path: '/api/checkNotifications/?userId=7500' })).body);
  assert.deepEqual(await check(), { success: true, notifications: [{ type: 'chip', amount: 300, chips: 'red' }] });
  assert.deepEqual(await check(), { success: true, notifications: [] });
});
