'use strict';
// Creating and editing teams: every check of the creation wizard with its refusal code, the
// submission (its price, the administration entry, the token event 0), the leader's edits and
// the logo sets bought with gold.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, httpsRequest, FrameClient } = require('./helpers');

const post = (server, path, jwt, body) => httpsRequest(server, {
  method: 'POST', path, body: JSON.stringify(body), headers: { jwt, 'Content-Type': 'application/json' },
});
const token = async (server, userId) => (await server.control('POST', '/teams/token', { userId })).jwt;
const account = async (server, userId) => (await server.control('GET', `/account?userId=${userId}`)).account;
const setAccount = (server, userId, fields) => server.control('POST', '/account', { userId, fields });
const messageOf = (reply) => JSON.parse(reply.body).response.message;

test('team creation: the checks, the submission and the edits', async (t) => {
  const server = await startServer();
  t.after(() => server.stop());
  // 503 is in no team; give him the level and chips to create unless a case says otherwise.
  await setAccount(server, 503, { level: 30, red: 2000, yellow: 150 });
  const jwt = await token(server, 503);

  await t.test('the user info carries the creation rules', async () => {
    const info = JSON.parse((await post(server, '/tgapi/user/info/', jwt, {})).body);
    assert.equal(info.teamData, null);
    assert.equal(info.teamCreateConfigs.nameMinLength, 4);
    assert.equal(info.teamCreateConfigs.nameMaxLength, 14);
    assert.equal(info.teamCreateConfigs.minJoinLevel, 10);
    assert.ok(new RegExp(info.teamCreateConfigs.nameRegExp).test('RED #1'));
  });

  await t.test('each check answers its refusal code', async () => {
    const cases = [
      [{ type: 1 }, 200],
      [{ type: 2, param: 'RED FOX' }, 200],
      [{ type: 2, param: 'FOX' }, 409, 0],
      [{ type: 2, param: 'A VERY LONG NAME' }, 409, 0],
      [{ type: 2, param: 'red fox' }, 409, 0],
      [{ type: 2, param: 'LIONS' }, 409, 1],
      [{ type: 2, param: 'THE ADMINS' }, 409, 8],
      [{ type: 3, param: [1, 2, 3] }, 200],
      [{ type: 3, param: [1, 2, 2] }, 409, 2],
      [{ type: 3, param: [1, 2, 25] }, 409, 2],
      [{ type: 3, param: [1, 2] }, 409, 2],
      [{ type: 4, param: { level: 10, winRate: 0 } }, 200],
      [{ type: 4, param: { level: 9, winRate: 50 } }, 409, 3],
      [{ type: 4, param: { level: 20, winRate: 101 } }, 409, 3],
      [{ type: 4, param: { level: 20, winRate: -1 } }, 409, 3],
      [{ type: 4, param: { level: 20 } }, 409, 3],
      [{ type: 7 }, 400],
    ];
    for (const [body, status, message] of cases) {
      const reply = await post(server, '/tgapi/team/create/validate/', jwt, body);
      assert.equal(reply.status, status, JSON.stringify(body));
      if (message !== undefined) assert.equal(messageOf(reply), message, JSON.stringify(body));
    }
  });

  await t.test('the creation check refuses a low level (6) and too few red chips (5)', async () => {
    await setAccount(server, 503, { level: 8 });
    assert.equal(messageOf(await post(server, '/tgapi/team/create/validate/', jwt, { type: 1 })), 6);
    await setAccount(server, 503, { level: 30, red: 499 });
    assert.equal(messageOf(await post(server, '/tgapi/team/create/validate/', jwt, { type: 1 })), 5);
    const submit = await post(server, '/tgapi/team/create/submit/', jwt,
      { name: 'RED FOX', conditions: { level: 10, winRate: 0 }, logo: [1, 2, 3] });
    assert.equal(messageOf(submit), 5);
    await setAccount(server, 503, { red: 2000 });
  });

  await t.test('a set is bought with gold once; too little gold is code 15', async () => {
    const sets = JSON.parse((await httpsRequest(server, { path: '/tgapi/getIcons/', headers: { jwt } })).body);
    assert.deepEqual(sets.map((s) => s.name), ['main-set', 'brutal-set', 'gentleman-set', 'cool-set']);
    assert.deepEqual(sets.map((s) => s.purchased), [true, false, false, false]);
    assert.equal(JSON.parse((await post(server, '/tgapi/user/purchaseIconSet', jwt, { setId: 4 })).body).errorCode, 15);
    assert.equal((await post(server, '/tgapi/user/purchaseIconSet', jwt, { setId: 2 })).status, 200);
    assert.equal((await account(server, 503)).yellow, 50);
    assert.equal(JSON.parse((await post(server, '/tgapi/user/purchaseIconSet', jwt, { setId: 2 })).body).errorCode, 16);
    const after = JSON.parse((await httpsRequest(server, { path: '/tgapi/getIcons/', headers: { jwt } })).body);
    assert.equal(after[1].purchased, true);
    assert.equal((await post(server, '/tgapi/team/create/validate/', jwt, { type: 3, param: [1, 2, 25] })).status, 200);
  });

  await t.test('the submission charges 500 red, says so in the chat and sends token event 0', async () => {
    const client = await FrameClient.connect(server, (await server.control('POST', '/mint', { userId: 503 })).token);
    await client.signOn();
    await client.welcome(503);
    const reply = await post(server, '/tgapi/team/create/submit/', jwt,
      { name: 'RED FOX', conditions: { level: 12, winRate: 40 }, logo: [1, 25, 3] });
    assert.equal(reply.status, 200);
    const { token: newToken } = JSON.parse(reply.body);
    const event = await client.nextJson((f) => f.event === '#publish' && f.data.data.event === 67);
    assert.equal(event.data.data.type, 0);
    assert.equal(event.data.data.jwt, newToken);
    client.close();
    assert.equal((await account(server, 503)).red, 1500);
    assert.equal((await post(server, '/tgapi/user/info/', jwt, {})).status, 401, 'the old token is stale');
    const info = JSON.parse((await post(server, '/tgapi/user/info/', newToken, {})).body);
    assert.equal(info.teamData.name, 'RED FOX');
    assert.equal(info.teamData.leader, true);
    assert.deepEqual(info.teamData.logo, [1, 25, 3]);
    assert.deepEqual(info.teamData.joinConditions, { level: 12, winRate: 40 });
    const chat = JSON.parse((await httpsRequest(server, { path: '/tgapi/team/chat/history/', headers: { jwt: newToken } })).body);
    assert.equal(chat[0].messageType, 4);
    assert.equal(messageOf(await post(server, '/tgapi/team/create/validate/', newToken, { type: 1 })), 4);
    assert.equal(messageOf(await post(server, '/tgapi/team/create/validate/', newToken, { type: 2, param: 'RED FOX' })), 1);
  });

  await t.test('the leader edits the logo and the conditions; a member may not', async () => {
    const leader = await token(server, 501);
    const member = await token(server, 502);
    const cases = [
      [leader, { type: 1, param: [4, 5, 6] }, 200],
      [leader, { type: 1, param: [4, 5, 70] }, 409, 2],
      [leader, { type: 2, param: { level: 15, winRate: 40 } }, 200],
      [leader, { type: 2, param: { level: 15, winRate: 140 } }, 409, 3],
      [member, { type: 2, param: { level: 15, winRate: 40 } }, 409, 2],
      [leader, { type: 9, param: 1 }, 400],
    ];
    for (const [jwtOf, body, status, message] of cases) {
      const reply = await post(server, '/tgapi/team/edit/', jwtOf, body);
      assert.equal(reply.status, status, JSON.stringify(body));
      if (message !== undefined) assert.equal(messageOf(reply), message);
    }
    const info = JSON.parse((await post(server, '/tgapi/user/info/', leader, {})).body);
    assert.deepEqual(info.teamData.logo, [4, 5, 6]);
    assert.deepEqual(info.teamData.joinConditions, { level: 15, winRate: 40 });
  });

  await t.test('a reset forgets the bought sets', async () => {
    await server.control('POST', '/teams/reset', {});
    assert.deepEqual((await server.control('GET', '/teams/create?userId=503')).owned, [1]);
  });
});
