'use strict';
// The HTTPS endpoints, the CONNECT proxy and the certificate modes.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const http = require('http');
const tls = require('tls');
const jwt = require('jsonwebtoken');
const config = require('../lib/config');
const { startServer, httpsRequest, FrameClient } = require('./helpers');

let server;
before(async () => { server = await startServer(['--proxy-port', '0']); });
after(async () => { await server.stop(); });

const form = (fields) => ({
  headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
  body: new URLSearchParams(fields).toString(),
});

test('error log: the "Secret" header and the form are checked, accepted entries are kept', async (t) => {
  await server.control('POST', '/reset', {});
  const good = { userId: '7', type: 'players_info', message: 'none' };
  const cases = [
    ['no secret', {}, good, 403],
    ['wrong secret', { Secret: 'f'.repeat(32) }, good, 403],
    ['no user id', { Secret: config.errorLogSecret }, { type: 'x', message: 'y' }, 400],
    ['record', { Secret: config.errorLogSecret }, good, 200],
    ['error line', { Secret: config.errorLogSecret }, { userId: '7', error: 'Avatar download error::404' }, 200],
  ];
  for (const [name, headers, fields, status] of cases) {
    await t.test(name, async () => {
      const request = form(fields);
      const reply = await httpsRequest(server, { method: 'POST', path: '/api/error_log/', headers: { ...request.headers, ...headers }, body: request.body });
      assert.equal(reply.status, status);
    });
  }
  const { entries } = await server.control('GET', '/error-log');
  assert.deepEqual(entries.map((e) => e.type ?? e.error), ['players_info', 'Avatar download error::404']);
});

const signInAs = async (fields) => JSON.parse((await httpsRequest(server, {
  method: 'POST', path: '/api/auth/native/', ...form({ deviceId: 'd1', gender: '0', ...fields }),
})).body);

test('guest sign-in: one account per game-services identity, bound to its token, and its token opens the websocket', async () => {
  const aniToken = 'a'.repeat(32);
  const first = await signInAs({ playerId: 'ani@example.test', identityToken: aniToken, name: 'Ani', gender: '1' });
  const again = await signInAs({ playerId: 'ani@example.test', identityToken: aniToken, name: 'default' });
  const other = await signInAs({ playerId: 'aram@example.test', identityToken: 'b'.repeat(32), name: 'Aram' });
  assert.equal(first.userId, again.userId);
  assert.notEqual(first.userId, other.userId);
  assert.equal(first.fullName, 'Ani');
  assert.equal(again.fullName, 'Ani', 'the default sign-in keeps the chosen name');
  assert.equal(first.gender, 1);
  assert.ok(Array.isArray(first.bages) && first.bages.length === 20, '"bages" is a list of the twenty badges');
  assert.equal(typeof first.jwt, 'string');
  assert.equal(jwt.verify(first.jwt, config.tokenSecret).userId, first.userId);

  const client = await FrameClient.connect(server, first.jwt);
  try {
    assert.equal((await client.signOn()).reply.data.isAuthenticated, true);
  } finally {
    client.close();
  }
});

test('guest sign-in: an e-mail alone opens nothing', async (t) => {
  await signInAs({ playerId: 'owner@example.test', identityToken: 'c'.repeat(32), name: 'Owner' });
  const cases = [
    ['another token for a known e-mail', { playerId: 'owner@example.test', identityToken: 'd'.repeat(32) }],
    ['no token for a known e-mail', { playerId: 'owner@example.test' }],
    ['no token for a new e-mail', { playerId: 'new@example.test' }],
    ['a token too short to be one', { playerId: 'new@example.test', identityToken: 'x' }],
    ['no e-mail', { identityToken: 'e'.repeat(32) }],
  ];
  for (const [name, fields] of cases) {
    await t.test(name, async () => {
      const reply = await signInAs(fields);
      assert.ok('error' in reply);
      assert.equal('jwt' in reply, false);
    });
  }
});

