'use strict';
// The HTTPS JSON endpoints on the same TLS server as the websocket. Every request is recorded;
// a path can be told to answer slowly, never, with an error status, with an empty body or with text
// that is not JSON. Header checks: "jwt" (a valid session token) and "Secret" (the error-log key).

const fixtures = require('./fixtures');
const lobby = require('./lobby-fixtures');
const png = require('./png');
const { StandInSocial } = require('./standin-social');
const log = require('./log');

const now = () => performance.timeOrigin + performance.now();

function readBody(req, limit) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    let size = 0;
    req.on('data', (chunk) => {
      size += chunk.length;
      if (size > limit) {
        reject(new Error('body too large'));
        req.destroy();
        return;
      }
      chunks.push(chunk);
    });
    req.on('end', () => resolve(Buffer.concat(chunks).toString('utf8')));
    req.on('error', reject);
  });
}

function parseJsonObject(body) {
  try {
    const value = JSON.parse(body);
    return value !== null && typeof value === 'object' && !Array.isArray(value) ? value : null;
  } catch {
    return null;
  }
}

// RFC 7386 merge patch: objects merge key by key, null removes, anything else replaces.
function mergePatch(target, patch) {
  if (patch === null || typeof patch !== 'object' || Array.isArray(patch)) return patch;
  const out = target !== null && typeof target === 'object' && !Array.isArray(target) ? { ...target } : {};
  for (const [key, value] of Object.entries(patch)) {
    if (value === null) delete out[key];
    else out[key] = mergePatch(out[key], value);
  }
  return out;
}

