'use strict';
// The lobby's routes with one consistent player, form bodies labelled as JSON, the pictures, the
// account control and the search for a table on the socket.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const zlib = require('zlib');
const { startServer, httpsRequest, FrameClient } = require('./helpers');
const { parseFields } = require('../lib/http-api');

let server;
let player;  // the sign-in reply of this file's guest
before(async () => {
  server = await startServer();
  player = JSON.parse((await httpsRequest(server, {
    method: 'POST', path: '/api/auth/native/',
    headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
    body: new URLSearchParams({ playerId: 'lobby@example.test', deviceId: 'd', name: 'Lusine', gender: '1', identityToken: 'f'.repeat(40) }).toString(),
  })).body);
});
after(async () => { await server.stop(); });

const post = (path, fields, { type = 'application/x-www-form-urlencoded', headers = {} } = {}) => httpsRequest(server, {
  method: 'POST', path, headers: { 'Content-Type': type, ...headers },
  body: type === 'application/json' && typeof fields !== 'string' ? JSON.stringify(fields) : new URLSearchParams(fields).toString(),
});
const json = (reply) => { assert.equal(reply.status, 200, reply.body); return JSON.parse(reply.body); };

test('form bodies sent as "application/json" are read as forms; JSON stays JSON', () => {
  assert.deepEqual(parseFields('application/json', 'userId=12&mobile=true'), { userId: '12', mobile: 'true' });
  assert.deepEqual(parseFields('application/json; charset=utf-8', '{"userId":12}'), { userId: 12 });
  assert.equal(parseFields('application/json', '{"userId":'), null);
  assert.equal(parseFields('application/json', ''), null);
});

test('the lobby routes answer about the signed-in player with the same numbers', async () => {
  const id = String(player.userId);
  const info = json(await post('/api/userUpdates/', { userId: id, platform: 'android' }));
  assert.deepEqual(
    [info.red, info.green, info.yellow, info.level, info.edge, info.points],
    [player.red, player.green, player.yellow, player.level, player.edge, player.points],
  );
  const config = json(await httpsRequest(server, { path: `/api/getGameConfig/?userId=${id}&zone=Native&platform=android`, headers: { version: '0.1.0' } }));
  assert.deepEqual(Object.keys(config.rooms).sort(),
    ['big', 'bonus', 'classic', 'fast', 'friends', 'micro', 'professional', 'rich', 'tournaments', 'training']);
  assert.equal(config.rooms.rich.disabled, true);
  assert.ok(config.rooms.professional.minLevel > player.level, 'a room locked for a new player');
  assert.ok(Array.isArray(json(await httpsRequest(server, { path: `/api/getEvents/?userId=${id}` }))));
  assert.deepEqual(json(await post('/api/checkLevelUp/', { userId: id, mobile: 'true' }, { type: 'application/json' })), { status: false });
  const badges = json(await post('/api/getUserBages/', { userId: player.userId }, { type: 'application/json', headers: { jwt: player.jwt } }));
  assert.deepEqual(badges, player.bages);
  assert.deepEqual(json(await post('/api/checkBagesLevelUp/', { userId: player.userId }, { type: 'application/json', headers: { jwt: player.jwt } })), []);
  const wheel = json(await post('/api/wheel_data/', { userId: id, platform: 'android' }));
  assert.equal(wheel.allowed, true);
  assert.equal(wheel.data.length, 12);
  const gifts = json(await post('/api/getAllGifts/', { gameVersion: '0.1.0' }));
  assert.ok(gifts.gifts.every((g) => g.src.endsWith(`/gifts/${g.name}.png`)));
  const tryView = json(await post(`/api/try_view_video//?user_id=${id}&platform=android`,
    { userId: player.userId, platform: 'android', type: 'default', popup: false, action: 'firstLogin', screen: 'lobby' }, { type: 'application/json' }));
  assert.deepEqual(Object.keys(tryView), ['status', 'ms']);
  assert.deepEqual(json(await post('/api/getOffers/', { userId: id, state: '3', platform: 'android', version: '0.1.0', extend: 'bundle' }, { type: 'application/json' })), []);
  assert.deepEqual(json(await httpsRequest(server, { path: '/api/usr/getPopups?platform=android&action=3&screen=lobby', headers: { jwt: player.jwt } })), []);
  assert.ok(Array.isArray(json(await post('/api/tournament/v2/list/', { gameVersion: '0.1.0', userId: id, platform: 'android' }, { type: 'application/json' }))));
  assert.equal(json(await post('/api/tournament/getUser/', { userId: player.userId, gameVersion: '0.1.0' }, { type: 'application/json', headers: { jwt: player.jwt } })).userId, player.userId);
  assert.equal(typeof json(await httpsRequest(server, { path: '/api/tournament/calculation-points/' })).capot, 'number');
  assert.ok('video' in json(await post('/api/fast_game_data/', { userId: id })));
  // The team routes take the team token of the sign-in's team block.
  assert.equal(player.teamInfo.teamId, null);
  assert.equal(json(await post('/tgapi/user/info/', { '': '' }, { headers: { jwt: player.teamInfo.jwt } })).teamData, null);
  assert.ok(Array.isArray(json(await httpsRequest(server, { path: '/tgapi/getIcons/', headers: { jwt: player.teamInfo.jwt } }))));
  assert.equal((await post('/api/userUpdates/', { platform: 'android' })).status, 400, 'no player named');
});

