'use strict';
// Grants of chips and VIP: credited once when made, told once (checkNotifications after event 36,
// or the next sign-in's notificationPrize), bad entries passed on uncredited, bad control input
// refused whole.

const { test, before, after, beforeEach } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, httpsRequest } = require('./helpers');

let server;
before(async () => { server = await startServer(); });
after(async () => { await server.stop(); });
beforeEach(async () => { await server.control('POST', '/reset', {}); });

const account = async (userId) => (await server.control('GET', `/account?userId=${userId}`)).account;
const check = async (userId) =>
  JSON.parse((await httpsRequest(server, { method: 'GET', path: `/api/checkNotifications/?userId=${userId}` })).body);
const signIn = async (email) => JSON.parse((await httpsRequest(server, {
  method: 'POST', path: '/api/auth/native/', headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
  body: new URLSearchParams({ playerId: email, deviceId: 'd', name: 'Grant', gender: '0', identityToken: 'g'.repeat(32) }).toString(),
})).body);

test('chip grants credit once, good entries only, and are answered once', async () => {
  const before = await account(7600);
  const notifications = [
    { type: 'chip', amount: 300, chips: 'red' },
    { type: 'chip', amount: 40, chips: 'yellow' },
    { type: 'chip', amount: 'x', chips: 'red' },
    { type: 'chip', amount: 0, chips: 'green' },
    { type: 'chip', amount: -5, chips: 'green' },
    { type: 'chip', amount: 10, chips: 'purple' },
  ];
  const reply = await server.control('POST', '/grant', { userId: 7600, notifications });
  assert.deepEqual(reply.credited, { red: 300, green: 0, yellow: 40 });
  const after = await account(7600);
  assert.deepEqual([after.red, after.green, after.yellow], [before.red + 300, before.green, before.yellow + 40]);
  assert.deepEqual(await check(7600), { success: true, notifications });
  assert.deepEqual(await check(7600), { success: true, notifications: [] });
  assert.equal((await server.control('GET', '/grants?userId=7600')).grants.length, 1);
});

test('a VIP grant extends VIP by its days and pays its pack\'s bonus; an unknown pack pays nothing', async () => {
  const before = await account(7601);
  const t0 = Date.now();
  const reply = await server.control('POST', '/grant', {
    userId: 7601, notifications: [{ type: 'vip', vipId: 3, days: 7, amount: 0, chips: '' }, { type: 'vip', vipId: 99, amount: 0, chips: '' }],
  });
  assert.deepEqual(reply.credited, { red: 1500000, green: 100, yellow: 500 });
  const after = await account(7601);
  assert.equal(after.vip, true);
  assert.ok(after.vipDt >= t0 + 7 * 24 * 3600 * 1000);
  assert.equal(after.red, before.red + 1500000);
});

test('a grant for the next sign-in comes with that sign-in only, credited already', async () => {
  const first = await signIn('grant@example.test');
  await server.control('POST', '/grant', { userId: first.userId, atSignIn: true, notifications: [{ type: 'chip', amount: 500, chips: 'red' }] });
  assert.deepEqual(await check(first.userId), { success: true, notifications: [] });
  const second = await signIn('grant@example.test');
  assert.deepEqual(second.notificationPrize, [{ type: 'chip', amount: 500, chips: 'red' }]);
  assert.equal(second.red, first.red + 500);
  const third = await signIn('grant@example.test');
  assert.deepEqual(third.notificationPrize, []);
});

test('bad control input is refused whole', async () => {
  const before = await account(7602);
  for (const body of [
    { notifications: [] },
    { userId: 7602 },
    { userId: 7602, notifications: {} },
    { userId: 7602, notifications: [{ type: 'chip', amount: 5, chips: 'red' }], atSignIn: 'yes' },
  ]) {
    const reply = await server.control('POST', '/grant', body);
    assert.equal(reply.status, 400, JSON.stringify(body));
  }
  assert.deepEqual(await account(7602), before);
});
