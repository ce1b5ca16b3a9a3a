'use strict';
// The control that makes a member's team information ask for the congratulations, until he
// reports them seen (type 2).

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, httpsRequest } = require('./helpers');

test('teams: the congratulations are asked for until seen, and only in a team', async (t) => {
  const server = await startServer();
  t.after(() => server.stop());
  const jwt = (await server.control('POST', '/teams/token', { userId: 502 })).jwt;
  const ftue = async () => JSON.parse((await httpsRequest(server, { method: 'POST', path: '/tgapi/user/info/', body: '=', headers: { jwt } })).body).FTUE;
  assert.equal((await ftue()).showCongrats, false);
  await server.control('POST', '/teams/congratulate', { userId: 502 });
  assert.equal((await ftue()).showCongrats, true);
  const seen = await httpsRequest(server, { method: 'POST', path: '/tgapi/user/seenIntro', body: JSON.stringify({ type: 2 }),
    headers: { jwt, 'Content-Type': 'application/json' } });
  assert.equal(seen.status, 200);
  assert.equal((await ftue()).showCongrats, false, 'seen');

  const other = (await server.control('POST', '/teams/token', { userId: 503 })).jwt;
  await server.control('POST', '/teams/congratulate', { userId: 503 });
  const reply = await httpsRequest(server, { method: 'POST', path: '/tgapi/user/info/', body: '=', headers: { jwt: other } });
  assert.equal(JSON.parse(reply.body).FTUE.showCongrats, false, 'not in a team');
});
