'use strict';
// The team chat's module: the entries of joins and leaves, the administration welcome, the history
// with its entity tag, the members' lines, and the control commands the client's tests use.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { TeamChat, TYPE } = require('../lib/team-chat');
const { startServer, httpsRequest } = require('./helpers');

function fakeTeams() {
  const team = { teamId: 7, members: [501, 502], chat: [], chatVersion: 1 };
  return {
    teams: new Map([[7, team]]),
    memberOf: new Map([[501, 7], [502, 7]]),
    nameOf: (id) => ({ 501: 'Aram', 502: 'Anahit' }[id] ?? `Bot ${id}`),
  };
}

test('team chat: entries are kept newest first, published, and change the tag', () => {
  const teams = fakeTeams();
  const published = [];
  const chat = new TeamChat({ teams, publish: (channel, data) => published.push({ channel, data }), now: () => Date.parse('2026-07-01T12:00:00Z') });
  assert.equal(teams.chat, chat, 'the teams reach the chat for their membership changes');
  const team = teams.teams.get(7);
  const tags = [chat.tag(team)];
  const cases = [
    [() => chat.joined(team, 502), { messageType: TYPE.joined, message: 'Anahit', userId: 502 }],
    [() => chat.say(team, 501, 'Hi'), { messageType: TYPE.message, message: 'Hi', userId: 501 }],
    [() => chat.left(team, 502), { messageType: TYPE.left, message: 'Anahit', userId: 502 }],
    [() => chat.welcome(team), { messageType: TYPE.administration, userId: 0 }],
  ];
  for (const [write, expected] of cases) {
    const entry = write();
    for (const [key, value] of Object.entries(expected)) assert.equal(entry[key], value, key);
    assert.equal(entry.event, 69);
    assert.equal(entry.date, '2026-07-01T12:00:00.000Z');
    assert.equal(team.chat[0], entry, 'newest first');
    assert.deepEqual(published.at(-1), { channel: '7_team_game_client', data: entry });
    tags.push(chat.tag(team));
  }
  assert.equal(new Set(tags).size, tags.length, 'every entry makes a new tag');
  assert.equal(chat.history(team, chat.tag(team)).status, 304);
  assert.equal(chat.history(team, chat.tag(team)).json, undefined, 'a 304 has no body');
  assert.equal(chat.history(team, tags[0]).status, 200);
  assert.equal(chat.history(team, tags[0]).json.length, 4);
});

test('team chat: a line on the server channel is a member\'s, not empty, at most 500 characters', () => {
  const teams = fakeTeams();
  const chat = new TeamChat({ teams, publish: () => {} });
  const team = teams.teams.get(7);
  const cases = [
    ['7_team_game_server', 501, { message: 'Hello' }, true, 1],
    ['7_team_game_server', 999, { message: 'stranger' }, true, 0],
    ['7_team_game_server', 501, { message: '' }, true, 0],
    ['7_team_game_server', 501, { message: 42 }, true, 0],
    ['7_team_game_server', 501, null, true, 0],
    ['7_team_game_server', 501, { message: 'Ж'.repeat(500) }, true, 1],
    ['7_team_game_server', 501, { message: 'Ж'.repeat(501) }, true, 0],
    ['8_team_game_server', 501, { message: 'other team' }, true, 0],
    ['room_5', 501, { message: 'not a team channel' }, false, 0],
  ];
  for (const [channel, userId, data, handled, added] of cases) {
    const before = team.chat.length;
    assert.equal(chat.onPublish(userId, channel, data), handled, `${channel} ${JSON.stringify(data)}`);
    assert.equal(team.chat.length - before, added, `${channel} ${JSON.stringify(data)}`);
  }
});

test('team chat: joins and leaves through the server, the history route and the control', async (t) => {
  const server = await startServer();
  t.after(() => server.stop());
  const jwt = (await server.control('POST', '/teams/token', { userId: 501 })).jwt;
  const history = async (tag) => {
    const reply = await httpsRequest(server, { path: '/tgapi/team/chat/history/', headers: { jwt, ...(tag ? { 'If-None-Match': tag } : {}) } });
    return { status: reply.status, tag: reply.headers.etag, body: reply.body };
  };

  const seeded = await history();
  assert.equal(seeded.status, 200);
  assert.deepEqual(JSON.parse(seeded.body).map((e) => e.messageType), [0, 1, 4], 'the seed: a line, a join, the welcome');
  const unchanged = await history(seeded.tag);
  assert.equal(unchanged.status, 304);
  assert.equal(unchanged.body, '');

  await server.control('POST', '/teams/member', { action: 'add', teamId: 7, userId: 503 });
  await server.control('POST', '/teams/member', { action: 'leave', userId: 503 });
  const afterMoves = await history(seeded.tag);
  assert.equal(afterMoves.status, 200);
  const [leave, join] = JSON.parse(afterMoves.body);
  assert.deepEqual([join.messageType, join.userId, leave.messageType, leave.userId], [1, 503, 2, 503]);
  assert.equal(join.message, leave.message, 'both carry the user\'s name');

  const said = await server.control('POST', '/chat/say', { teamId: 7, userId: 9999, message: 'from a former member', messageType: 3, date: '2026-01-10T23:30:00Z' });
  assert.equal(said.entry.date, '2026-01-10T23:30:00.000Z');
  assert.equal(said.entry.messageType, 3);
  assert.equal((await server.control('POST', '/chat/say', { teamId: 7, userId: 1, message: 'x', date: 'yesterday' })).status, 400);
  assert.equal((await server.control('POST', '/chat/say', { teamId: 12345, userId: 1, message: 'x' })).status, 400);

  const filled = await server.control('POST', '/chat/fill', { teamId: 7, count: 2000 });
  assert.equal(filled.entries, 2000 + 6);
  const all = JSON.parse((await history()).body);
  assert.equal(all.length, 2006);
  assert.equal(all[0].message, 'Line 2000');
  assert.ok(Date.parse(all[0].date) > Date.parse(all[1].date), 'newest first');
  assert.equal((await server.control('GET', '/chat?teamId=7')).entries.length, 2006);
  await server.control('POST', '/chat/clear', { teamId: 7 });
  assert.equal(JSON.parse((await history()).body).length, 0);
});