test('pictures: the avatar of the sign-in reply and the gifts are PNG files', async () => {
  const avatarPath = new URL(player.avatar).pathname;
  assert.match(avatarPath, /^\/avatars\/\d+\.png$/);
  for (const path of [avatarPath, '/gifts/rose.png']) {
    const reply = await new Promise((resolve, reject) => {
      require('https').get({ host: '127.0.0.1', port: server.port, path, ca: server.ca }, (res) => {
        const chunks = [];
        res.on('data', (c) => chunks.push(c));
        res.on('end', () => resolve({ status: res.statusCode, type: res.headers['content-type'], body: Buffer.concat(chunks) }));
      }).on('error', reject);
    });
    assert.equal(reply.status, 200);
    assert.equal(reply.type, 'image/png');
    assert.deepEqual([...reply.body.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
    assert.equal(reply.body.readUInt32BE(16), 128, 'width');
    assert.ok(zlib.inflateSync(reply.body.subarray(41, reply.body.length - 12)).length > 0);
  }
  assert.equal((await httpsRequest(server, { path: '/gifts/nothing.png' })).status, 404);
});

test('account control: values change what the routes answer; the identity token is never shown', async () => {
  const changed = await server.control('POST', '/account', { userId: player.userId, fields: { level: 52, red: 123456 } });
  assert.equal(changed.ok, true);
  assert.equal(changed.account.hasIdentityToken, true);
  assert.equal('identityToken' in changed.account, false);
  const info = json(await post('/api/userUpdates/', { userId: String(player.userId), platform: 'android' }));
  assert.deepEqual([info.level, info.red], [52, 123456]);
  assert.equal((await server.control('POST', '/account', { userId: player.userId, fields: { nope: 1 } })).ok, false);
  await server.control('POST', '/account', { userId: player.userId, fields: { level: 1, red: player.red } });
});

test('festivals control: the events answered until a reset, and a list is required', async () => {
  const events = async () => json(await httpsRequest(server, { path: `/api/getEvents/?userId=${player.userId}` }));
  const fixture = await events();
  assert.equal((await server.control('POST', '/festivals', { events: [{ title: 'New_Year' }] })).ok, true);
  assert.deepEqual(await events(), [{ title: 'New_Year' }]);
  assert.equal((await server.control('POST', '/festivals', { events: { title: 'New_Year' } })).ok, false);
  await server.control('POST', '/reset', {});
  assert.deepEqual(await events(), fixture);
});

test('search for a table: no answer while none is ready, permission and room, refusals with their codes', async (t) => {
  const client = await FrameClient.connect(server, player.jwt);
  const id = player.userId;
  let cid = 10;
  const publish = async (data) => {
    const n = ++cid;
    client.send({ event: '#publish', data: { channel: `user_${id}_server`, data }, cid: n });
    await client.nextJson((f) => f.rid === n);
  };
  const nextEvent = () => client.nextJson((f) => f.event === '#publish' && f.data.channel === `user_${id}_client`)
    .then((f) => f.data.data);
  const search = (roomType) => publish({ event: 1, tournament: false, battle: false, roomType });
  try {
    await client.signOn();
    await client.welcome(id);

    await t.test('wait', async () => {
      await server.control('POST', '/room-search', { mode: 'wait' });
      await search('micro');
      await publish({ event: 27 });
      const seen = await server.control('GET', '/searches');
      assert.deepEqual(seen.searches.at(-1), { userId: id, roomType: 'micro', tournament: false, battle: false });
      assert.equal(seen.stopWaitings.length, 1);
      // The welcome asked for after them is the first answer on the channel: they got none.
      await publish({ event: 0 });
      assert.equal((await nextEvent()).event, 14, 'no answer came to the search or the stop');
    });
    await t.test('a table', async () => {
      await server.control('POST', '/room-search', { mode: 'table' });
      await search('micro');
      assert.deepEqual(await nextEvent(), { event: 21, allowPlay: true, roomType: 'micro' });
      const join = await nextEvent();
      assert.equal(join.event, 2);
      assert.match(join.roomId, /^micro-\d+$/);
    });
    for (const code of [0, 1, 2, 4, 6, -2]) {
      await t.test(`refuse ${code}`, async () => {
        await server.control('POST', '/room-search', { mode: 'refuse', code, blockedUntil: code === 4 ? '2031-01-01T00:00:00Z' : null });
        await search('big');
        const refusal = await nextEvent();
        assert.equal(refusal.allowPlay, false);
        assert.equal(refusal.message, code);
        assert.equal('blockedUntil' in refusal, code === 4);
      });
    }
    assert.equal((await server.control('POST', '/room-search', { mode: 'refuse' })).ok, false);
  } finally {
    client.close();
    await server.control('POST', '/room-search', { mode: 'table' });
  }
});
