'use strict';
// The HTTPS JSON endpoints on the same TLS server as the websocket. Every request is recorded;
// a path can be told to answer slowly, with an error status, with an empty body or with text that
// is not JSON. Header checks: "jwt" (a valid session token) and "Secret" (the error-log key).

const fixtures = require('./fixtures');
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

// Form or JSON fields of a request body, by its content type; null when it cannot be read.
function parseFields(contentType, body) {
  const type = (contentType || '').split(';')[0].trim().toLowerCase();
  if (type === 'application/json') {
    try {
      const value = JSON.parse(body);
      return value !== null && typeof value === 'object' && !Array.isArray(value) ? value : null;
    } catch {
      return null;
    }
  }
  if (type === 'application/x-www-form-urlencoded') return Object.fromEntries(new URLSearchParams(body));
  return null;
}

class HttpApi {
  constructor({ tokens, config }) {
    this.tokens = tokens;
    this.config = config;
    this.requests = [];
    this.behaviours = new Map();  // path -> { delayMs, status, body }
    this.errorLog = [];
    this.playerIds = new Map();   // sign-in "playerId" -> user id
    this.nextUserId = 1001;
    this.routes = new Map([
      ['POST /api/error_log/', (ctx) => this.errorLogEntry(ctx)],
      ['POST /api/auth/native/', (ctx) => this.guestSignIn(ctx)],
      ['POST /api/auth/standard-check/', (ctx) => this.withJwt(ctx, () => ({ status: 200, json: { show: false } }))],
      ['GET /api/tournament/v2/list/', () => ({ status: 200, json: fixtures.tournamentList() })],
      ['POST /api/tournament/v2/list/', () => ({ status: 200, json: fixtures.tournamentList() })],
      ['GET /api/tournament/room', (ctx) => this.withJwt(ctx, () => ({ status: 200, json: fixtures.tournamentRooms(ctx.query.get('id')) }))],
      ['POST /api/tournament/join/', (ctx) => this.tournamentJoin(ctx)],
    ]);
  }

  // Sets how `path` answers until cleared: { delayMs, status, body: "empty" | "not-json" | "normal" }.
  setBehaviour(path, behaviour) {
    if (behaviour === null) this.behaviours.delete(path);
    else this.behaviours.set(path, { delayMs: 0, status: null, body: 'normal', ...behaviour });
  }

  reset() {
    this.requests = [];
    this.behaviours.clear();
    this.errorLog = [];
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
    if (behaviour && behaviour.delayMs > 0) await new Promise((r) => setTimeout(r, behaviour.delayMs));
    if (res.destroyed) return;

    let reply;
    const route = this.routes.get(`${req.method} ${url.pathname}`);
    if (route) {
      try {
        reply = route({ req, url, query: url.searchParams, body, headers: req.headers });
      } catch (error) {
        log.error(`${url.pathname} failed:`, error.message);
        reply = { status: 500, json: { error: 'internal error' } };
      }
    } else {
      reply = { status: 404, json: { error: 'not found' } };
    }
    if (behaviour) {
      if (behaviour.status != null) reply = { status: behaviour.status, json: { error: `status ${behaviour.status} on request` } };
      if (behaviour.body === 'empty') reply = { status: reply.status, text: '' };
      else if (behaviour.body === 'not-json') reply = { status: reply.status, text: '<html><body>Bad Gateway</body></html>' };
    }
    this.send(res, reply);
  }

  send(res, { status, json, text }) {
    const payload = json !== undefined ? JSON.stringify(json) : text;
    res.writeHead(status, {
      'Content-Type': json !== undefined ? 'application/json' : 'text/html',
      'Content-Length': Buffer.byteLength(payload),
    });
    res.end(payload);
  }

  withJwt(ctx, fn) {
    const userId = this.tokens.userIdOf(ctx.headers.jwt);
    if (userId == null) return { status: 401, json: { error: 'unauthorized' } };
    return fn(userId);
  }

  errorLogEntry(ctx) {
    if (ctx.headers.secret !== this.config.errorLogSecret) return { status: 403, json: { error: 'forbidden' } };
    const fields = parseFields(ctx.headers['content-type'], ctx.body);
    if (!fields || fields.userId === undefined || (fields.error === undefined && fields.type === undefined)) {
      return { status: 400, json: { error: 'bad request' } };
    }
    this.errorLog.push(fields);
    return { status: 200, json: { success: true } };
  }

  guestSignIn(ctx) {
    const fields = parseFields(ctx.headers['content-type'], ctx.body);
    if (!fields || !fields.playerId || !fields.deviceId) return { status: 200, json: { error: 'missing playerId or deviceId' } };
    let userId = this.playerIds.get(fields.playerId);
    if (userId === undefined) {
      userId = this.nextUserId++;
      this.playerIds.set(fields.playerId, userId);
    }
    const reply = fixtures.signInReply(userId, this.tokens.mint(userId));
    if (typeof fields.name === 'string' && fields.name !== '') reply.fullName = fields.name;
    return { status: 200, json: reply };
  }

  tournamentJoin(ctx) {
    const fields = parseFields(ctx.headers['content-type'], ctx.body);
    if (!fields) return { status: 400, json: { error: 'bad request' } };
    return { status: 200, json: fixtures.tournamentJoin(fields) };
  }
}

module.exports = { HttpApi, parseFields };
