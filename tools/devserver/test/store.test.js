'use strict';
// The stand-in store and the buy-chips request over HTTPS: a purchase's signed receipt credits once,
// forged, foreign and replayed receipts credit nothing more, a VIP period extends from its end and
// pays its pack's bonus, a token of another player is refused; the control commands (init, the next
// purchase's outcome, product overrides, verification, pending purchases completed) and the game
// configuration patch with its discount's end.

const { test, before, after, beforeEach } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, httpsRequest } = require('./helpers');

let server;
before(async () => { server = await startServer(); });
after(async () => { await server.stop(); });
beforeEach(async () => { await server.control('POST', '/reset', {}); });

const SUBJECT_A = '0123456789abcdef';
const SUBJECT_B = 'fedcba9876543210';

async function json(method, path, body, headers = {}) {
  const reply = await httpsRequest(server, {
    method, path, headers: { 'Content-Type': 'application/json', ...headers }, body: body === undefined ? '' : JSON.stringify(body),
  });
  return { status: reply.status, body: reply.body ? JSON.parse(reply.body) : null };
}

async function buy(productId, subject = SUBJECT_A) {
  const reply = await json('POST', '/standin/store/purchase', { productId, subject });
  assert.equal(reply.status, 200, JSON.stringify(reply.body));
  return reply.body;
}

// The client's buy-chips form: labelled JSON, form-encoded.
async function buyChips({ receipt, userId, currency = 'USD', amount, jwt }) {
  const params = JSON.stringify({ userId: String(userId), currency, amount });
  const body = new URLSearchParams({ platform: 'android', receipt, params }).toString();
  const headers = { 'Content-Type': 'application/json' };
  if (jwt !== undefined) headers.jwt = jwt;
  const reply = await httpsRequest(server, { method: 'POST', path: '/api/buy_chips/', headers, body });
  return { status: reply.status, body: reply.body ? JSON.parse(reply.body) : null };
}

const account = async (userId) => (await server.control('GET', `/account?userId=${userId}`)).account;
const ledger = async () => (await server.control('GET', '/store/ledger')).ledger;

test('the catalogue: 23 products with prices, currencies and titles; overrides and a failing store', async () => {
  const { status, body } = await json('GET', '/standin/store/products');
  assert.equal(status, 200);
  assert.equal(body.products.length, 23);
  const byId = Object.fromEntries(body.products.map((p) => [p.id, p]));
  assert.deepEqual(byId['qvr.1000.redchip'], { id: 'qvr.1000.redchip', price: '0.99', currency: 'USD', title: '1000 red chips' });
  for (const id of ['qvr.62000.redchip', 'qvr.500.goldchip', 'qvr.365year.vip', 'qvr.12500.redchip']) assert.ok(byId[id], id);

  await server.control('POST', '/standin-store', { products: { 'qvr.1000.redchip': { price: '490', currency: 'AMD' }, 'qvr.2500.redchip': { available: false } } });
  const changed = Object.fromEntries((await json('GET', '/standin/store/products')).body.products.map((p) => [p.id, p]));
  assert.equal(changed['qvr.1000.redchip'].currency, 'AMD');
  assert.equal(changed['qvr.2500.redchip'], undefined, 'an unavailable product is not listed');
  assert.equal((await buy('qvr.2500.redchip')).status, 'unavailable');

  await server.control('POST', '/standin-store', { init: 'fail' });
  assert.equal((await json('GET', '/standin/store/products')).status, 503);
  for (const bad of [{ init: 'maybe' }, { nextPurchase: 'stolen' }, { verify: 'sometimes' }, { products: { 'qvr.none': {} } }]) {
    assert.equal((await server.control('POST', '/standin-store', bad)).status, 400, JSON.stringify(bad));
  }
});

