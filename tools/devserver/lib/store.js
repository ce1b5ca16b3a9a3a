'use strict';
// The store: the stand-in platform store the client's desktop stand-in talks to, and the game
// server's buy-chips request that verifies its receipts and credits each transaction once.
//
// Stand-in provider (what a platform store's servers would be):
//   GET  /standin/store/products                 -> {"products": [{id, price, currency, title}]}
//   POST /standin/store/purchase {productId, subject}
//        -> {"status": "purchased", "transaction": {id, productId, receipt}}, or "pending" (a
//           transaction without a receipt until /standin-store/complete), "cancelled", "declined";
//           500 {"error"} for an error
//   GET  /standin/store/transactions?subject=    -> {"transactions": [...]}: the subject's
//        transactions not yet confirmed (pending ones without a receipt)
//   POST /standin/store/confirm {subject, transactionId} -> {"confirmed": true}
// A receipt is base64url(JSON {transaction, product, subject, time}) "." HMAC-SHA256 of that text
// with a key made for each run, so only this server's receipts verify.
//
// Game server: POST /api/buy_chips/ (a form labelled JSON: "platform", "receipt", "params" with
// {"userId", "currency", "amount"} as texts; the header "jwt" when sent must name the same user).
// It checks the signature, the product, the price and currency, the player, and that the
// transaction is purchased; credits it once in a ledger (red by the pack's id, gold 30, 110, 500;
// VIP extends "vipDt" by 7, 30 or 365 days from the later of now and its end and pays that pack's
// bonus; the hot offer 12500 red) and answers the absolute "red", "yellow", "green" (with "vipDt"
// and "fullName" for VIP). A credited transaction again: the same reply, nothing credited. Refused:
// 400 {"error"} (401 for a token of another player).

const crypto = require('crypto');
const log = require('./log');

const DAY_MS = 24 * 60 * 60 * 1000;

function catalogue() {
  const products = [];
  const prices = [['0.99', '2.99', '4.99', '9.99'], ['1.99', '3.99', '7.99', '14.99'], ['2.99', '4.99', '9.99', '19.99'], ['3.99', '5.99', '11.99', '24.99']];
  const base = [1000, 2500, 5500, 15500];
  for (let row = 0; row < 4; row++) {
    for (let pack = 0; pack < 4; pack++) {
      const chips = base[pack] * (row + 1);
      products.push({ id: `qvr.${chips}.redchip`, price: prices[row][pack], currency: 'USD', title: `${chips} red chips`, kind: 'red', amount: chips });
    }
  }
  products.push(
    { id: 'qvr.30.goldchip', price: '0.99', currency: 'USD', title: '30 gold chips', kind: 'gold', amount: 30 },
    { id: 'qvr.110.goldchip', price: '2.99', currency: 'USD', title: '110 gold chips', kind: 'gold', amount: 110 },
    { id: 'qvr.500.goldchip', price: '9.99', currency: 'USD', title: '500 gold chips', kind: 'gold', amount: 500 },
    { id: 'qvr.1week.vip', price: '1.99', currency: 'USD', title: 'VIP for a week', kind: 'vip', days: 7, packId: 1 },
    { id: 'qvr.1month.vip', price: '5.99', currency: 'USD', title: 'VIP for a month', kind: 'vip', days: 30, packId: 2 },
    { id: 'qvr.365year.vip', price: '39.99', currency: 'USD', title: 'VIP for a year', kind: 'vip', days: 365, packId: 3 },
    { id: 'qvr.12500.redchip', price: '4.99', currency: 'USD', title: 'Hot offer: 12500 red chips', kind: 'red', amount: 12500 },
  );
  return products;
}

const OUTCOMES = Object.freeze(['purchased', 'cancelled', 'declined', 'pending', 'error']);
const VERIFY = Object.freeze(['ok', 'refuse', 'credit-then-drop']);
const SUBJECT = /^[0-9a-f]{16}$/;

class StoreError extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}

class StoreService {
  // `vipBonus(packId)` gives the bonus list of a VIP pack of the game configuration.
  constructor({ accounts, tokens, vipBonus, now = () => Date.now() }) {
    this.accounts = accounts;
    this.tokens = tokens;
    this.vipBonus = vipBonus;
    this.now = now;
    this.key = crypto.randomBytes(32);
    this.reset();
  }

  reset() {
    this.products = catalogue();
    this.initOk = true;
    this.nextOutcome = 'purchased';
    this.verify = 'ok';
    this.transactions = new Map();  // id -> { id, productId, subject, time, state: pending | purchased | confirmed }
    this.ledger = new Map();        // transaction id -> { transactionId, userId, productId, credited, time }
    this.nextId = 1;
  }

  product(id) {
    return this.products.find((p) => p.id === id && p.available !== false);
  }

  sign(text) {
    return crypto.createHmac('sha256', this.key).update(text).digest('base64url');
  }

  receiptOf(tx) {
    const text = Buffer.from(JSON.stringify({ transaction: tx.id, product: tx.productId, subject: tx.subject, time: tx.time })).toString('base64url');
    return `${text}.${this.sign(text)}`;
  }

