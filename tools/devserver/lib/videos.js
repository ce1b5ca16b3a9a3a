'use strict';
// Rewarded videos for chips, and the stand-in ad networks that play them on the desktop.
//
// The server's side (per player and colour, "red" or "gold", the next moment a video is allowed):
//   POST /api/try_view_video//?user_id=N        -> {"status": true, "ms": 0} or {"status": false, "ms": left}
//   POST /api/try_view_video_gold//?user_id=N   (the same for gold)
//   POST /api/video_viewed//?userId=N  (form "userId")          -> {"red": new balance}
//   POST /api/video_viewed_gold//?user_id=N ({"userId": "N"})  -> {"red", "gold": new balances}
// A watched video is credited with the game configuration's payout ("freeChips" of type "watch" or
// "watch_gold") only while a video of its colour is allowed; then the next one waits the colour's
// interval. Otherwise the answer is {"error": ...} and nothing is credited. A "jwt" header, when one
// is sent, must be the named player's.
//
// The stand-in ad provider, under each network's name ("admob", "unityAdds", "chartboost", "yandex"):
//   POST /standin/ads/load {network, kind?}  -> {"fill": bool}
//   POST /standin/ads/show {network, kind?}  -> {"outcome": "play" | "fail" | "silent"}
// kind: "red", "gold" or "fast" when the network's request names one; the desktop's stand-ins send
// none (an SDK's request does not say what the reward is for), which answers as the kind "any".
// "play": the network plays its video and the player watches it or closes it; "fail": the show fails;
// "silent": the network never reports how the show ended.
//
// Control: POST /videos {userId?, colour?, nextInMs?, intervalMs? ({red, gold})}, GET /videos?userId=;
// POST /standin-ads {network, kind?, fill?, show?}, GET /standin-ads (the loads and shows in order, by
// network).

const log = require('./log');
const { parseFields } = require('./http-api');

const COLOURS = ['red', 'gold'];
const NETWORKS = ['admob', 'unityAdds', 'chartboost', 'yandex'];
const KINDS = ['red', 'gold', 'fast'];
const OUTCOMES = ['play', 'fail', 'silent'];
// The time between two videos of a colour, unless the control sets another.
const INTERVAL_MS = { red: 30 * 60 * 1000, gold: 45 * 60 * 1000 };

const fail = (text) => { throw Object.assign(new Error(text), { status: 400 }); };

class VideoService {
  constructor({ accounts, tokens, payouts, now = () => Date.now() }) {
    this.accounts = accounts;
    this.tokens = tokens;
    this.payouts = payouts;  // () => {red, gold}: the configuration's amounts
    this.now = now;
    this.reset();
  }

  reset() {
    this.players = new Map();  // userId -> {red: nextAt, gold: nextAt, credited: {red, gold}}
    this.intervalMs = { ...INTERVAL_MS };
  }

  player(userId) {
    if (!this.players.has(userId)) this.players.set(userId, { next: { red: 0, gold: 0 }, credited: { red: 0, gold: 0 } });
    return this.players.get(userId);
  }

  waitMs(userId, colour) { return Math.max(0, Math.round(this.player(userId).next[colour] - this.now())); }

  tryView(userId, colour) {
    const ms = this.waitMs(userId, colour);
    return ms === 0 ? { status: true, ms: 0 } : { status: false, ms };
  }

  viewed(userId, colour) {
    if (this.waitMs(userId, colour) > 0) {
      log.warn(`user ${userId} reported a ${colour} video before one was allowed`);
      return { error: 'no video allowed now' };
    }
    const p = this.player(userId);
    const account = this.accounts.get(userId);
    const amount = this.payouts()[colour] || 0;
    if (colour === 'red') account.red += amount;
    else account.yellow += amount;
    p.credited[colour] += 1;
    p.next[colour] = this.now() + this.intervalMs[colour];
    return colour === 'red' ? { red: account.red } : { red: account.red, gold: account.yellow };
  }

  // The player the request names (its "userId" field, else the query key), checked against a jwt sent.
  named(ctx, queryKey) {
    const fields = parseFields(ctx.headers['content-type'], ctx.body) || {};
    const raw = fields.userId ?? ctx.query.get(queryKey);
    const userId = Number(raw);
    if (raw === undefined || raw === null || raw === '' || !Number.isSafeInteger(userId) || userId <= 0) {
      return { error: { status: 400, json: { error: 'missing userId' } } };
    }
    if (ctx.headers.jwt !== undefined && this.tokens.userIdOf(ctx.headers.jwt) !== userId) {
      return { error: { status: 401, json: { error: 'the token is not the player\'s' } } };
    }
    return { userId };
  }