function looksLikeForm(body) {
  return /^([^=&{}\[\]"]*=[^&]*)(&[^=&]*=[^&]*)*$/.test(body);
}

// Form or JSON fields of a request body, by its content type; null when it cannot be read. Several
// requests of the client post form-encoded fields under the content type "application/json": such a
// body (not JSON, but a well-formed form) is read as the form it is.
function parseFields(contentType, body) {
  const type = (contentType || '').split(';')[0].trim().toLowerCase();
  if (type === 'application/json') {
    const json = parseJsonObject(body);
    if (json) return json;
    if (body !== '' && looksLikeForm(body)) return Object.fromEntries(new URLSearchParams(body));
    return null;
  }
  if (type === 'application/x-www-form-urlencoded') return Object.fromEntries(new URLSearchParams(body));
  return null;
}

const ok = (json) => ({ status: 200, json });

class HttpApi {
  constructor({ tokens, config, accounts, friends }) {
    this.tokens = tokens;
    this.friends = friends;
    this.config = config;
    this.accounts = accounts;
    this.requests = [];
    this.behaviours = new Map();  // path -> { delayMs, stall, status, body }
    this.stalled = new Set();     // answers held back by a "stall" behaviour
    this.errorLog = [];
    this.social = new StandInSocial();
    this.festivals = null;        // the current events when set, else the fixture's
    this.pictures = [];           // more picture sources: (pathname) -> PNG bytes or null
    this.configPatch = null;      // merged over the fixture's game configuration when set
    this.discountEndsAt = null;   // the end of a discount the patch set ("packs.discountEndsInMs")
    this.prefixRoutes = [];       // ["METHOD /prefix/", (ctx, rest of the path) => reply]
    this.routes = new Map([
      ['POST /standin/oauth/token', (ctx) => this.social.token(parseFields(ctx.headers['content-type'], ctx.body))],
      ['POST /api/auth/ok/', (ctx) => this.socialSignIn(ctx, 'ok')],
      ['POST /api/auth/fb/', (ctx) => this.socialSignIn(ctx, 'fb')],
      ['POST /api/auth/vk/', (ctx) => this.socialSignIn(ctx, 'vk')],
      ['POST /api/error_log/', (ctx) => this.errorLogEntry(ctx)],
      ['POST /api/auth/native/', (ctx) => this.guestSignIn(ctx)],
      ['POST /api/auth/standard-check/', (ctx) => this.withJwt(ctx, (userId) => ok(this.registrationCheck(userId)))],
      ['POST /api/auth/standard', (ctx) => this.withJwt(ctx, (userId) => this.registration(ctx, userId))],
      ['POST /api/usr/delete', (ctx) => this.withJwt(ctx, (userId) => ok({ success: this.accounts.remove(userId) }))],
      ['POST /api/userUpdates/', (ctx) => this.withUser(ctx, (a) => ok(this.userInfo(a)))],
      ['GET /api/getGameConfig/', (ctx) => this.withUser(ctx, (a) => ok(this.gameConfigFor(a)))],
      ['GET /api/getEvents/', (ctx) => this.withUser(ctx, () => ok(this.festivals || lobby.festivals()))],
      ['POST /api/checkLevelUp/', (ctx) => this.withUser(ctx, (a) => ok(this.levelUp(a)))],
      ['POST /api/checkBagesLevelUp/', (ctx) => this.withJwt(ctx, () => ok([]))],
      ['POST /api/getUserBages/', (ctx) => this.withJwt(ctx, (userId) => ok(this.accounts.badges(userId)))],
      ['POST /api/getFriendsGamePassword/', (ctx) => this.withUser(ctx, (a) => ok(this.friends.buyTicket(a)))],
      ['POST /api/reportUser/', (ctx) => this.withJwt(ctx, (userId) => this.reportUser(ctx, userId))],
      ['POST /api/getAllGifts/', (ctx) => ok(lobby.gifts(ctx.origin))],
      ['POST /api/wheel_data/', (ctx) => this.withUser(ctx, (a) => ok(lobby.wheelData(a.userId, a.wheelAllowed !== false)))],
      ['POST /api/wheel_rolled//', () => ok({ success: true })],
      ['PUT /api/fast_game_video_viewed/', (ctx) => this.withUser(ctx, () => ok({ status: true }))],
      ['POST /api/fast_game_data/', (ctx) => this.withUser(ctx, () => ok(lobby.fastGameData()))],
      ['GET /api/usr/getPopups', (ctx) => this.withJwt(ctx, (userId) => ok(this.accounts.get(userId).popups))],
      ['GET /api/checkNotifications/', (ctx) => this.withUser(ctx, (a) => ok(this.takeNotifications(a)))],
    ]);
  }

  // Sets how `path` answers until cleared: { delayMs, stall, status, body: "empty" | "not-json" | "normal",
  // json: a JSON value answered instead of the route's reply }.
  setBehaviour(path, behaviour) {
    if (behaviour === null) {
      this.behaviours.delete(path);
      this.releaseStalled(path);
    } else {
      this.behaviours.set(path, { delayMs: 0, stall: false, status: null, body: 'normal', ...behaviour });
    }
  }

  releaseStalled(path) {
    for (const held of [...this.stalled]) {
      if (path === undefined || held.path === path) {
        this.stalled.delete(held);
        held.res.destroy();
      }
    }
  }

  // The game configuration: the fixture with the patch merged over it. A patch's
  // "packs.discountEndsInMs" starts a discount of its "packs.hotOfferType" that ends that many
  // milliseconds after the patch: until then "endDateTime" is the time left, afterwards the
  // configuration says 1 (no discount).
  gameConfig() {
    const config = mergePatch(lobby.gameConfig(), this.configPatch || {});
    if (this.discountEndsAt !== null) {
      const left = Math.max(0, Math.round(this.discountEndsAt - now()));
      delete config.packs.discountEndsInMs;
      config.packs.endDateTime = left;
      if (left === 0) config.packs.hotOfferType = 1;
    }
    return config;
  }

  // The configuration as one player gets it: a discount he won on the wheel is in his packs until
  // it ends.
  gameConfigFor(account) {
    const config = this.gameConfig();
    const left = account && account.discountEndsAt ? Math.round(account.discountEndsAt - Date.now()) : 0;
    if (left > 0 && account.discountType > 1) {
      config.packs.hotOfferType = account.discountType;
      config.packs.endDateTime = left;
    }
    // The lobby's banner reads "discount", the store "packs": both tell the same discount (unless a
    // patch sets "discount" itself).
    if (!(this.configPatch && 'discount' in this.configPatch)) {
      config.discount = { discountType: config.packs.hotOfferType, discountTimer: config.packs.endDateTime };
    }
    return config;
  }

  setConfigPatch(patch) {
    if (patch === null) {
      this.configPatch = null;
      this.discountEndsAt = null;
      return;
    }
    if (typeof patch !== 'object' || Array.isArray(patch)) throw Object.assign(new Error('"patch" must be an object or null'), { status: 400 });
    this.configPatch = patch;
    const endsIn = patch.packs && patch.packs.discountEndsInMs;
    if (endsIn !== undefined && (!Number.isSafeInteger(endsIn) || endsIn < 0)) {
      throw Object.assign(new Error('"packs.discountEndsInMs" must be an integer >= 0'), { status: 400 });
    }
    this.discountEndsAt = endsIn === undefined ? null : now() + endsIn;
  }

  reset() {
    this.requests = [];
    this.configPatch = null;
    this.discountEndsAt = null;
    this.festivals = null;
    this.behaviours.clear();
    this.releaseStalled();
    this.errorLog = [];
    this.social.reset();
  }

  async handle(req, res) {
    const url = new URL(req.url, 'https://127.0.0.1');
    let body = '';
    try {
      body = await readBody(req, this.config.maxBodyBytes);
    } catch (error) {
      this.send(res, { status: 413, json: { error: error.message } });
      return;
    }
    const entry = { t: now(), method: req.method, path: url.pathname, query: url.search, headers: req.headers, body };
    this.requests.push(entry);
    log.info(`${req.method} ${url.pathname}`);

    const behaviour = this.behaviours.get(url.pathname);
    if (behaviour && behaviour.stall) {
      // Never answered: the client's own timeout has to end it (reset releases the connection).
      const held = { path: url.pathname, res };
      this.stalled.add(held);
      res.on('close', () => this.stalled.delete(held));
      return;
    }
    if (behaviour && behaviour.delayMs > 0) await new Promise((r) => setTimeout(r, behaviour.delayMs));
    if (res.destroyed) return;

    let reply = this.picture(req.method, url.pathname);
    if (!reply) {
      let route = this.routes.get(`${req.method} ${url.pathname}`);
      for (const [prefix, handler] of route ? [] : this.prefixRoutes) {
        const [method, start] = prefix.split(' ');
        if (method === req.method && url.pathname.startsWith(start)) {
          route = (ctx) => handler(ctx, url.pathname.slice(start.length));
          break;
        }
      }
      const origin = `https://${req.headers.host || '127.0.0.1'}`;
      if (route) {
        try {
          reply = route({ req, url, query: url.searchParams, body, headers: req.headers, origin });
        } catch (error) {
          log.error(`${url.pathname} failed:`, error.message);
          reply = { status: 500, json: { error: 'internal error' } };
        }
      } else {
        reply = { status: 404, json: { error: 'not found' } };
      }
    }
    if (reply.drop) {
      // Handled, and the connection cut before any answer (a reply lost on its way).
      res.destroy();
      return;
    }
    if (behaviour) {
      if (behaviour.status != null) reply = { status: behaviour.status, json: { error: `status ${behaviour.status} on request` } };
      if (typeof behaviour.text === 'string') reply = { status: reply.status, text: behaviour.text, type: 'application/json' };
      else if (behaviour.body === 'empty') reply = { status: reply.status, text: '' };
      else if (behaviour.body === 'not-json') reply = { status: reply.status, text: '<html><body>Bad Gateway</body></html>' };
      else if (behaviour.json !== undefined) reply = { status: reply.status, json: behaviour.json };
    }
    this.send(res, reply);
  }

  // The pictures this server draws: players' avatars, gifts and those of the other modules.
  picture(method, pathname) {
    if (method !== 'GET') return null;
    let match = /^\/avatars\/(\d+)\.png$/.exec(pathname);
    if (match) return { status: 200, png: png.avatarPng(Number(match[1])) };
    match = /^\/gifts\/([a-z]+)\.png$/.exec(pathname);
    if (match && lobby.giftIndex(match[1]) >= 0) return { status: 200, png: png.giftPng(lobby.giftIndex(match[1])) };
    for (const source of this.pictures) {
      const picture = source(pathname);
      if (picture) return { status: 200, png: picture };
    }
    return null;
  }

  send(res, { status, json, text, png: picture, headers = {}, type: textType }) {
    if (status === 304) {
      res.writeHead(304, headers);
      res.end();
      return;
    }
    let payload = text ?? '';
    let type = textType || 'text/html';
    if (json !== undefined) {
      payload = JSON.stringify(json);
      type = 'application/json';
    } else if (picture !== undefined) {
      payload = picture;
      type = 'image/png';
    }
    res.writeHead(status, { ...headers, 'Content-Type': type, 'Content-Length': Buffer.byteLength(payload) });
    res.end(payload);
  }

  withJwt(ctx, fn) {
    const userId = this.tokens.userIdOf(ctx.headers.jwt);
    if (userId == null) return { status: 401, json: { error: 'unauthorized' } };
    return fn(userId);
  }

  // Requests that name the player by a field ("userId"), or by the query key `queryKey`.
  withUser(ctx, fn, queryKey = 'userId') {
    const fields = parseFields(ctx.headers['content-type'], ctx.body) || {};
    const raw = fields.userId ?? ctx.query.get(queryKey) ?? ctx.query.get('userId');
    const userId = Number(raw);
    if (raw === undefined || raw === null || raw === '' || !Number.isSafeInteger(userId) || userId <= 0) {
      return { status: 400, json: { error: 'missing userId' } };
    }
    return fn(this.accounts.get(userId));
  }

  userInfo(account) {
    const { out, total, red, green, yellow, edge, points, level, rate } = account;
    return { out, total, red, green, yellow, edge, points, level, rate };
  }

  // The next check reports the levels reached once; a list set through POST /level-up is credited
  // then (each prize to its colour, the level to the last one).
  levelUp(account) {
    if (!account.pendingLevelUp) return { status: false };
    const bonus = account.pendingLevelUp;
    account.pendingLevelUp = null;
    if (account.creditLevelUp) {
      account.creditLevelUp = false;
      for (const entry of bonus) {
        for (const p of entry.prize || []) {
          if (['red', 'green', 'yellow'].includes(p.type) && Number.isSafeInteger(p.amount)) account[p.type] += p.amount;
        }
        if (Number.isSafeInteger(entry.level)) account.level = entry.level;
      }
    }
    return { status: true, bonus };
  }

  // POST /grant {userId, notifications: [{type: "chip", amount, chips: colour} | {type: "vip", ...}]}:
  // the chips are credited at once and the notifications wait for the next check.
  grant(userId, notifications) {
    if (!Array.isArray(notifications)) throw Object.assign(new Error('"notifications" must be a list'), { status: 400 });
    const account = this.accounts.get(userId);
    for (const n of notifications) {
      if (n && n.type === 'chip' && ['red', 'green', 'yellow'].includes(n.chips) && Number.isSafeInteger(n.amount)) account[n.chips] += n.amount;
    }
    account.grants = [...(account.grants || []), ...notifications];
    return { pending: account.grants };
  }

  takeNotifications(account) {
    const notifications = account.grants || [];
    account.grants = [];
    return { success: true, notifications };
  }

  // POST /level-up {userId, levels: [{level, prize: [{type, amount}]}]}.
  setLevelUp(userId, levels) {
    if (!Array.isArray(levels) || levels.length === 0) throw Object.assign(new Error('"levels" must be a non-empty list'), { status: 400 });
    const account = this.accounts.get(userId);
    account.pendingLevelUp = levels;
    account.creditLevelUp = true;
    return { pending: levels };
  }

  errorLogEntry(ctx) {
    if (ctx.headers.secret !== this.config.errorLogSecret) return { status: 403, json: { error: 'forbidden' } };
    const fields = parseFields(ctx.headers['content-type'], ctx.body);
    if (!fields || fields.userId === undefined || (fields.error === undefined && fields.type === undefined)) {
      return { status: 400, json: { error: 'bad request' } };
    }
    this.errorLog.push(fields);
    return ok({ success: true });
  }

  guestSignIn(ctx) {
    const fields = parseFields(ctx.headers['content-type'], ctx.body);
    const { account, error } = this.accounts.guestSignIn(fields);
    if (error) {
      log.warn(`guest sign-in refused: ${error}`);
      return ok({ error });
    }
    return ok(fixtures.signInReply(this.accounts.record(account, ctx.origin), this.tokens.mint(account.userId),
      this.teamInfoOf ? this.teamInfoOf(account.userId) : {}, this.signInGrants ? this.signInGrants(account.userId) : []));
  }

  registrationCheck(userId) {
    const account = this.accounts.get(userId);
    return { show: account.registrationRequired === true && !account.registered };
  }

  registration(ctx, userId) {
    const fields = parseFields(ctx.headers['content-type'], ctx.body);
    const refused = this.accounts.register(userId, fields);
    if (refused) {
      log.warn(`registration of user ${userId} refused: ${refused}`);
      return { status: 400, json: { error: refused } };
    }
    return ok({ success: true });
  }

  // A player's report of another one: the reporter is the token's player; both must exist.
  reportUser(ctx, userId) {
    const fields = parseFields(ctx.headers['content-type'], ctx.body);
    const reported = Number(fields && fields.reportUserId);
    if (!fields || Number(fields.userId) !== userId || !Number.isSafeInteger(reported) || !this.accounts.has(reported)) {
      return ok({ success: false, error: 'bad report' });
    }
    return ok({ success: true });
  }

  // A sign-in with a token of the stand-in provider: the network's stand-in account, made on its
  // first sign-in.
  socialSignIn(ctx, network) {
    const fields = parseFields(ctx.headers['content-type'], ctx.body);
    const checked = this.social.check(network, fields);
    if (checked.error) {
      log.warn(`${network} sign-in refused: ${checked.error}`);
      return ok({ error: checked.error });
    }
    const account = this.accounts.socialSignIn(network, checked.subject, fields.deviceId);
    return ok(fixtures.signInReply(this.accounts.record(account, ctx.origin), this.tokens.mint(account.userId),
      this.teamInfoOf ? this.teamInfoOf(account.userId) : {}, this.signInGrants ? this.signInGrants(account.userId) : []));
  }

}

module.exports = { HttpApi, parseFields };