  // The receipt's content when its signature is this server's; null otherwise.
  readReceipt(receipt) {
    if (typeof receipt !== 'string') return null;
    const dot = receipt.indexOf('.');
    if (dot <= 0) return null;
    const text = receipt.slice(0, dot);
    const given = Buffer.from(receipt.slice(dot + 1));
    const expected = Buffer.from(this.sign(text));
    if (given.length !== expected.length || !crypto.timingSafeEqual(given, expected)) return null;
    try {
      return JSON.parse(Buffer.from(text, 'base64url').toString('utf8'));
    } catch {
      return null;
    }
  }

  publicTransaction(tx) {
    const out = { id: tx.id, productId: tx.productId, state: tx.state };
    if (tx.state !== 'pending') out.receipt = this.receiptOf(tx);
    return out;
  }

  // ---- stand-in provider -------------------------------------------------------------------------

  productsReply() {
    if (!this.initOk) return { status: 503, json: { error: 'the store service is not available' } };
    const products = this.products.filter((p) => p.available !== false)
      .map(({ id, price, currency, title }) => ({ id, price, currency, title }));
    return { status: 200, json: { products } };
  }

  purchase(fields) {
    const productId = fields && fields.productId;
    const subject = fields && fields.subject;
    if (typeof subject !== 'string' || !SUBJECT.test(subject)) return { status: 400, json: { error: 'bad subject' } };
    const product = typeof productId === 'string' ? this.product(productId) : undefined;
    if (!product) return { status: 200, json: { status: 'unavailable' } };
    const outcome = this.nextOutcome;
    this.nextOutcome = 'purchased';
    if (outcome === 'error') return { status: 500, json: { error: 'the payment service failed' } };
    if (outcome === 'cancelled' || outcome === 'declined') return { status: 200, json: { status: outcome } };
    const tx = { id: `tx-${this.nextId++}-${crypto.randomBytes(4).toString('hex')}`, productId, subject, time: this.now(), state: outcome };
    this.transactions.set(tx.id, tx);
    log.info(`store: ${outcome} ${tx.id} of ${productId}`);
    return { status: 200, json: { status: outcome, transaction: this.publicTransaction(tx) } };
  }

  openTransactions(subject) {
    if (typeof subject !== 'string' || !SUBJECT.test(subject)) return { status: 400, json: { error: 'bad subject' } };
    const transactions = [...this.transactions.values()]
      .filter((tx) => tx.subject === subject && tx.state !== 'confirmed')
      .map((tx) => this.publicTransaction(tx));
    return { status: 200, json: { transactions } };
  }

  confirm(fields) {
    const tx = fields && this.transactions.get(fields.transactionId);
    if (!tx || tx.subject !== fields.subject) return { status: 404, json: { error: 'no such transaction' } };
    if (tx.state === 'pending') return { status: 409, json: { error: 'the transaction is pending' } };
    tx.state = 'confirmed';
    return { status: 200, json: { confirmed: true } };
  }

  // ---- buy chips -----------------------------------------------------------------------------------

  // { status, json } or { drop: true } (credited, and the connection cut before the answer).
  buyChips(fields, jwtHeader) {
    try {
      const { account, tx, product } = this.check(fields, jwtHeader);
      const done = this.ledger.get(tx.id);
      if (done) {
        log.info(`buy_chips: ${tx.id} was credited already; nothing more`);
        return { status: 200, json: this.replyFor(account, product) };
      }
      if (this.verify === 'refuse') throw new StoreError(400, 'the receipt was refused');
      const credited = this.credit(account, product);
      this.ledger.set(tx.id, { transactionId: tx.id, userId: account.userId, productId: product.id, credited, time: this.now() });
      log.info(`buy_chips: credited ${tx.id} (${product.id}) to user ${account.userId}`);
      if (this.verify === 'credit-then-drop') return { drop: true };
      return { status: 200, json: this.replyFor(account, product) };
    } catch (error) {
      if (!(error instanceof StoreError)) throw error;
      log.warn(`buy_chips refused: ${error.message}`);
      return { status: error.status, json: { error: error.message } };
    }
  }