  routes() {
    const route = (queryKey, fn) => (ctx) => {
      const { userId, error } = this.named(ctx, queryKey);
      return error || { status: 200, json: fn(userId) };
    };
    return [
      ['POST /api/try_view_video//', route('user_id', (id) => this.tryView(id, 'red'))],
      ['POST /api/try_view_video_gold//', route('user_id', (id) => this.tryView(id, 'gold'))],
      ['POST /api/video_viewed//', route('userId', (id) => this.viewed(id, 'red'))],
      ['POST /api/video_viewed_gold//', route('user_id', (id) => this.viewed(id, 'gold'))],
    ];
  }

  set({ userId, colour, nextInMs, intervalMs }) {
    if (intervalMs !== undefined) {
      if (intervalMs === null || typeof intervalMs !== 'object') fail('"intervalMs" must be an object {red?, gold?}');
      for (const [c, ms] of Object.entries(intervalMs)) {
        if (!COLOURS.includes(c)) fail(`unknown colour "${c}"`);
        if (!Number.isSafeInteger(ms) || ms < 0) fail('an interval must be an integer >= 0');
      }
      Object.assign(this.intervalMs, intervalMs);
    }
    if (userId === undefined) return { intervalMs: this.intervalMs };
    if (!Number.isSafeInteger(userId)) fail('"userId" must be an integer');
    if (nextInMs !== undefined) {
      if (!COLOURS.includes(colour)) fail('"colour" must be "red" or "gold"');
      if (!Number.isSafeInteger(nextInMs) || nextInMs < 0) fail('"nextInMs" must be an integer >= 0');
      this.player(userId).next[colour] = this.now() + nextInMs;
    }
    return this.state(userId);
  }

  state(userId) {
    const p = this.player(userId);
    return {
      nextInMs: { red: this.waitMs(userId, 'red'), gold: this.waitMs(userId, 'gold') },
      credited: { ...p.credited },
      intervalMs: { ...this.intervalMs },
    };
  }
}

class StandInAds {
  constructor() { this.reset(); }

  reset() {
    this.settings = {};  // network -> kind -> {fill, show}
    for (const n of NETWORKS) {
      this.settings[n] = {};
      for (const k of [...KINDS, 'any']) this.settings[n][k] = { fill: true, show: 'play' };
    }
    this.log = Object.fromEntries(NETWORKS.map((n) => [n, []]));
  }

  static checked(b) {
    const body = b !== null && typeof b === 'object' ? b : {};
    if (!NETWORKS.includes(body.network)) fail(`"network" must be one of ${NETWORKS.join(', ')}`);
    if (body.kind !== undefined && !KINDS.includes(body.kind)) fail(`"kind" must be one of ${KINDS.join(', ')}`);
    return { ...body, kind: body.kind === undefined ? 'any' : body.kind };
  }

  load(b) {
    const { network, kind } = StandInAds.checked(b);
    const fill = this.settings[network][kind].fill;
    this.log[network].push({ op: 'load', kind, fill });
    return { fill };
  }

  show(b) {
    const { network, kind } = StandInAds.checked(b);
    const outcome = this.settings[network][kind].show;
    this.log[network].push({ op: 'show', kind, outcome });
    return { outcome };
  }

  // {network, kind?, fill?, show?}: without a kind, every kind of the network ("any" too).
  set(b) {
    const { network, fill, show } = StandInAds.checked(b);
    const kind = b.kind;
    if (fill !== undefined && typeof fill !== 'boolean') fail('"fill" must be a boolean');
    if (show !== undefined && !OUTCOMES.includes(show)) fail(`"show" must be one of ${OUTCOMES.join(', ')}`);
    for (const k of kind === undefined ? [...KINDS, 'any'] : [kind]) {
      if (fill !== undefined) this.settings[network][k].fill = fill;
      if (show !== undefined) this.settings[network][k].show = show;
    }
    return this.state();
  }

  state() { return { settings: this.settings, log: this.log }; }

  routes() {
    const jsonBody = (ctx) => {
      try {
        return JSON.parse(ctx.body);
      } catch {
        fail('the body is not JSON');
      }
      return null;
    };
    const answer = (fn) => (ctx) => {
      try {
        return { status: 200, json: fn(jsonBody(ctx)) };
      } catch (error) {
        return { status: error.status || 500, json: { error: error.message } };
      }
    };
    return [
      ['POST /standin/ads/load', answer((b) => this.load(b))],
      ['POST /standin/ads/show', answer((b) => this.show(b))],
    ];
  }
}

module.exports = { VideoService, StandInAds, NETWORKS, KINDS, INTERVAL_MS };