test('tournament service: GET with the "jwt" header, JSON POST, unknown paths', async (t) => {
  const token = (await server.control('POST', '/mint', { userId: 3 })).token;
  const cases = [
    ['list', { path: '/api/tournament/v2/list/' }, 200],
    ['rooms with jwt', { path: '/api/tournament/room?id=4', headers: { jwt: token } }, 200],
    ['rooms without jwt', { path: '/api/tournament/room?id=4' }, 401],
    ['join', { method: 'POST', path: '/api/tournament/join/', headers: { 'Content-Type': 'application/json', jwt: token }, body: '{"userId":3,"tourId":"t"}' }, 200],
    ['join without jwt', { method: 'POST', path: '/api/tournament/join/', headers: { 'Content-Type': 'application/json' }, body: '{"userId":3,"tourId":"t"}' }, 401],
    ['join with a body that is not JSON', { method: 'POST', path: '/api/tournament/join/', headers: { 'Content-Type': 'application/json', jwt: token }, body: '{"tourn' }, 400],
    ['unknown path', { path: '/api/nothing/' }, 404],
  ];
  for (const [name, request, status] of cases) {
    await t.test(name, async () => {
      const reply = await httpsRequest(server, request);
      assert.equal(reply.status, status);
      JSON.parse(reply.body);  // every normal answer is JSON, errors included
    });
  }
});

test('behaviours: slow, 500, empty and non-JSON answers until reset', async (t) => {
  const path = '/api/tournament/v2/list/';
  const cases = [
    ['500', { status: 500 }, (r) => { assert.equal(r.status, 500); JSON.parse(r.body); }],
    ['empty', { body: 'empty' }, (r) => { assert.equal(r.status, 200); assert.equal(r.body, ''); }],
    ['not JSON', { body: 'not-json' }, (r) => { assert.equal(r.status, 200); assert.throws(() => JSON.parse(r.body)); }],
    ['500 and empty', { status: 500, body: 'empty' }, (r) => { assert.equal(r.status, 500); assert.equal(r.body, ''); }],
    ['a JSON value of its own', { json: { rooms: 'none' } }, (r) => { assert.equal(r.status, 200); assert.deepEqual(JSON.parse(r.body), { rooms: 'none' }); }],
  ];
  for (const [name, behaviour, check] of cases) {
    await t.test(name, async () => {
      await server.control('POST', '/http', { path, ...behaviour });
      check(await httpsRequest(server, { path }));
    });
  }
  await t.test('slow: the answer comes no earlier than the delay', async () => {
    await server.control('POST', '/http', { path, delayMs: 150 });
    const started = Date.now();
    assert.equal((await httpsRequest(server, { path })).status, 200);
    assert.ok(Date.now() - started >= 150);
  });
  await server.control('POST', '/http', { path, reset: true });
  assert.ok(Array.isArray(JSON.parse((await httpsRequest(server, { path })).body)));
  await t.test('stall: no answer until the behaviour is reset', async () => {
    await server.control('POST', '/http', { path, stall: true });
    let settled = false;
    const pending = httpsRequest(server, { path }).then(() => 'answered', (e) => e.code).finally(() => { settled = true; });
    // A request made after it is answered while it still waits.
    assert.equal((await httpsRequest(server, { path: '/api/getEvents/?userId=1' })).status, 200);
    assert.equal(settled, false, 'still waiting');
    await server.control('POST', '/http', { path, reset: true });
    assert.equal(await pending, 'ECONNRESET');
  });
});

function connectThroughProxy(target) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port: server.proxyPort, method: 'CONNECT', path: target });
    req.on('connect', (res, socket) => resolve({ status: res.statusCode, socket }));
    req.on('error', reject);
    req.end();
  });
}

test('proxy: tunnels to the server are counted; targets off the loopback are refused before any lookup', async () => {
  await server.control('POST', '/reset', {});
  const { status, socket } = await connectThroughProxy(`127.0.0.1:${server.port}`);
  assert.equal(status, 200);
  await new Promise((resolve, reject) => {
    const secure = tls.connect({ socket, ca: server.ca, servername: undefined, host: '127.0.0.1' }, () => {
      secure.end();
      resolve();
    });
    secure.on('error', reject);
  });
  const refused = await connectThroughProxy('example.invalid:443');
  assert.equal(refused.status, 403);
  refused.socket.destroy();
  const stats = await server.control('GET', '/status');
  assert.equal(stats.proxyTunnels, 1);
  assert.equal(stats.proxyRefused, 1);
});
