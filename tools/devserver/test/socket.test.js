'use strict';
// The websocket side, driven by a client that writes the frames by hand.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const jwt = require('jsonwebtoken');
const config = require('../lib/config');
const { startServer, FrameClient } = require('./helpers');

let server;
before(async () => { server = await startServer(['--ping-interval', '50']); });
after(async () => { await server.stop(); });

async function mint(userId, extra = {}) {
  return (await server.control('POST', '/mint', { userId, ...extra })).token;
}

test('opening: handshake reply, token set for the user, "listen" after the two MobileAuth events, welcome', async () => {
  const client = await FrameClient.connect(server, await mint(42));
  try {
    const { reply, token } = await client.signOn();
    assert.equal(reply.data.isAuthenticated, true);
    assert.equal(typeof reply.data.id, 'string');
    assert.equal(jwt.verify(token, config.tokenSecret).userId, 42);

    const welcome = await client.welcome(42);
    assert.equal(welcome.data.channel, 'user_42_client');
    assert.equal(welcome.data.data.event, 14);
    assert.equal(welcome.data.data.user.userId, 42);
    assert.equal('data' in welcome.data.data, false, 'no running game: the welcome has no "data"');
  } finally {
    client.close();
  }
});

test('a welcome carries the running game set for the user', async () => {
  const game = { roomType: 'micro', users: [7, 1, 2, 3], cards: ['a', 'b'] };
  await server.control('POST', '/welcome', { userId: 7, data: game });
  const client = await FrameClient.connect(server, await mint(7));
  try {
    await client.signOn();
    assert.deepEqual((await client.welcome(7)).data.data.data, game);
  } finally {
    client.close();
    await server.control('POST', '/welcome', { userId: 7, data: null });
  }
});

test('websocket refused without a valid session token', async (t) => {
  const cases = [
    ['missing', ''],
    ['not a token', 'abc'],
    ['forged', jwt.sign({ userId: 5 }, 'some other secret')],
    ['expired', await mint(5, { expiresInSeconds: -60 })],
    ['no user id', jwt.sign({ name: 'x' }, config.tokenSecret)],
  ];
  for (const [name, token] of cases) {
    await t.test(name, async () => {
      await assert.rejects(FrameClient.connect(server, token), /HTTP 401/);
    });
  }
});

test('the record holds every frame the client sent, in order, the handshake first and pongs included', async () => {
  const client = await FrameClient.connect(server, await mint(43));
  try {
    await client.signOn();
    await client.next((f) => f === '#1');
    client.send('#2');
    client.send({ event: 'marker', data: 'last' });
    let frames;
    // The record is written as frames arrive; ask until the marker is in.
    for (;;) {
      const { connections } = await server.control('GET', '/received?userId=43');
      frames = connections.at(-1).frames.map((f) => f.text);
      if (frames.some((f) => f.includes('marker'))) break;
    }
    assert.equal(JSON.parse(frames[0]).event, '#handshake');
    assert.deepEqual(frames.slice(1, 3).map((f) => JSON.parse(f).event), ['MobileAuth', 'MobileAuth']);
    assert.equal(frames.at(-2), '#2');
    const times = (await server.control('GET', '/received?userId=43')).connections.at(-1).frames.map((f) => f.t);
    assert.deepEqual(times, [...times].sort((a, b) => a - b));
  } finally {
    client.close();
  }
});

test('pushes: client channel publication, plain "data" emit, any channel, raw text', async () => {
  const client = await FrameClient.connect(server, await mint(44));
  try {
    await client.signOn();
    await client.welcome(44);
    client.send({ event: '#subscribe', data: { channel: 'room_9_client' }, cid: 4 });
    await client.nextJson((f) => f.rid === 4);

    await server.control('POST', '/push', { userId: 44, payload: { event: 7, card: 'x' } });
    const pushed = await client.nextJson((f) => f.event === '#publish' && f.data.data.event === 7);
    assert.equal(pushed.data.channel, 'user_44_client');

    await server.control('POST', '/push', { userId: 44, via: 'emit', payload: { event: 16 } });
    assert.deepEqual((await client.nextJson((f) => f.event === 'data')).data, { event: 16 });

    await server.control('POST', '/publish', { channel: 'room_9_client', data: { event: 2, roomId: '9' } });
    assert.equal((await client.nextJson((f) => f.event === '#publish' && f.data.channel === 'room_9_client')).data.data.roomId, '9');

    await server.control('POST', '/raw', { text: 'this is not json', userId: 44 });
    assert.equal(await client.next((f) => f === 'this is not json'), 'this is not json');
  } finally {
    client.close();
  }
});

test('control commands reject bad arguments', async (t) => {
  const cases = [
    ['POST', '/push', { userId: 'x', payload: {} }],
    ['POST', '/push', { userId: 1, payload: 3 }],
    ['POST', '/emit', { data: 1 }],
    ['POST', '/http', { path: '/a', body: 'sometimes' }],
    ['POST', '/mint', {}],
    ['GET', '/nothing-here', undefined],
  ];
  for (const [method, route, body] of cases) {
    await t.test(`${method} ${route} ${JSON.stringify(body)}`, async () => {
      const reply = await server.control(method, route, body);
      assert.equal(reply.ok, false);
      assert.ok(reply.status >= 400);
    });
  }
});

test('drop closes every client with the code asked for, or cuts it without a close frame', async () => {
  const a = await FrameClient.connect(server, await mint(45));
  await a.signOn();
  await server.control('POST', '/drop', { code: 4321 });
  assert.equal(await a.closed, 4321);

  const b = await FrameClient.connect(server, await mint(45));
  await b.signOn();
  await server.control('POST', '/drop', { terminate: true });
  assert.equal(await b.closed, 1006);
});

test('stop listening cuts the clients and refuses new ones; start listening serves the same port again', async () => {
  const client = await FrameClient.connect(server, await mint(46));
  await client.signOn();
  await server.control('POST', '/stop-listening', {});
  assert.equal(await client.closed, 1006);
  assert.equal((await server.control('GET', '/status')).listening, false);
  await assert.rejects(FrameClient.connect(server, await mint(46)), /ECONNREFUSED/);

  await server.control('POST', '/start-listening', {});
  const again = await FrameClient.connect(server, await mint(46));
  try {
    await again.signOn();
  } finally {
    again.close();
  }
});

test('the server stops pinging on command and resumes', async () => {
  const client = await FrameClient.connect(server, await mint(47));
  try {
    await client.signOn();
    await client.next((f) => f === '#1');
    const stopped = await server.control('POST', '/pings', { send: false });
    assert.equal(stopped.settings.sendPings, false);
    const resumed = await server.control('POST', '/pings', { send: true });
    assert.equal(resumed.settings.sendPings, true);
    client.frames = [];
    await client.next((f) => f === '#1');
  } finally {
    client.close();
  }
});
