'use strict';
// The team server: its routes with the team token (refusals, versions), the chat's entity tag, the
// membership changes with their events, and the channel rule on a real socket.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, httpsRequest, FrameClient } = require('./helpers');

async function teamToken(server, userId) {
  return (await server.control('POST', '/teams/token', { userId })).jwt;
}

const call = (server, method, path, jwt, body = '', type = 'application/x-www-form-urlencoded') =>
  httpsRequest(server, { method, path, body, headers: { ...(jwt ? { jwt } : {}), 'Content-Type': type } });

test('teams: seeds, routes with the team token, versions and the chat tag', async (t) => {
  const server = await startServer();
  t.after(() => server.stop());

  const { teams, count } = await server.control('GET', '/teams');
  assert.equal(count, 600);
  const lions = teams.find((team) => team.teamId === 7);
  assert.equal(lions.name, 'LIONS');
  assert.equal(lions.leader, 501);
  assert.equal(lions.members.length, 12);
  assert.equal(teams.find((team) => team.teamId === 8).members.length, 9);
  assert.equal(teams.find((team) => team.teamId === 9).members.length, 20);

  const jwt = await teamToken(server, 501);
  await t.test('every route refuses a missing or unknown token', async () => {
    for (const [method, path] of [['POST', '/tgapi/user/info/'], ['GET', '/tgapi/team/members/'],
      ['GET', '/tgapi/team/chat/history/'], ['GET', '/tgapi/getIcons/'], ['POST', '/tgapi/user/leave/']]) {
      assert.equal((await call(server, method, path, null)).status, 401, path);
      assert.equal((await call(server, method, path, 'team.501.1.forged')).status, 401, path);
    }
  });

  await t.test('the user info of the leader', async () => {
    const reply = await call(server, 'POST', '/tgapi/user/info/', jwt, '=');
    assert.equal(reply.status, 200);
    const info = JSON.parse(reply.body);
    assert.equal(info.teamData.teamId, 7);
    assert.equal(info.teamUsers.length, 12);
    assert.equal(info.teamUsers.find((m) => m.userId === 501).leader, true);
    assert.match(info.teamUsers.find((m) => m.userId === 9001).avatar, /\/avatars\/9001\.png$/);
  });

  await t.test('the chat history answers 304 to its own tag, and 200 once a line was said', async () => {
    const first = await httpsRequest(server, { path: '/tgapi/team/chat/history/', headers: { jwt } });
    assert.equal(first.status, 200);
    const tag = first.headers.etag;
    assert.ok(tag);
    const entries = JSON.parse(first.body);
    assert.equal(entries[0].message, 'Good game, everyone!', 'newest first');
    const again = await httpsRequest(server, { path: '/tgapi/team/chat/history/', headers: { jwt, 'If-None-Match': tag } });
    assert.equal(again.status, 304);
    assert.equal(again.body, '');
    await server.control('POST', '/teams/say', { teamId: 7, userId: 9003, message: 'Barev' });
    const changed = await httpsRequest(server, { path: '/tgapi/team/chat/history/', headers: { jwt, 'If-None-Match': tag } });
    assert.equal(changed.status, 200);
    assert.equal(JSON.parse(changed.body)[0].message, 'Barev');
  });

  await t.test('a membership change makes the old token stale and sends the new one', async () => {
    const old = await teamToken(server, 503);
    const client = await FrameClient.connect(server, (await server.control('POST', '/mint', { userId: 503 })).token);
    await client.signOn();
    await client.welcome(503);
    await server.control('POST', '/teams/member', { action: 'add', teamId: 8, userId: 503 });
    const event = await client.nextJson((f) => f.event === '#publish' && f.data.data.event === 67);
    assert.equal(event.data.data.type, 1);
    assert.equal((await call(server, 'POST', '/tgapi/user/info/', old, '=')).status, 401);
    const info = JSON.parse((await call(server, 'POST', '/tgapi/user/info/', event.data.data.jwt, '=')).body);
    assert.equal(info.teamData.teamId, 8);
    const left = await call(server, 'POST', '/tgapi/user/leave/', event.data.data.jwt, '=');
    assert.equal(left.status, 200);
    const leftEvent = await client.nextJson((f) => f.event === '#publish' && f.data.data.event === 67);
    assert.equal(leftEvent.data.data.type, 3);
    client.close();
  });

  await t.test('only the leader removes, and not himself', async () => {
    const member = await teamToken(server, 502);
    assert.equal((await call(server, 'POST', '/tgapi/team/disqualify/', member, 'memberId=9001')).status, 409);
    assert.equal((await call(server, 'POST', '/tgapi/team/disqualify/', jwt, 'memberId=501')).status, 409);
    assert.equal((await call(server, 'POST', '/tgapi/team/disqualify/', jwt, 'memberId=9010')).status, 200);
    const { teams: after } = await server.control('GET', '/teams');
    assert.equal(after.find((team) => team.teamId === 7).members.includes(9010), false);
  });

  await t.test('a path told to answer with a JSON value answers with it', async () => {
    await server.control('POST', '/http', { path: '/tgapi/user/info/', body: 'json', json: { teamData: { teamId: 'seven' } } });
    const reply = await call(server, 'POST', '/tgapi/user/info/', jwt, '=');
    await server.control('POST', '/http', { path: '/tgapi/user/info/', reset: true });
    assert.deepEqual(JSON.parse(reply.body), { teamData: { teamId: 'seven' } });
    assert.equal((await server.control('POST', '/http', { path: '/x', body: 'json' })).ok, false);
  });

  await t.test('seen intro takes only types 1 and 2', async () => {
    const json = 'application/json';
    assert.equal((await call(server, 'POST', '/tgapi/user/seenIntro', jwt, '{"type":3}', json)).status, 400);
    assert.equal((await call(server, 'POST', '/tgapi/user/seenIntro', jwt, '{"type":1}', json)).status, 200);
    const info = JSON.parse((await call(server, 'POST', '/tgapi/user/info/', jwt, '=')).body);
    assert.equal(info.FTUE.showIntro, false);
  });
});

