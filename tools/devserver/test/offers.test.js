'use strict';
// Offers, their pages and the VIP requests over HTTPS: what the control sets is what the player
// gets, pages refuse a wrong token and record the locale, VIP-only requests and the name rules.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { NAME_RULE } = require('../lib/offers');
const { startServer, httpsRequest } = require('./helpers');

let server;
before(async () => { server = await startServer(['--time-scale', '0']); });
after(async () => { await server.stop(); });

const form = (path, body) => httpsRequest(server, {
  method: 'POST', path, body, headers: { 'Content-Type': 'application/json' },
});
const json = (path, value) => httpsRequest(server, {
  method: 'POST', path, body: JSON.stringify(value), headers: { 'Content-Type': 'application/json' },
});

test('the VIP name rule', () => {
  const cases = [
    ['ab', false], ['a-b', false], ['a b', false], ['Ա_12', true], ['Ёжик', true], ['a_1', true],
    ['abcdefghijkl', true], ['abcdefghijklm', false], ['Ǎbc', false], ['', false],
  ];
  for (const [name, ok] of cases) assert.equal(NAME_RULE.test(name), ok, name);
});

test('offers by player and state, then []; the offers request is logged', async () => {
  const offers = [{ type: 3, url: `https://127.0.0.1:${server.port}/offers/page/a?token=` }, { type: 1 }];
  await server.control('POST', '/offers', { userId: 801, state: 3, offers });
  await server.control('POST', '/offers', { userId: 801, offers: [{ type: 2, showOkButton: true }] });
  const ask = (state) => form('/api/getOffers/', `userId=801&state=${state}&platform=Linux&version=1.0&extend=bundle`);
  assert.deepEqual(JSON.parse((await ask(3)).body), offers);
  assert.deepEqual(JSON.parse((await ask(1)).body), [{ type: 2, showOkButton: true }], 'any state');
  await server.control('POST', '/offers', { userId: 801, offers: null });
  assert.deepEqual(JSON.parse((await ask(4)).body), []);
  assert.equal((await form('/api/getOffers/', 'state=3')).status, 400);
  const log = (await server.control('GET', '/offers/log')).log;
  assert.deepEqual(log.offers[0], { userId: 801, state: 3, platform: 'Linux', version: '1.0', extend: 'bundle' });
  const bad = await server.control('POST', '/offers', { userId: 'x', offers: [] });
  assert.equal(bad.ok, false);
});

test('a page: the player\'s token, the locale recorded, the message links', async () => {
  const token = (await server.control('POST', '/mint', { userId: 802 })).token;
  const page = await httpsRequest(server, { path: `/offers/page/a?token=${token}&locale=HY` });
  assert.equal(page.status, 200);
  assert.match(page.body, /<title>Weekend tournament<\/title>/);
  for (const path of ['getVip', 'getRed', 'close']) assert.ok(page.body.includes(`href="tessoffer://${path}"`), path);
  assert.equal((await httpsRequest(server, { path: '/offers/page/a?token=nope&locale=EN' })).status, 401);
  assert.equal((await httpsRequest(server, { path: `/offers/page/zz?token=${token}` })).status, 404);
  await server.control('POST', '/offers/page', { name: 'c', title: '<b>', text: 'x', links: [{ path: 'close', label: 'Shut' }] });
  const c = await httpsRequest(server, { path: `/offers/page/c?token=${token}&locale=RU` });
  assert.match(c.body, /<title>&lt;b&gt;<\/title>/, 'escaped');
  const pages = (await server.control('GET', '/offers/log')).log.pages;
  assert.deepEqual(pages.slice(-2), [{ name: 'a', userId: 802, locale: 'HY' }, { name: 'c', userId: 802, locale: 'RU' }]);
});

test('rate us, VIP rename and leave-rate reset', async () => {
  assert.deepEqual(JSON.parse((await form('/api/rateUs/', 'userId=803&state=2')).body), { success: true });
  assert.equal((await form('/api/rateUs/', 'userId=803&state=7')).status, 400);
  const token = (await server.control('POST', '/mint', { userId: 803 })).token;
  await server.control('POST', '/account', { userId: 803, fields: { vip: false, out: 5 } });
  assert.equal((await json('/api/changeVipName/', { jwt: token, vipName: 'Aram_1' })).status, 400, 'no VIP');
  assert.equal((await json('/api/eraseLeaveRate/', { jwt: token })).status, 400, 'no VIP');
  await server.control('POST', '/account', { userId: 803, fields: { vip: true } });
  assert.equal((await json('/api/changeVipName/', { jwt: 'bad', vipName: 'Aram_1' })).status, 401);
  assert.equal((await json('/api/changeVipName/', { jwt: token, vipName: 'a b' })).status, 400);
  assert.equal((await form('/api/changeVipName/', 'not json')).status, 400);
  const renamed = await json('/api/changeVipName/', { jwt: token, vipName: 'Արամ_1' });
  assert.deepEqual(JSON.parse(renamed.body), { success: true });
  assert.deepEqual(JSON.parse((await json('/api/eraseLeaveRate/', { jwt: token })).body), { success: true });
  const account = (await server.control('GET', '/account?userId=803')).account;
  assert.equal(account.fullName, 'Արամ_1');
  assert.equal(account.out, 0);
  const log = (await server.control('GET', '/offers/log')).log;
  assert.deepEqual(log.rateUs, [{ userId: 803, state: 2 }]);
  assert.deepEqual(log.renames, [{ userId: 803, name: 'Արամ_1' }]);
});

test('the banner\'s "discount" follows the store\'s "packs"', async () => {
  const config = async () => JSON.parse((await httpsRequest(server, { path: '/api/getGameConfig/?userId=804' })).body);
  assert.deepEqual((await config()).discount, { discountType: 1, discountTimer: 0 });
  await server.control('POST', '/game-config', { patch: { packs: { hotOfferType: 3, discountEndsInMs: 60000 } } });
  const d = (await config()).discount;
  assert.equal(d.discountType, 3);
  assert.ok(d.discountTimer > 50000 && d.discountTimer <= 60000);
  await server.control('POST', '/game-config', {});
});
