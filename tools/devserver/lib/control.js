'use strict';
// The control interface for tests: plain HTTP on a loopback port, one path per command, JSON in and
// out. POST bodies are JSON objects; every reply is {"ok": true, ...} or {"ok": false, "error": ...}.

const http = require('http');
const { gameCommands } = require('./game-control');
const { tournamentCommands } = require('./tournaments');

class ControlServer {
  constructor({ app, config }) {
    this.app = app;
    this.config = config;
    const hub = () => app.sockets;
    this.commands = new Map([
      ['GET /status', () => app.status()],
      ['POST /mint', (b) => ({ token: app.tokens.mint(requireUserId(b), { expiresInSeconds: optionalInt(b.expiresInSeconds) }) })],
      ['POST /emit', (b) => ({ sent: hub().emit(requireString(b, 'event'), b.data, optionalInt(b.userId)) })],
      ['POST /push', (b) => pushEvent(hub(), b)],
      ['POST /publish', (b) => { hub().publish(requireString(b, 'channel'), b.data); return {}; }],
      ['POST /pings', (b) => { hub().setPings(b); return { settings: hub().settings }; }],
      ['POST /raw', (b) => ({ sent: hub().sendRaw(requireString(b, 'text', true), optionalInt(b.userId)) })],
      ['POST /drop', (b) => ({ dropped: hub().dropAll({ code: optionalInt(b.code), terminate: b.terminate === true }) })],
      ['POST /stop-listening', async () => { await app.stopListening(); return {}; }],
      ['POST /start-listening', async () => { await app.startListening(); return {}; }],
      ['POST /http', (b) => { app.http.setBehaviour(requireString(b, 'path'), httpBehaviour(b)); return {}; }],
      ['POST /festivals', (b) => { app.http.festivals = requireArray(b, 'events'); return {}; }],
      ['POST /welcome', (b) => { setWelcomeGame(hub(), b); return {}; }],
      ...gameCommands(app),
      ...tournamentCommands(app),
      ['POST /behaviour', (b) => { setHubBehaviour(hub(), b); return { settings: hub().settings }; }],
      ['GET /received', (_b, q) => ({ connections: hub().received(queryInt(q, 'userId')) })],
      ['GET /requests', () => ({ requests: app.http.requests })],
      ['GET /error-log', () => ({ entries: app.http.errorLog })],
      ['POST /reset', (b) => { app.reset({ accounts: b.accounts === true }); return {}; }],
      ['GET /friends', () => ({ tables: app.friends.state() })],
      ['POST /standin', (b) => { app.http.social.setAnswer(requireString(b, 'network'), requireString(b, 'answer')); return {}; }],
      ['POST /standin-store', (b) => ({ store: app.store.set(b) })],
      ['POST /standin-store/complete', (b) => app.store.complete(b)],
      ['GET /store/ledger', () => app.store.ledgerState()],
      ['POST /videos', (b) => ({ videos: app.videos.set(b) })],
      ['GET /videos', (_b, q) => ({ videos: app.videos.state(queryInt(q, 'userId')) })],
      ['POST /gift-cards', (b) => app.giftCards.set(b)],
      ['GET /gift-cards', () => app.giftCards.state()],
      ['POST /standin-ads', (b) => app.ads.set(b)],
      ['GET /standin-ads', () => app.ads.state()],
      ['POST /wheel', (b) => app.wheel.set(b)],
      ['POST /level-up', (b) => app.http.setLevelUp(requireUserId(b), b.levels)],
      ['POST /grant', (b) => {
        const userId = requireUserId(b);
        const result = app.http.grant(userId, b.notifications);
        hub().publish(`user_${userId}_client`, { event: 36 });
        return result;
      }],
      ['GET /wheel', () => app.wheel.ledgerState()],
      ['POST /badges', (b) => app.badges.set(b)],
      ['GET /badges', (_b, q) => app.badges.state(queryInt(q, 'userId'))],
      ['POST /game-config', (b) => { app.http.setConfigPatch(b.patch === undefined ? null : b.patch); return { config: app.http.gameConfig() }; }],
      ['POST /room-search', (b) => { hub().setRoomSearch(b); return { roomSearch: hub().roomSearch }; }],
      ['GET /searches', () => ({ searches: hub().searches, stopWaitings: hub().stopWaitings })],
      ['POST /account', (b) => ({ account: publicAccount(app.accounts.update(requireUserId(b), requireObject(b, 'fields'))) })],
      ['GET /account', (_b, q) => ({ account: publicAccount(app.accounts.get(queryInt(q, 'userId'))) })],
      ['GET /accounts', () => ({ accounts: [...app.accounts.byId.values()].map(publicAccount) })],
    ]);
    this.server = http.createServer((req, res) => this.handle(req, res));
  }

