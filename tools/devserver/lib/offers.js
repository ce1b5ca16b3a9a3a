'use strict';
// The server's offers to a player, its web pages, and the small VIP requests.
//
//   POST /api/getOffers/ (form userId, state, platform, version, extend) -> the offers the control
//     set for the player and that state (else for any state), else []
//   GET  /offers/page/<name>?token=<session token>&locale=HY|EN|RU -> a page: title, text and its
//     message links ("<scheme>://close", "getVip", "getRed"); a token that is no player's: 401
//   POST /api/rateUs/ (form userId, state) -> {"success": true}, recorded
//   POST /api/changeVipName/ {"jwt", "vipName"} -> {"success": true} and the account's name is the
//     new one; 400 {"error"} for a player without VIP or a name outside the rules (3 to 12 of
//     Latin, Cyrillic, Armenian letters, digits, "_"); 401 for a bad token
//   POST /api/eraseLeaveRate/ {"jwt"} -> {"success": true} and the player's leaves become 0; VIP only
//
// Control: POST /offers {userId, state?, offers} (offers null clears), POST /offers/page {name, title?,
// text?, links?: [{path, label}]}, GET /offers/log (the pages shown with their locale, rate-us
// answers, renames and leave-rate resets, in order).

const { parseFields } = require('./http-api');

const SCHEME = 'tessoffer';
const NAME_RULE = /^[0-9A-Za-z_\u0410-\u044F\u0401\u0451\u0531-\u0556\u0561-\u0587]{3,12}$/u;

const fail = (text) => { throw Object.assign(new Error(text), { status: 400 }); };

function escapeHtml(text) {
  return String(text).replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' }[c]));
}

function defaultPages() {
  const links = [{ path: 'getVip', label: 'Get VIP' }, { path: 'getRed', label: 'Get chips' }, { path: 'close', label: 'Close' }];
  return new Map([
    ['a', { title: 'Weekend tournament', text: 'Play this weekend and win double prizes.', links }],
    ['b', { title: 'VIP week', text: 'VIP players get a bonus on every pack this week.', links }],
  ]);
}

class OfferService {
  constructor({ accounts, tokens, now = () => Date.now() }) {
    this.accounts = accounts;
    this.tokens = tokens;
    this.now = now;
    this.reset();
  }

  reset() {
    this.offers = new Map();  // "userId:state" or "userId:*" -> list
    this.pages = defaultPages();
    this.log = { pages: [], rateUs: [], renames: [], erases: [], offers: [] };
  }

  set({ userId, state, offers } = {}) {
    if (!Number.isSafeInteger(userId) || userId <= 0) fail('"userId" must be a positive integer');
    if (state !== undefined && !Number.isSafeInteger(state)) fail('"state" must be an integer');
    const key = `${userId}:${state === undefined ? '*' : state}`;
    if (offers === null || offers === undefined) this.offers.delete(key);
    else this.offers.set(key, offers);
    return { offers: Object.fromEntries(this.offers) };
  }

  setPage({ name, title = '', text = '', links = [] } = {}) {
    if (typeof name !== 'string' || !/^[a-z0-9-]{1,32}$/.test(name)) fail('"name" must be 1 to 32 of a-z, 0-9, "-"');
    if (!Array.isArray(links) || links.some((l) => !l || typeof l.path !== 'string' || typeof l.label !== 'string')) {
      fail('"links" must be a list of {path, label}');
    }
    this.pages.set(name, { title: String(title), text: String(text), links });
    return { pages: [...this.pages.keys()] };
  }

  vipOf(account) { return account.vip === true || (account.vipDt || 0) > this.now(); }

  getOffers(ctx) {
    const fields = parseFields(ctx.headers['content-type'], ctx.body) || {};
    const userId = Number(fields.userId);
    if (!Number.isSafeInteger(userId) || userId <= 0) return { status: 400, json: { error: 'missing userId' } };
    const state = Number(fields.state);
    this.log.offers.push({ userId, state, platform: fields.platform, version: fields.version, extend: fields.extend });
    const offers = this.offers.get(`${userId}:${state}`) ?? this.offers.get(`${userId}:*`) ?? [];
    return { status: 200, json: offers };
  }

