'use strict';
// The fortune wheel: the sectors and winning segment each player gets, and the roll report that
// credits the server's own sector once.
//
// Game server:
//   POST /api/wheel_data/ (form "userId", "platform"): {"allowed": true, "segment", "data": [12]}
//        while a roll is due, else {"allowed": false}.
//   POST /api/wheel_rolled//?userId=&platform= (form "userId", header "jwt" naming the same player):
//        credits the winning sector once (chips of its colour; a discount into the player's store
//        packs at its multiplier for its duration), then closes the wheel until the cool-down has
//        passed. Answers {"success": true}; 409 when no roll is due (nothing credited), 401 for a
//        missing token or one of another player, 400 without a player.
// Control:
//   POST /wheel {userId, data?, segment?, allowed?, cooldownMs?}: the player's sectors (12), the
//        winning index, whether a roll is due now (true opens a closed wheel) and the cool-down.
//        Without "userId": what every player the wheel has not seen yet gets (data, segment,
//        cooldownMs), for a player who signs in later.
//   GET  /wheel: {"rolls": [...]} the ledger of credited rolls.

const lobby = require('./lobby-fixtures');
const log = require('./log');

const DAY_MS = 24 * 60 * 60 * 1000;
const now = () => performance.timeOrigin + performance.now();

class WheelService {
  constructor({ accounts, tokens }) {
    this.accounts = accounts;
    this.tokens = tokens;
    this.reset();
  }

  reset() {
    this.players = new Map();  // userId -> { data, segment, cooldownMs, closedUntil }
    this.defaults = {};
    this.rolls = [];
  }

  player(userId) {
    let p = this.players.get(userId);
    if (!p) {
      const fixture = lobby.wheelData(userId, true);
      p = { data: fixture.data, segment: fixture.segment, cooldownMs: DAY_MS, closedUntil: 0, ...this.defaults };
      this.players.set(userId, p);
    }
    return p;
  }

  due(account) {
    return account.wheelAllowed !== false && now() >= this.player(account.userId).closedUntil;
  }

  wheelData(account) {
    if (!this.due(account)) return { allowed: false };
    const p = this.player(account.userId);
    return { allowed: true, segment: p.segment, data: p.data };
  }

  rolled(ctx, fields) {
    const raw = fields.userId ?? ctx.query.get('userId');
    const userId = Number(raw);
    if (raw === undefined || !Number.isSafeInteger(userId) || userId <= 0) return { status: 400, json: { error: 'missing userId' } };
    if (this.tokens.userIdOf(ctx.headers.jwt) !== userId) return { status: 401, json: { error: 'unauthorized' } };
    const account = this.accounts.get(userId);
    if (!this.due(account)) return { status: 409, json: { error: 'no roll is due' } };
    const p = this.player(userId);
    const sector = p.data[p.segment];
    const entry = { userId, segment: p.segment, kind: sector.kind, text: sector.text, at: Date.now() };
    if (sector.kind === 'discount') {
      account.discountType = sector.type;
      account.discountEndsAt = Date.now() + sector.date;
      entry.discount = { type: sector.type, ms: sector.date };
    } else {
      const amount = /^[0-9]+$/.test(String(sector.text)) ? Number(sector.text) : 0;
      account[sector.kind] = (account[sector.kind] || 0) + amount;
      entry.amount = amount;
    }
    p.closedUntil = now() + p.cooldownMs;
    this.rolls.push(entry);
    log.info(`wheel: player ${userId} rolled ${sector.kind} ${sector.text}`);
    return { status: 200, json: { success: true } };
  }

  routes() {
    const { parseFields } = require('./http-api');
    const fields = (ctx) => parseFields(ctx.headers['content-type'], ctx.body) || {};
    return [
      ['POST /api/wheel_data/', (ctx) => {
        const raw = fields(ctx).userId;
        const userId = Number(raw);
        if (!Number.isSafeInteger(userId) || userId <= 0) return { status: 400, json: { error: 'missing userId' } };
        return { status: 200, json: this.wheelData(this.accounts.get(userId)) };
      }],
      ['POST /api/wheel_rolled//', (ctx) => this.rolled(ctx, fields(ctx))],
    ];
  }

  // ---- control -------------------------------------------------------------------------------------

  set(body) {
    const fail = (text) => { throw Object.assign(new Error(text), { status: 400 }); };
    if (body.userId === undefined) {
      if (body.data !== undefined && !Array.isArray(body.data)) fail('"data" must be a list of sectors');
      for (const key of ['data', 'segment', 'cooldownMs']) if (body[key] !== undefined) this.defaults[key] = body[key];
      return { defaults: this.defaults };
    }
    const userId = Number(body.userId);
    if (!Number.isSafeInteger(userId) || userId <= 0) fail('"userId" must be a player id');
    const p = this.player(userId);
    if (body.data !== undefined) {
      if (!Array.isArray(body.data)) fail('"data" must be a list of sectors');
      p.data = body.data;
    }
    if (body.segment !== undefined) p.segment = body.segment;
    if (body.cooldownMs !== undefined) {
      if (!Number.isFinite(body.cooldownMs) || body.cooldownMs < 0) fail('"cooldownMs" must be a duration');
      p.cooldownMs = body.cooldownMs;
    }
    if (body.allowed === true) p.closedUntil = 0;
    if (body.allowed === false) p.closedUntil = Infinity;
    return { wheel: { segment: p.segment, data: p.data, cooldownMs: p.cooldownMs, due: this.due(this.accounts.get(userId)) } };
  }

  ledgerState() {
    return { rolls: this.rolls };
  }
}

module.exports = { WheelService };