  async handle(req, res) {
    const url = new URL(req.url, 'http://127.0.0.1');
    const command = this.commands.get(`${req.method} ${url.pathname}`);
    try {
      if (!command) throw new ControlError(404, `unknown command ${req.method} ${url.pathname}`);
      const body = req.method === 'POST' ? await readJson(req, this.config.maxBodyBytes) : {};
      const result = await command(body, url.searchParams);
      reply(res, 200, { ok: true, ...result });
    } catch (error) {
      reply(res, error.status || 400, { ok: false, error: error.message });
    }
  }

  listen(port, host) {
    return new Promise((resolve, reject) => {
      this.server.once('error', reject);
      this.server.listen(port, host, () => resolve(this.server.address().port));
    });
  }
}

class ControlError extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}

function reply(res, status, value) {
  const text = JSON.stringify(value);
  res.writeHead(status, { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(text) });
  res.end(text);
}

function readJson(req, limit) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    let size = 0;
    req.on('data', (c) => {
      size += c.length;
      if (size > limit) reject(new ControlError(413, 'body too large'));
      else chunks.push(c);
    });
    req.on('end', () => {
      const text = Buffer.concat(chunks).toString('utf8');
      if (text.trim() === '') return resolve({});
      try {
        const value = JSON.parse(text);
        if (value === null || typeof value !== 'object' || Array.isArray(value)) throw new Error('not an object');
        resolve(value);
      } catch {
        reject(new ControlError(400, 'the body must be a JSON object'));
      }
    });
    req.on('error', reject);
  });
}

function requireString(body, key, allowEmpty = false) {
  const value = body[key];
  if (typeof value !== 'string' || (!allowEmpty && value === '')) throw new ControlError(400, `"${key}" must be a text`);
  return value;
}

function requireUserId(body) {
  const id = optionalInt(body.userId);
  if (id === undefined) throw new ControlError(400, '"userId" must be an integer');
  return id;
}

function optionalInt(value) {
  if (value === undefined || value === null) return undefined;
  if (!Number.isSafeInteger(value)) throw new ControlError(400, `${JSON.stringify(value)} is not an integer`);
  return value;
}

function queryInt(query, key) {
  if (!query.has(key)) return undefined;
  const value = Number(query.get(key));
  if (!Number.isSafeInteger(value)) throw new ControlError(400, `"${key}" must be an integer`);
  return value;
}

// An event on the user's client channel (a publication), or as the plain socket event "data".
function pushEvent(hub, body) {
  const userId = requireUserId(body);
  if (body.payload === null || typeof body.payload !== 'object') throw new ControlError(400, '"payload" must be an object');
  if (body.via === 'emit') return { sent: hub.emit('data', body.payload, userId) };
  hub.publish(`user_${userId}_client`, body.payload);
  return {};
}

function requireObject(body, key) {
  const value = body[key];
  if (value === null || typeof value !== 'object' || Array.isArray(value)) throw new ControlError(400, `"${key}" must be an object`);
  return value;
}

function requireArray(body, key) {
  const value = body[key];
  if (!Array.isArray(value)) throw new ControlError(400, `"${key}" must be a list`);
  return value;
}

// An account as the control interface shows it: the identity token is never handed out.
function publicAccount(account) {
  if (!account) throw new ControlError(404, 'no such account');
  const { identityToken, registered, ...rest } = account;
  const shownRegistration = registered ? { email: registered.email, phone: registered.phone } : null;
  return { ...rest, registered: shownRegistration, hasIdentityToken: typeof identityToken === 'string' };
}

function httpBehaviour(body) {
  if (body.reset === true) return null;
  const behaviour = {};
  if (body.stall !== undefined) {
    if (typeof body.stall !== 'boolean') throw new ControlError(400, '"stall" must be a boolean');
    behaviour.stall = body.stall;
  }
  if (body.delayMs !== undefined) behaviour.delayMs = optionalInt(body.delayMs);
  if (body.status !== undefined) behaviour.status = optionalInt(body.status);
  if (body.body !== undefined) {
    if (!['normal', 'empty', 'not-json', 'json'].includes(body.body)) throw new ControlError(400, '"body" must be normal, empty, not-json or json');
    if (body.body === 'json' && body.json === undefined) throw new ControlError(400, '"body": "json" needs a "json" value');
    behaviour.body = body.body;
    behaviour.json = body.json;
  }
  if (body.json !== undefined) behaviour.json = body.json;
  if (body.text !== undefined) {
    if (typeof body.text !== 'string') throw new ControlError(400, '"text" must be a text');
    behaviour.text = body.text;
  }
  return behaviour;
}

function setWelcomeGame(hub, body) {
  const userId = requireUserId(body);
  if (body.data === undefined || body.data === null) hub.welcomeGames.delete(userId);
  else hub.welcomeGames.set(userId, body.data);
}

function setHubBehaviour(hub, body) {
  for (const key of ['sendListen', 'answerWelcome']) {
    if (body[key] !== undefined) {
      if (typeof body[key] !== 'boolean') throw new ControlError(400, `"${key}" must be a boolean`);
      hub.settings[key] = body[key];
    }
  }
}

module.exports = { ControlServer };
