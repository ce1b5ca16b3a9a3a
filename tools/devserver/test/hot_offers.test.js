'use strict';
// The real-card gift form's routes: saved details per player, complete forms kept, incomplete or
// refused ones answered false, the token check; and a hot offer served as a user popup.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { GiftCardService, FIELDS } = require('../lib/hot_offers');
const { startServer, httpsRequest } = require('./helpers');

const filled = Object.fromEntries(FIELDS.map((f) => [f, `${f} value`]));

test('gift cards in memory: a complete form is kept, an incomplete or refused one is not', () => {
  const tokens = { userIdOf: (jwt) => (jwt === 't7' ? 7 : null) };
  const service = new GiftCardService({ tokens });
  const call = (route, body, jwt = 't7') => service[route]({ headers: { 'content-type': 'application/json', jwt }, body });
  assert.deepEqual(call('details', '{"userId":7}').json, { status: false }, 'nothing saved yet');
  const cases = [
    { name: 'an empty field', body: { ...filled, city: '' }, status: false },
    { name: 'white space only', body: { ...filled, phone: '  ' }, status: false },
    { name: 'a missing field', body: (({ email, ...rest }) => rest)(filled), status: false },
    { name: 'a number for a field', body: { ...filled, zipCode: 375000 }, status: false },
    { name: 'complete', body: filled, status: true },
  ];
  for (const c of cases) {
    assert.deepEqual(call('submit', JSON.stringify({ userId: 7, ...c.body })).json, { status: c.status }, c.name);
  }
  assert.deepEqual(call('details', '{"userId":7}').json, { status: true, ...filled });
  service.set({ answer: 'refuse' });
  assert.deepEqual(call('submit', JSON.stringify({ userId: 7, ...filled, city: 'Gyumri' })).json, { status: false });
  assert.equal(call('details', '{"userId":7}').json.city, filled.city, 'a refused form changes nothing');
  assert.equal(call('submit', JSON.stringify({ userId: 8, ...filled })).status, 401, 'another player');
  assert.equal(call('submit', JSON.stringify({ userId: 7, ...filled }), null).status, 401, 'no token');
  assert.equal(call('submit', 'not json').status, 400);
  assert.deepEqual(service.state().submissions.map((s) => s.complete), [false, false, false, false, true, true]);
  service.set({ userId: 7, details: { fullName: 'A B', country: 'Armenia' } });
  assert.deepEqual(call('details', '{"userId":7}').json, { status: true, fullName: 'A B', country: 'Armenia' });
  for (const bad of [{ answer: 'x' }, { details: {} }, { userId: 7, details: { nick: 'x' } }, { userId: 7, details: { city: 5 } },
    { userId: 7, details: [] }]) {
    assert.throws(() => service.set(bad), (e) => e.status === 400, JSON.stringify(bad));
  }
});

let server;
before(async () => { server = await startServer(['--time-scale', '0']); });
after(async () => { await server.stop(); });

test('gift cards over HTTPS, and a hot offer as a user popup', async () => {
  const token = (await server.control('POST', '/mint', { userId: 731 })).token;
  const post = (path, body, jwt = token) => httpsRequest(server, {
    method: 'POST', path, body: JSON.stringify(body), headers: { 'Content-Type': 'application/json', jwt },
  }).then((r) => ({ status: r.status, json: JSON.parse(r.body) }));
  assert.deepEqual((await post('/api/giveGiftCards/', { userId: 731, ...filled })).json, { status: true });
  assert.deepEqual((await post('/api/getUserDetails/', { userId: 731 })).json, { status: true, ...filled });
  await server.control('POST', '/gift-cards', { answer: 'refuse' });
  assert.deepEqual((await post('/api/giveGiftCards/', { userId: 731, ...filled })).json, { status: false });
  const state = await server.control('GET', '/gift-cards');
  assert.deepEqual(state.submissions, [{ userId: 731, complete: true }, { userId: 731, complete: true }]);
  await server.control('POST', '/reset', {});
  assert.deepEqual((await post('/api/getUserDetails/', { userId: 731 })).json, { status: false }, 'reset forgets');

  const popup = { type: 1, expireAt: 5400000, data: JSON.stringify({ chipsValueWithoutDiscount: 2500, packageId: { ios: 'qvr.12500.redchip', android: 'qvr.12500.redchip' } }) };
  await server.control('POST', '/account', { userId: 731, fields: { popups: [popup] } });
  const popups = await httpsRequest(server, { method: 'GET', path: '/api/usr/getPopups?userId=731', headers: { jwt: token } });
  assert.deepEqual(JSON.parse(popups.body), [popup]);
});
