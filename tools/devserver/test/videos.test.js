'use strict';
// Rewarded videos: the waits per player and colour, the credit only while a video is allowed, the
// token check, and the stand-in ad provider's answers; on a manual clock and over HTTPS.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { VideoService, StandInAds, INTERVAL_MS } = require('../lib/videos');
const { startServer, httpsRequest } = require('./helpers');

test('videos on a manual clock: allowed, credited once, then the wait of its colour', () => {
  let now = 1000;
  const accounts = new Map();
  const store = { get: (id) => { if (!accounts.has(id)) accounts.set(id, { red: 100, yellow: 10 }); return accounts.get(id); } };
  const videos = new VideoService({ accounts: store, tokens: {}, payouts: () => ({ red: 500, gold: 5 }), now: () => now });
  assert.deepEqual(videos.tryView(7, 'red'), { status: true, ms: 0 });
  assert.deepEqual(videos.viewed(7, 'red'), { red: 600 });
  assert.deepEqual(videos.tryView(7, 'red'), { status: false, ms: INTERVAL_MS.red });
  assert.deepEqual(videos.viewed(7, 'red'), { error: 'no video allowed now' }, 'no second credit while waiting');
  assert.equal(store.get(7).red, 600);
  assert.deepEqual(videos.tryView(7, 'gold'), { status: true, ms: 0 }, 'colours apart');
  assert.deepEqual(videos.viewed(7, 'gold'), { red: 600, gold: 15 });
  assert.deepEqual(videos.tryView(8, 'red'), { status: true, ms: 0 }, 'players apart');
  now += INTERVAL_MS.red - 1;
  assert.deepEqual(videos.tryView(7, 'red'), { status: false, ms: 1 });
  now += 1;
  assert.deepEqual(videos.tryView(7, 'red'), { status: true, ms: 0 });

  videos.set({ intervalMs: { red: 3000 } });
  videos.set({ userId: 8, colour: 'gold', nextInMs: 90000 });
  assert.deepEqual(videos.state(8).nextInMs, { red: 0, gold: 90000 });
  videos.viewed(7, 'red');
  assert.equal(videos.tryView(7, 'red').ms, 3000);
  assert.deepEqual(videos.state(7).credited, { red: 2, gold: 1 });
  for (const bad of [{ intervalMs: 5 }, { intervalMs: { green: 1 } }, { intervalMs: { red: -1 } }, { userId: 'x' },
    { userId: 8, nextInMs: 5 }, { userId: 8, colour: 'red', nextInMs: 1.5 }]) {
    assert.throws(() => videos.set(bad), (e) => e.status === 400, JSON.stringify(bad));
  }
});

test('the stand-in ad provider: fills and endings per network and kind, in a log by network', () => {
  const ads = new StandInAds();
  assert.deepEqual(ads.load({ network: 'admob', kind: 'red' }), { fill: true });
  assert.deepEqual(ads.show({ network: 'admob', kind: 'red' }), { outcome: 'play' });
  ads.set({ network: 'yandex', fill: false });
  ads.set({ network: 'unityAdds', kind: 'gold', show: 'silent' });
  const cases = [
    [{ network: 'yandex', kind: 'red' }, 'load', { fill: false }],
    [{ network: 'yandex', kind: 'fast' }, 'load', { fill: false }],
    [{ network: 'unityAdds', kind: 'gold' }, 'show', { outcome: 'silent' }],
    [{ network: 'unityAdds', kind: 'red' }, 'show', { outcome: 'play' }],
  ];
  for (const [body, op, answer] of cases) assert.deepEqual(ads[op](body), answer, JSON.stringify(body));
  assert.deepEqual(ads.load({ network: 'yandex' }), { fill: false }, 'a request without a kind, after a change of every kind');
  assert.deepEqual(ads.show({ network: 'unityAdds' }), { outcome: 'play' }, 'a change of one kind leaves "any" alone');
  assert.deepEqual(ads.state().log.admob, [{ op: 'load', kind: 'red', fill: true }, { op: 'show', kind: 'red', outcome: 'play' }]);
  assert.equal(ads.state().log.unityAdds.length, 3);
  for (const bad of [{ network: 'other', kind: 'red' }, { network: 'admob', kind: 'green' }, {}]) {
    assert.throws(() => ads.load(bad), (e) => e.status === 400, JSON.stringify(bad));
  }
  for (const bad of [{ network: 'admob', fill: 1 }, { network: 'admob', show: 'maybe' }]) {
    assert.throws(() => ads.set(bad), (e) => e.status === 400, JSON.stringify(bad));
  }
  ads.reset();
  assert.deepEqual(ads.load({ network: 'yandex', kind: 'red' }), { fill: true });
});

let server;
before(async () => { server = await startServer(['--time-scale', '0']); });
after(async () => { await server.stop(); });

test('videos over HTTPS: the four paths, the payout of the configuration, the token check', async () => {
  const post = (path, { body = '', type = 'application/json', jwt } = {}) => httpsRequest(server, {
    method: 'POST', path, body, headers: { 'Content-Type': type, ...(jwt ? { jwt } : {}) },
  }).then((r) => ({ status: r.status, json: JSON.parse(r.body) }));
  await server.control('POST', '/account', { userId: 701, fields: { red: 1000, yellow: 20 } });
  const tryRed = () => post('/api/try_view_video//?user_id=701&platform=android', { body: '{"userId":701}' });
  assert.deepEqual((await tryRed()).json, { status: true, ms: 0 });
  const red = await post('/api/video_viewed//?userId=701&platform=android', { body: 'userId=701', type: 'application/x-www-form-urlencoded' });
  assert.deepEqual(red.json, { red: 1500 });
  assert.equal((await tryRed()).json.status, false);
  assert.ok('error' in (await post('/api/video_viewed//?userId=701&platform=android', { body: 'userId=701', type: 'application/x-www-form-urlencoded' })).json);

  const token = (await server.control('POST', '/mint', { userId: 701 })).token;
  const other = (await server.control('POST', '/mint', { userId: 702 })).token;
  const gold = (jwt) => post('/api/video_viewed_gold//?user_id=701&platform=android', { body: '{"userId":"701"}', jwt });
  assert.equal((await gold(other)).status, 401, 'another player\'s token');
  assert.deepEqual((await gold(token)).json, { red: 1500, gold: 25 });
  assert.equal((await server.control('GET', '/videos?userId=701')).videos.credited.gold, 1);

  await server.control('POST', '/standin-ads', { network: 'chartboost', show: 'fail' });
  const show = await httpsRequest(server, { method: 'POST', path: '/standin/ads/show', body: '{"network":"chartboost","kind":"gold"}' });
  assert.deepEqual(JSON.parse(show.body), { outcome: 'fail' });
  const bad = await httpsRequest(server, { method: 'POST', path: '/standin/ads/load', body: 'nope' });
  assert.equal(bad.status, 400);
  assert.equal((await server.control('GET', '/standin-ads')).log.chartboost.length, 1);
});