test('teams: the channel rule', async (t) => {
  const server = await startServer();
  t.after(() => server.stop());
  const connect = async (userId) => {
    const client = await FrameClient.connect(server, (await server.control('POST', '/mint', { userId })).token);
    await client.signOn();
    return client;
  };
  const member = await connect(502);
  const stranger = await connect(503);
  member.send({ event: '#subscribe', data: { channel: '7_team_game_client' }, cid: 10 });
  assert.equal((await member.nextJson((f) => f.rid === 10)).error, undefined);
  stranger.send({ event: '#subscribe', data: { channel: '7_team_game_client' }, cid: 11 });
  assert.ok((await stranger.nextJson((f) => f.rid === 11)).error, 'a stranger may not subscribe');

  member.send({ event: '#publish', data: { channel: '7_team_game_client', data: { message: 'forged' } }, cid: 12 });
  assert.ok((await member.nextJson((f) => f.rid === 12)).error, 'no client publishes on a client channel');

  member.send({ event: '#publish', data: { channel: '7_team_game_server', data: { message: 'Hello team' } }, cid: 13 });
  const line = await member.nextJson((f) => f.event === '#publish' && f.data.channel === '7_team_game_client');
  assert.deepEqual([line.data.data.event, line.data.data.message, line.data.data.userId], [69, 'Hello team', 502]);
  stranger.send({ event: '#publish', data: { channel: '7_team_game_server', data: { message: 'intruder' } }, cid: 14 });
  await stranger.nextJson((f) => f.rid === 14);
  const jwt = await teamToken(server, 501);
  const history = JSON.parse((await call(server, 'GET', '/tgapi/team/chat/history/', jwt)).body);
  assert.equal(history[0].message, 'Hello team', 'the stranger\'s line is not stored');
  member.close();
  stranger.close();
});