  check(fields, jwtHeader) {
    if (!fields) throw new StoreError(400, 'bad request');
    const content = this.readReceipt(fields.receipt);
    if (!content) throw new StoreError(400, 'forged receipt');
    let params;
    try {
      params = JSON.parse(fields.params);
    } catch {
      throw new StoreError(400, 'bad params');
    }
    if (!params || typeof params.userId !== 'string' || typeof params.currency !== 'string' || typeof params.amount !== 'string') {
      throw new StoreError(400, 'params need userId, currency and amount as texts');
    }
    const userId = Number(params.userId);
    if (!Number.isSafeInteger(userId) || userId <= 0 || !this.accounts.has(userId)) throw new StoreError(400, 'unknown player');
    if (jwtHeader !== undefined && jwtHeader !== '') {
      const tokenUser = this.tokens.userIdOf(jwtHeader);
      if (tokenUser !== userId) throw new StoreError(401, 'the token is not this player\'s');
    }
    const tx = this.transactions.get(content.transaction);
    if (!tx || tx.productId !== content.product) throw new StoreError(400, 'unknown transaction');
    if (tx.state === 'pending') throw new StoreError(400, 'the transaction is pending');
    const product = this.products.find((p) => p.id === tx.productId);
    if (!product) throw new StoreError(400, 'unknown product');
    if (params.currency !== product.currency || Number(params.amount) !== Number(product.price)) {
      throw new StoreError(400, 'the price does not match the product');
    }
    const done = this.ledger.get(tx.id);
    if (done && done.userId !== userId) throw new StoreError(400, 'the transaction was credited to another player');
    // The first player who claims a store account's transaction owns that account's receipts.
    const owner = [...this.ledger.values()].find((e) => this.transactions.get(e.transactionId)?.subject === tx.subject);
    if (!done && owner && owner.userId !== userId) throw new StoreError(400, 'the receipt belongs to another player');
    return { account: this.accounts.get(userId), tx, product };
  }

  credit(account, product) {
    const credited = { red: 0, yellow: 0, green: 0 };
    if (product.kind === 'red') credited.red = product.amount;
    if (product.kind === 'gold') credited.yellow = product.amount;
    if (product.kind === 'vip') {
      const from = Math.max(this.now(), account.vipDt || 0);
      account.vipDt = from + product.days * DAY_MS;
      account.vip = true;
      for (const { type, amount } of this.vipBonus(product.packId)) {
        if (type in credited) credited[type] += amount;
      }
    }
    account.red += credited.red;
    account.yellow += credited.yellow;
    account.green += credited.green;
    return credited;
  }

  replyFor(account, product) {
    const reply = { red: account.red, yellow: account.yellow, green: account.green };
    if (product.kind === 'vip') {
      reply.vipDt = account.vipDt;
      reply.fullName = account.fullName;
    }
    return reply;
  }

  routes() {
    const { parseFields } = require('./http-api');
    const body = (ctx) => parseFields(ctx.headers['content-type'], ctx.body);
    return [
      ['GET /standin/store/products', () => this.productsReply()],
      ['POST /standin/store/purchase', (ctx) => this.purchase(body(ctx))],
      ['GET /standin/store/transactions', (ctx) => this.openTransactions(ctx.query.get('subject'))],
      ['POST /standin/store/confirm', (ctx) => this.confirm(body(ctx))],
      ['POST /api/buy_chips/', (ctx) => this.buyChips(body(ctx), ctx.headers.jwt)],
    ];
  }

  // ---- control -------------------------------------------------------------------------------------

  // { init?: "ok" | "fail", nextPurchase?: outcome, verify?: "ok" | "refuse" | "credit-then-drop",
  //   products?: { id: { price?, currency?, title?, available? } } }
  set(body) {
    const fail = (text) => { throw Object.assign(new Error(text), { status: 400 }); };
    if (body.init !== undefined) {
      if (body.init !== 'ok' && body.init !== 'fail') fail('"init" must be ok or fail');
      this.initOk = body.init === 'ok';
    }
    if (body.nextPurchase !== undefined) {
      if (!OUTCOMES.includes(body.nextPurchase)) fail(`"nextPurchase" must be one of ${OUTCOMES.join(', ')}`);
      this.nextOutcome = body.nextPurchase;
    }
    if (body.verify !== undefined) {
      if (!VERIFY.includes(body.verify)) fail(`"verify" must be one of ${VERIFY.join(', ')}`);
      this.verify = body.verify;
    }
    if (body.products !== undefined) {
      if (body.products === null || typeof body.products !== 'object') fail('"products" must be an object');
      for (const [id, change] of Object.entries(body.products)) {
        const product = this.products.find((p) => p.id === id);
        if (!product) fail(`no product ${id}`);
        for (const key of ['price', 'currency', 'title']) {
          if (change[key] !== undefined) {
            if (typeof change[key] !== 'string') fail(`"${key}" of ${id} must be a text`);
            product[key] = change[key];
          }
        }
        if (change.available !== undefined) product.available = change.available === true;
      }
    }
    return this.state();
  }

  // Completes pending transactions (one by id, or all): they get their receipts.
  complete(body) {
    let completed = 0;
    for (const tx of this.transactions.values()) {
      if (tx.state === 'pending' && (body.transactionId === undefined || body.transactionId === tx.id)) {
        tx.state = 'purchased';
        completed += 1;
      }
    }
    return { completed };
  }

  state() {
    return { init: this.initOk ? 'ok' : 'fail', nextPurchase: this.nextOutcome, verify: this.verify };
  }

  ledgerState() {
    return {
      ledger: [...this.ledger.values()],
      transactions: [...this.transactions.values()].map(({ id, productId, subject, state }) => ({ id, productId, subject, state })),
    };
  }
}

module.exports = { StoreService, catalogue };