  page(ctx, name) {
    const page = this.pages.get(name);
    if (!page) return { status: 404, text: 'no such page' };
    const userId = this.tokens.userIdOf(ctx.query.get('token') || '');
    if (userId == null) return { status: 401, text: 'the token is no player\'s' };
    const locale = ctx.query.get('locale');
    this.log.pages.push({ name, userId, locale });
    const links = page.links.map((l) => `<p><a href="${SCHEME}://${escapeHtml(l.path)}">${escapeHtml(l.label)}</a></p>`).join('\n');
    const html = `<!DOCTYPE html>\n<html><head><meta charset="utf-8"><title>${escapeHtml(page.title)}</title></head>\n` +
      `<body><h1>${escapeHtml(page.title)}</h1>\n<p>${escapeHtml(page.text)}</p>\n${links}\n</body></html>\n`;
    return { status: 200, text: html, type: 'text/html; charset=utf-8' };
  }

  rateUs(ctx) {
    const fields = parseFields(ctx.headers['content-type'], ctx.body) || {};
    const userId = Number(fields.userId);
    const state = Number(fields.state);
    if (!Number.isSafeInteger(userId) || userId <= 0 || ![1, 2, 3].includes(state)) {
      return { status: 400, json: { error: 'userId and a state 1, 2 or 3 expected' } };
    }
    this.log.rateUs.push({ userId, state });
    return { status: 200, json: { success: true } };
  }

  // The player of a JSON body's "jwt", or the answer refusing it.
  signed(ctx) {
    let body = null;
    try {
      body = JSON.parse(ctx.body);
    } catch {
      return { error: { status: 400, json: { error: 'the body is not JSON' } } };
    }
    const userId = body && typeof body.jwt === 'string' ? this.tokens.userIdOf(body.jwt) : null;
    if (userId == null) return { error: { status: 401, json: { error: 'unauthorized' } } };
    const account = this.accounts.get(userId);
    if (!this.vipOf(account)) return { error: { status: 400, json: { error: 'VIP required' } } };
    return { body, account };
  }

  changeVipName(ctx) {
    const { body, account, error } = this.signed(ctx);
    if (error) return error;
    if (typeof body.vipName !== 'string' || !NAME_RULE.test(body.vipName)) {
      return { status: 400, json: { error: 'the name must be 3 to 12 letters, digits or "_"' } };
    }
    account.fullName = body.vipName;
    this.log.renames.push({ userId: account.userId, name: body.vipName });
    return { status: 200, json: { success: true } };
  }

  eraseLeaveRate(ctx) {
    const { account, error } = this.signed(ctx);
    if (error) return error;
    account.out = 0;
    this.log.erases.push({ userId: account.userId });
    return { status: 200, json: { success: true } };
  }

  // Registered on the HTTP server: the pages' paths are matched by prefix.
  register(http) {
    http.routes.set('POST /api/getOffers/', (ctx) => this.getOffers(ctx));
    http.routes.set('POST /api/rateUs/', (ctx) => this.rateUs(ctx));
    http.routes.set('POST /api/changeVipName/', (ctx) => this.changeVipName(ctx));
    http.routes.set('POST /api/eraseLeaveRate/', (ctx) => this.eraseLeaveRate(ctx));
    http.prefixRoutes.push(['GET /offers/page/', (ctx, rest) => this.page(ctx, rest)]);
  }

  commands() {
    return [
      ['POST /offers', (b) => this.set(b)],
      ['POST /offers/page', (b) => this.setPage(b)],
      ['GET /offers/log', () => ({ log: this.log })],
    ];
  }
}

module.exports = { OfferService, NAME_RULE, SCHEME };
