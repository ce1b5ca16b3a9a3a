'use strict';
// Joining teams: the list and search with each row's state, join requests with the bot leaders'
// policies, invitations and their checks with every refusal code, and the notifications.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, httpsRequest } = require('./helpers');

const json = 'application/json';
const form = 'application/x-www-form-urlencoded';
const call = (server, method, path, jwt, body = '', type = form) =>
  httpsRequest(server, { method, path, body, headers: { jwt, 'Content-Type': type } });
const token = async (server, userId) => (await server.control('POST', '/teams/token', { userId })).jwt;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const code = (reply) => JSON.parse(reply.body).errorCode;

async function until(fn, what) {
  for (let i = 0; i < 100; i++) {
    const v = await fn();
    if (v) return v;
    await sleep(30);
  }
  throw new Error(`timed out waiting for ${what}`);
}

test('team members: list, search, join, invitations and notifications', async (t) => {
  const server = await startServer();
  t.after(() => server.stop());
  // 503 (level 8) is in no team; 502 is a LIONS member, 501 its leader.
  const jwt503 = await token(server, 503);
  const jwt501 = await token(server, 501);

  await t.test('the list pages through 600 teams in id order and ends with an empty page', async () => {
    const first = JSON.parse((await call(server, 'GET', '/tgapi/team/list/?page=1&limit=10', jwt503)).body);
    assert.deepEqual(first.map((r) => r.teamId), [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]);
    const lions = first.find((r) => r.teamId === 7);
    assert.deepEqual(lions.joinConditions, [{ param: 'level', value: 1 }, { param: 'winRate', value: 0 }]);
    assert.equal(lions.usersCount, 12);
    assert.equal(first.find((r) => r.teamId === 9).state, 6, 'a full team');
    const last = JSON.parse((await call(server, 'GET', '/tgapi/team/list/?page=60&limit=10', jwt503)).body);
    assert.equal(last.at(-1).teamId, 600);
    assert.deepEqual(JSON.parse((await call(server, 'GET', '/tgapi/team/list/?page=61&limit=10', jwt503)).body), []);
    assert.equal((await call(server, 'GET', '/tgapi/team/list/?page=1&limit=10', 'forged')).status, 401);
  });

  await t.test('the search matches names in any case and ids', async () => {
    const byName = JSON.parse((await call(server, 'POST', '/tgapi/team/search/', jwt503, 'key=lIoNs')).body);
    assert.ok(byName.length > 1 && byName.every((r) => r.name.includes('LIONS')));
    const byId = JSON.parse((await call(server, 'POST', '/tgapi/team/search/', jwt503, 'key=8')).body);
    assert.ok(byId.some((r) => r.teamId === 8));
    assert.deepEqual(JSON.parse((await call(server, 'POST', '/tgapi/team/search/', jwt503, 'key=zzzz')).body), []);
  });

  await t.test('join refusals: conditions (9 with requirements), full (8), in a team (5)', async () => {
    const titans = await call(server, 'POST', '/tgapi/user/request/', jwt503, 'requestTeamId=10');
    assert.equal(titans.status, 409);
    assert.deepEqual(JSON.parse(titans.body).requirements,
      { level: { match: false, conditionValue: 60 }, winRate: { match: false, conditionValue: 90 } });
    assert.equal(code(await call(server, 'POST', '/tgapi/user/request/', jwt503, 'requestTeamId=9')), 8);
    assert.equal(code(await call(server, 'POST', '/tgapi/user/request/', jwt501, 'requestTeamId=20')), 5);
  });

  await t.test('a bot leader accepts by policy: waiting, then a member with the notification', async () => {
    await server.control('POST', '/teams/policy', { answer: 'accept', delayMs: 150 });
    const reply = await call(server, 'POST', '/tgapi/user/request/', jwt503, 'requestTeamId=20');
    assert.equal(reply.status, 200);
    const row = JSON.parse((await call(server, 'POST', '/tgapi/team/search/', jwt503, 'key=20')).body).find((r) => r.teamId === 20);
    assert.equal(row.state, 2, 'waiting');
    assert.equal(code(await call(server, 'POST', '/tgapi/user/request/', jwt503, 'requestTeamId=20')), 1, 'asked already');
    await until(async () => (await server.control('GET', '/teams/pending')).requests.length === 0, 'the answer');
    const fresh = await token(server, 503);
    const info = JSON.parse((await call(server, 'POST', '/tgapi/user/info/', fresh, '=')).body);
    assert.equal(info.teamData.teamId, 20);
    const notes = JSON.parse((await call(server, 'GET', '/tgapi/team/notifications/?page=1&limit=20', fresh)).body);
    assert.equal(notes.notifications[0].type, 1);
    assert.equal(notes.total, notes.notifications.length, 'the total counts every kind');
    // Left: the row reads 3 and a new request is refused with 6.
    await server.control('POST', '/teams/member', { action: 'leave', userId: 503 });
    const after = await token(server, 503);
    const left = JSON.parse((await call(server, 'POST', '/tgapi/team/search/', after, 'key=20')).body).find((r) => r.teamId === 20);
    assert.equal(left.state, 3);
    assert.equal(code(await call(server, 'POST', '/tgapi/user/request/', after, 'requestTeamId=20')), 6);
  });

  await t.test('a reject policy refuses (row 5, then 16); none leaves the request open', async () => {
    const jwt = await token(server, 503);
    await server.control('POST', '/teams/policy', { teamId: 21, answer: 'reject', delayMs: 50 });
    await server.control('POST', '/teams/policy', { teamId: 22, answer: 'none' });
    assert.equal((await call(server, 'POST', '/tgapi/user/request/', jwt, 'requestTeamId=21')).status, 200);
    assert.equal((await call(server, 'POST', '/tgapi/user/request/', jwt, 'requestTeamId=22')).status, 200);
    await until(async () => (await server.control('GET', '/teams/pending')).requests.every((r) => r.teamId !== 21), 'the refusal');
    await sleep(200);
    const rows = JSON.parse((await call(server, 'GET', '/tgapi/team/list/?page=3&limit=10', jwt)).body);
    assert.equal(rows.find((r) => r.teamId === 21).state, 5);
    assert.equal(rows.find((r) => r.teamId === 22).state, 2);
    assert.equal(code(await call(server, 'POST', '/tgapi/user/request/', jwt, 'requestTeamId=21')), 16);
  });

  await t.test('the request limit answers 12', async () => {
    await server.control('POST', '/teams/policy', { answer: 'none' });
    const jwt = await token(server, 503);
    const codes = [];
    for (const teamId of [30, 31, 32, 33, 34]) codes.push((await call(server, 'POST', '/tgapi/user/request/', jwt, `requestTeamId=${teamId}`)).status);
    assert.equal(codes.filter((s) => s === 200).length, 4, 'one request (22) was open already');
    assert.equal(codes.at(-1), 409);
  });

  await t.test('invitation codes and the check', async () => {
    const invite = (id) => call(server, 'POST', '/tgapi/team/invite/', jwt501, JSON.stringify({ invitedUserId: id }), json);
    const can = (id) => call(server, 'POST', '/tgapi/team/canInvite/', jwt501, JSON.stringify({ invitedUserId: id }), json);
    assert.equal(code(await invite(502)), 5, 'already in the team');
    assert.equal(code(await invite(123456789)), 7, 'no such user');
    assert.equal((await can(1_000_081)).status, 409, 'in another team');
    // A guest of level 1 and one of level 30.
    await server.control('POST', '/teams/policy', { answer: 'none' });
    const low = 503;
    assert.equal((await can(low)).status, 200);
    assert.equal((await invite(low)).status, 200);
    assert.equal(code(await invite(low)), 2, 'invited already');
    assert.equal(code(await can(low)), 2, 'the check: pending');
    // The invited player sees ACCEPT with the invitation's id and the notification of kind 4.
    const jwt = await token(server, low);
    const row = JSON.parse((await call(server, 'POST', '/tgapi/team/search/', jwt, 'key=7')).body).find((r) => r.teamId === 7);
    assert.equal(row.state, 1);
    const notes = JSON.parse((await call(server, 'GET', '/tgapi/team/notifications/?page=1&limit=20', jwt)).body).notifications;
    const note = notes.find((n) => n.type === 4);
    assert.equal(note._id, row.inviteId);
    assert.equal(note.teamName, 'LIONS');
    // Refused: 16 for both the invitation and the check.
    const answer = await call(server, 'POST', '/tgapi/user/acceptInvite', jwt, JSON.stringify({ inviteId: row.inviteId, accept: false }), json);
    assert.equal(answer.status, 200);
    assert.equal(code(await invite(low)), 16);
    assert.equal(code(await can(low)), 16);
    // Team 9 is full: its leader's check answers 8.
    const wolves = await token(server, 1_000_090);
    const full = await call(server, 'POST', '/tgapi/team/canInvite/', wolves, JSON.stringify({ invitedUserId: 503 }), json);
    assert.equal(code(full), 8);
  });

  await t.test('an invitation accepted makes a member; a fired member answers 6', async () => {
    const { inviteId } = await server.control('POST', '/teams/invite', { teamId: 8, userId: 502 }).catch((e) => ({ error: e }));
    assert.equal(inviteId, undefined, '502 is in a team: the control refuses');
    const guest = 1_000_085;
    await server.control('POST', '/teams/member', { action: 'remove', userId: guest });
    const leader8 = await token(server, 1_000_080);
    assert.equal(code(await call(server, 'POST', '/tgapi/team/canInvite/', leader8, JSON.stringify({ invitedUserId: guest }), json)), 6);
    const sent = await server.control('POST', '/teams/invite', { teamId: 41, userId: guest });
    const jwt = await token(server, guest);
    const accepted = await call(server, 'POST', '/tgapi/user/acceptInvite', jwt, JSON.stringify({ inviteId: sent.inviteId, accept: true }), json);
    assert.equal(accepted.status, 200);
    const info = JSON.parse((await call(server, 'POST', '/tgapi/user/info/', await token(server, guest), '=')).body);
    assert.equal(info.teamData.teamId, 41);
  });

  await t.test('a join request to a player leader is answered through acceptRequest', async () => {
    const { requestId } = await server.control('POST', '/teams/request', { teamId: 7, userId: 1_000_200 });
    const notes = JSON.parse((await call(server, 'GET', '/tgapi/team/notifications/?page=1&limit=50', jwt501)).body).notifications;
    assert.ok(notes.some((n) => n._id === requestId && n.type === 5));
    const member = await call(server, 'POST', '/tgapi/team/acceptRequest', await token(server, 502), JSON.stringify({ requestId, accept: true }), json);
    assert.equal(code(member), 2, 'only the leader answers');
    const reply = await call(server, 'POST', '/tgapi/team/acceptRequest', jwt501, JSON.stringify({ requestId, accept: true }), json);
    assert.equal(reply.status, 200);
    const lions = (await server.control('GET', '/teams')).teams.find((team) => team.teamId === 7);
    assert.ok(lions.members.includes(1_000_200));
    const again = await call(server, 'POST', '/tgapi/team/acceptRequest', jwt501, JSON.stringify({ requestId, accept: true }), json);
    assert.equal(code(again), 3, 'answered already');
  });

  await t.test('a reset forgets requests, invitations and histories', async () => {
    await server.control('POST', '/teams/reset', {});
    const pending = await server.control('GET', '/teams/pending');
    assert.deepEqual([pending.invites, pending.requests], [[], []]);
    const rows = JSON.parse((await call(server, 'GET', '/tgapi/team/list/?page=3&limit=10', await token(server, 503))).body);
    assert.equal(rows.find((r) => r.teamId === 21).state, 0);
  });
});