test('a receipt credits once: red by its pack, replayed gives the same reply, forged and foreign are refused', async () => {
  const before = await account(502);
  const { status, transaction } = await buy('qvr.5500.redchip');
  assert.equal(status, 'purchased');
  assert.ok(transaction.receipt);
  const first = await buyChips({ receipt: transaction.receipt, userId: 502, amount: '4.99' });
  assert.equal(first.status, 200, JSON.stringify(first.body));
  assert.deepEqual(first.body, { red: before.red + 5500, yellow: before.yellow, green: before.green });

  const again = await buyChips({ receipt: transaction.receipt, userId: 502, amount: '4.99' });
  assert.deepEqual(again, first, 'replayed: the same reply');
  assert.equal((await account(502)).red, before.red + 5500, 'credited once');
  assert.equal((await ledger()).length, 1);

  const [text, signature] = transaction.receipt.split('.');
  const content = JSON.parse(Buffer.from(text, 'base64url').toString());
  const tampered = Buffer.from(JSON.stringify({ ...content, product: 'qvr.62000.redchip' })).toString('base64url');
  const cases = [
    ['forged signature', { receipt: `${text}.${signature.slice(1)}x`, userId: 502, amount: '4.99' }, 400],
    ['another product in the text', { receipt: `${tampered}.${signature}`, userId: 502, amount: '24.99' }, 400],
    ['no receipt', { receipt: '', userId: 502, amount: '4.99' }, 400],
    ['credited to another player', { receipt: transaction.receipt, userId: 503, amount: '4.99' }, 400],
    ['the wrong price', { receipt: (await buy('qvr.1000.redchip')).transaction.receipt, userId: 502, amount: '0.01' }, 400],
  ];
  for (const [name, form, code] of cases) {
    const reply = await buyChips(form);
    assert.equal(reply.status, code, name);
    assert.ok(reply.body.error, name);
  }
  // A store account's receipts belong to the player who claimed its first one.
  const foreign = await buy('qvr.1000.redchip');
  assert.equal((await buyChips({ receipt: foreign.transaction.receipt, userId: 503, amount: '0.99' })).status, 400);
  assert.equal((await account(503)).red, 6300);
  assert.equal((await ledger()).length, 1);
});

test('VIP extends from the later of now and its end and pays its pack; gold and the hot offer; the token must be the player\'s', async () => {
  const start = await account(503);
  assert.equal(start.vip, false);
  const week = (await buy('qvr.1week.vip', SUBJECT_B)).transaction;
  const t0 = Date.now();
  const first = await buyChips({ receipt: week.receipt, userId: 503, amount: '1.99' });
  assert.equal(first.status, 200);
  assert.equal(first.body.fullName, 'Davit');
  assert.ok(Math.abs(first.body.vipDt - (t0 + 7 * 86400000)) < 5000, 'a week from now');
  assert.equal(first.body.red, start.red + 20000, 'the week pack\'s bonus (the configuration)');
  assert.equal(first.body.yellow, start.yellow + 50);
  const month = (await buy('qvr.1month.vip', SUBJECT_B)).transaction;
  const second = await buyChips({ receipt: month.receipt, userId: 503, amount: '5.99' });
  assert.equal(second.body.vipDt, first.body.vipDt + 30 * 86400000, 'added to the running period');
  assert.equal((await account(503)).vip, true);

  const gold = (await buy('qvr.110.goldchip', SUBJECT_B)).transaction;
  const jwt502 = (await server.control('POST', '/mint', { userId: 502 })).token;
  const jwt503 = (await server.control('POST', '/mint', { userId: 503 })).token;
  assert.equal((await buyChips({ receipt: gold.receipt, userId: 503, amount: '2.99', jwt: jwt502 })).status, 401, 'another player\'s token');
  const paid = await buyChips({ receipt: gold.receipt, userId: 503, amount: '2.99', jwt: jwt503 });
  assert.equal(paid.body.yellow, second.body.yellow + 110);
  assert.equal(paid.body.vipDt, undefined, 'no VIP keys for gold');
  const hot = (await buy('qvr.12500.redchip', SUBJECT_B)).transaction;
  assert.equal((await buyChips({ receipt: hot.receipt, userId: 503, amount: '4.99' })).body.red, paid.body.red + 12500);
});

