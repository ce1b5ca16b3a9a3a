'use strict';
// The fast room's videos: the fast-game data, the watched video that gives one fast game, the time
// between videos, and the search for a fast table that uses the game up; over HTTPS on the server.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { FastGameService, VIDEO_INTERVAL_MS } = require('../lib/fast-game');
const { startServer, httpsRequest, FrameClient } = require('./helpers');

test('fast game on a manual clock: a video now, a game held, the countdown to the next video', () => {
  let now = 1000;
  const fast = new FastGameService({ now: () => now });
  assert.deepEqual(fast.data(7), { game: { allowed: false, willBeAvailableIn: 0 }, video: { allowed: true } }, 'a new player may watch one now');
  assert.deepEqual(fast.videoViewed(7), { status: true });
  assert.deepEqual(fast.data(7), { game: { allowed: true, willBeAvailableIn: VIDEO_INTERVAL_MS }, video: { allowed: false } });
  now += 60000;
  assert.deepEqual(fast.videoViewed(7), { status: false }, 'too early for another');
  fast.seated(7);
  assert.deepEqual(fast.data(7), { game: { allowed: false, willBeAvailableIn: VIDEO_INTERVAL_MS - 60000 }, video: { allowed: false } });
  now += VIDEO_INTERVAL_MS - 60000;
  assert.deepEqual(fast.data(7).video, { allowed: true });
  assert.deepEqual(fast.data(8).video, { allowed: true }, 'players apart');

  fast.set({ intervalMs: 5000, userId: 8, nextVideoInMs: 90 * 60 * 1000 });
  assert.deepEqual(fast.data(8), { game: { allowed: false, willBeAvailableIn: 5400000 }, video: { allowed: false } });
  assert.deepEqual(fast.set({ userId: 8, holdsGame: true, nextVideoInMs: 0 }), { holdsGame: true, nextVideoInMs: 0, videosViewed: 0, intervalMs: 5000 });
  assert.deepEqual(fast.data(8), { game: { allowed: true, willBeAvailableIn: 0 }, video: { allowed: false } }, 'a held game needs no video');
  for (const bad of [{ intervalMs: -1 }, { userId: 'x' }, { userId: 8, holdsGame: 1 }, { userId: 8, nextVideoInMs: 1.5 }]) {
    assert.throws(() => fast.set(bad), (e) => e.status === 400, JSON.stringify(bad));
  }
});

let server;
before(async () => { server = await startServer(['--time-scale', '0']); });
after(async () => { await server.stop(); });

test('fast game over HTTPS: the data, the watched video, the search for a fast table uses the game up', async () => {
  const data = async (userId) => {
    const reply = await httpsRequest(server, {
      method: 'POST', path: '/api/fast_game_data/', headers: { 'Content-Type': 'application/x-www-form-urlencoded' }, body: `userId=${userId}`,
    });
    assert.equal(reply.status, 200);
    return JSON.parse(reply.body);
  };
  const viewed = (body) => httpsRequest(server, { method: 'PUT', path: '/api/fast_game_video_viewed/', headers: { 'Content-Type': 'application/json' }, body });

  assert.deepEqual((await data(601)).video, { allowed: true });
  const first = await viewed(JSON.stringify({ userId: 601 }));
  assert.deepEqual([first.status, JSON.parse(first.body)], [200, { status: true }]);
  assert.equal((await data(601)).game.allowed, true);
  assert.deepEqual(JSON.parse((await viewed(JSON.stringify({ userId: 601 }))).body), { status: false });
  assert.equal((await viewed('{}')).status, 400);

  const token = (await server.control('POST', '/mint', { userId: 601 })).token;
  const client = await FrameClient.connect(server, token);
  try {
    await client.signOn();
    await client.welcome(601);
    client.send({ event: '#publish', data: { channel: 'user_601_server', data: { event: 1, tournament: false, battle: false, roomType: 'fast' } }, cid: 9 });
    await client.nextJson((f) => f.event === '#publish' && f.data.data.event === 21);
  } finally {
    client.close();
  }
  const after = await data(601);
  assert.equal(after.game.allowed, false, 'the search used the game up');
  assert.ok(after.game.willBeAvailableIn > 0 && after.video.allowed === false, 'the countdown to the next video');
  const state = await server.control('GET', '/fast-game?userId=601');
  assert.deepEqual([state.fastGame.holdsGame, state.fastGame.videosViewed], [false, 1]);
  assert.equal((await server.control('GET', '/fast-game')).status, 400);
  await server.control('POST', '/fast-game', { userId: 601, nextVideoInMs: 0 });
  assert.deepEqual((await data(601)).video, { allowed: true });
});
