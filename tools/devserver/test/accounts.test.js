'use strict';
// The account routes around the lobby: the registration check and the registration, the stand-in
// provider of the social networks with the social sign-ins it opens, the report of a player, the
// per-player user popups and the deletion of an account.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, httpsRequest } = require('./helpers');

let server;
before(async () => { server = await startServer(); });
after(async () => { await server.stop(); });

const form = (path, fields, headers = {}) => httpsRequest(server, {
  method: 'POST', path, headers: { 'Content-Type': 'application/x-www-form-urlencoded', ...headers },
  body: new URLSearchParams(fields).toString(),
});
const jsonPost = (path, body, headers = {}) => httpsRequest(server, {
  method: 'POST', path, headers: { 'Content-Type': 'application/json', ...headers }, body: JSON.stringify(body),
});
const json = (reply) => { assert.equal(reply.status, 200, reply.body); return JSON.parse(reply.body); };

async function guest(email) {
  return json(await form('/api/auth/native/', { playerId: email, deviceId: 'd', name: 'Reg', gender: '0', identityToken: 'a'.repeat(32) }));
}

test('the registration check follows the player; a registration needs one entry and a sound password', async () => {
  const player = await guest('reg@example.test');
  const headers = { jwt: player.jwt };
  assert.deepEqual(json(await jsonPost('/api/auth/standard-check/', {}, headers)), { show: false });
  await server.control('POST', '/account', { userId: player.userId, fields: { registrationRequired: true } });
  assert.deepEqual(json(await jsonPost('/api/auth/standard-check/', {}, headers)), { show: true });

  for (const body of [
    { phone: null, email: null, password: 'abcd1234' },
    { phone: '37499123456', email: 'a@b.am', password: 'abcd1234' },
    { phone: null, email: 'a@b.am', password: 'short' },
    { phone: '+3749912345', email: null, password: 'abcd1234' },
  ]) {
    assert.equal((await jsonPost('/api/auth/standard', body, headers)).status, 400, JSON.stringify(body));
  }
  assert.equal((await jsonPost('/api/auth/standard', { phone: null, email: 'a@b.am', password: 'abcd1234' })).status, 401);
  assert.deepEqual(json(await jsonPost('/api/auth/standard', { phone: null, email: 'Ani@B.am', password: 'abcd1234' }, headers)), { success: true });
  const account = (await server.control('GET', `/account?userId=${player.userId}`)).account;
  assert.equal(account.registered.email, 'ani@b.am');
  assert.equal(account.registered.passwordHash, undefined, 'no password, not even its hash, leaves the server');
  assert.deepEqual(json(await jsonPost('/api/auth/standard-check/', {}, headers)), { show: false });

  const other = await guest('reg2@example.test');
  assert.equal((await jsonPost('/api/auth/standard', { phone: null, email: 'ANI@b.am', password: 'abcd1234' }, { jwt: other.jwt })).status, 400,
    'an address is taken whatever its case');
});

test('the stand-in provider hands out tokens that open the same account of each network', async () => {
  const subject = '0123456789abcdef';
  const ok = json(await form('/standin/oauth/token', { network: 'ok', subject }));
  assert.deepEqual(Object.keys(ok), ['status', 'access_token'], 'the OK plugin keeps its form');
  const signIn = (network, fields) => form(`/api/auth/${network}/`, { allowNotifications: '1', zone: network, deviceId: 'd', ...fields });
  const first = json(await signIn('ok', { access_token: ok.access_token }));
  assert.ok(first.jwt && first.userId);
  const again = json(await signIn('ok', { access_token: json(await form('/standin/oauth/token', { network: 'ok', subject })).access_token }));
  assert.equal(again.userId, first.userId, 'the same stand-in account');

  assert.ok(json(await signIn('fb', { access_token: ok.access_token })).error, 'a token of another network');
  assert.ok(json(await signIn('ok', { access_token: 'made-up' })).error);

  const vk = json(await form('/standin/oauth/token', { network: 'vk', subject }));
  assert.ok(Number.isInteger(vk.user_id));
  assert.ok(json(await signIn('vk', { userId: String(vk.user_id + 1), access_token: vk.access_token })).error, 'another VK user id');
  assert.ok(json(await signIn('vk', { userId: String(vk.user_id), access_token: vk.access_token })).jwt);

  await server.control('POST', '/standin', { network: 'fb', answer: 'cancel' });
  assert.deepEqual(json(await form('/standin/oauth/token', { network: 'fb', subject })), { status: 0, cancelled: true });
  await server.control('POST', '/standin', { network: 'fb', answer: 'error' });
  assert.ok(json(await form('/standin/oauth/token', { network: 'fb', subject })).error);
  await server.control('POST', '/standin', { network: 'fb', answer: 'empty' });
  assert.equal(json(await form('/standin/oauth/token', { network: 'fb', subject })).access_token, '');
  await server.control('POST', '/standin', { network: 'fb', answer: 'invalid' });
  const refused = json(await form('/standin/oauth/token', { network: 'fb', subject }));
  assert.ok(json(await signIn('fb', { access_token: refused.access_token })).error, 'a token the sign-in refuses');
  assert.equal((await server.control('POST', '/standin', { network: 'fb', answer: 'maybe' })).status, 400);
  assert.equal((await form('/standin/oauth/token', { network: 'fb', subject: 'not-hex' })).status, 400);
  await server.control('POST', '/reset', {});
});

test('reports, user popups and the deletion of an account', async () => {
  const player = await guest('gone@example.test');
  const headers = { jwt: player.jwt };
  const report = (fields) => form('/api/reportUser/', { userId: String(player.userId), platform: 'android', roomId: 'r', teammate: '0', ...fields }, headers);
  assert.deepEqual(json(await report({ reportUserId: '502' })), { success: true });
  assert.equal(json(await report({ reportUserId: '999999' })).success, false, 'nobody to report');

  const popups = [{ type: 2, data: '{"telegramUrl":"https://t.example"}', expireAt: 0 }];
  await server.control('POST', '/account', { userId: player.userId, fields: { popups } });
  assert.deepEqual(json(await httpsRequest(server, { path: '/api/usr/getPopups?platform=android&action=3&screen=lobby', headers })), popups);

  assert.deepEqual(json(await jsonPost('/api/usr/delete', {}, headers)), { success: true });
  const accounts = (await server.control('GET', '/accounts')).accounts;
  assert.ok(!accounts.some((a) => a.playerId === 'gone@example.test'), 'the identity is free again');
  const anew = await guest('gone@example.test');
  assert.notEqual(anew.userId, player.userId);
});

test('a game-services identity bound to a seeded player signs in as him, and only with its token', async () => {
  const token = 'b'.repeat(32);
  const signIn = (identityToken) =>
    form('/api/auth/native/', { playerId: 'seed@example.test', deviceId: 'd', name: 'default', gender: '0', identityToken });
  const first = json(await signIn(token));
  assert.notEqual(first.userId, 501);
  await server.control('POST', '/account', { userId: 501, fields: { playerId: 'seed@example.test', identityToken: token } });
  const again = json(await signIn(token));
  assert.equal(again.userId, 501);
  assert.equal(again.fullName, 'Aram', 'the seeded record, its name kept');
  assert.ok(json(await signIn('c'.repeat(32))).error, 'another token is refused');
});