test('outcomes of the next purchase, pending completed, open transactions until confirmed, refusal and a dropped answer', async () => {
  for (const outcome of ['cancelled', 'declined']) {
    await server.control('POST', '/standin-store', { nextPurchase: outcome });
    assert.deepEqual(await buy('qvr.1000.redchip'), { status: outcome });
  }
  await server.control('POST', '/standin-store', { nextPurchase: 'error' });
  assert.equal((await json('POST', '/standin/store/purchase', { productId: 'qvr.1000.redchip', subject: SUBJECT_A })).status, 500);
  assert.equal((await buy('qvr.1000.redchip')).status, 'purchased', 'an outcome holds for one purchase');

  await server.control('POST', '/standin-store', { nextPurchase: 'pending' });
  const pending = (await buy('qvr.30.goldchip')).transaction;
  assert.equal(pending.receipt, undefined, 'no receipt while pending');
  let open = (await json('GET', `/standin/store/transactions?subject=${SUBJECT_A}`)).body.transactions;
  assert.deepEqual(open.map((t) => t.state).sort(), ['pending', 'purchased']);
  assert.equal((await server.control('POST', '/standin-store/complete', {})).completed, 1);
  open = (await json('GET', `/standin/store/transactions?subject=${SUBJECT_A}`)).body.transactions;
  const completed = open.find((t) => t.id === pending.id);
  assert.equal(completed.state, 'purchased');
  assert.ok(completed.receipt);
  for (const t of open) assert.equal((await json('POST', '/standin/store/confirm', { subject: SUBJECT_A, transactionId: t.id })).status, 200);
  assert.deepEqual((await json('GET', `/standin/store/transactions?subject=${SUBJECT_A}`)).body.transactions, []);
  assert.equal((await json('POST', '/standin/store/confirm', { subject: SUBJECT_B, transactionId: pending.id })).status, 404, 'not another account\'s');

  await server.control('POST', '/standin-store', { verify: 'refuse' });
  const refused = (await buy('qvr.1000.redchip')).transaction;
  assert.equal((await buyChips({ receipt: refused.receipt, userId: 502, amount: '0.99' })).status, 400);
  assert.equal((await ledger()).length, 0);

  await server.control('POST', '/standin-store', { verify: 'credit-then-drop' });
  const redBefore = (await account(502)).red;
  await assert.rejects(buyChips({ receipt: refused.receipt, userId: 502, amount: '0.99' }), 'the answer never comes');
  assert.equal((await account(502)).red, redBefore + 1000, 'but the chips were credited');
  await server.control('POST', '/standin-store', { verify: 'ok' });
  const retried = await buyChips({ receipt: refused.receipt, userId: 502, amount: '0.99' });
  assert.equal(retried.body.red, redBefore + 1000, 'the retry credits nothing more');
  assert.equal((await ledger()).length, 1);
});

test('the game configuration patch: a discount until its end, then x1; reset forgets it', async () => {
  const config = async () => (await httpsRequest(server, { path: '/api/getGameConfig/?userId=502' })).body;
  await server.control('POST', '/game-config', { patch: { packs: { hotOfferType: 3, discountEndsInMs: 400 } } });
  let packs = JSON.parse(await config()).packs;
  assert.equal(packs.hotOfferType, 3);
  assert.ok(packs.endDateTime > 0 && packs.endDateTime <= 400, String(packs.endDateTime));
  assert.equal(packs.discountEndsInMs, undefined);
  assert.equal(JSON.parse(await config()).rooms.micro.amount, 180, 'the rest is the fixture');
  await new Promise((r) => setTimeout(r, 450));
  packs = JSON.parse(await config()).packs;
  assert.deepEqual([packs.hotOfferType, packs.endDateTime], [1, 0]);
  await server.control('POST', '/game-config', { patch: { vipPacks: null } });
  assert.equal(JSON.parse(await config()).vipPacks, undefined, 'null removes');
  await server.control('POST', '/reset', {});
  assert.equal(JSON.parse(await config()).vipPacks.length, 3);
});
