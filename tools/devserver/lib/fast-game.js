'use strict';
// The fast room is paid with a rewarded video: a watched video gives the player one fast game, and
// the next video may be watched only after the time between videos. Per player the server keeps
// whether he holds a fast game and when his next video may be watched:
//   POST /api/fast_game_data/ (form "userId")  -> {"game": {"allowed", "willBeAvailableIn" (ms)},
//                                                  "video": {"allowed"}}
//   PUT /api/fast_game_video_viewed/ ({"userId": N}) -> {"status": true} when a video could be
//        watched now: he holds a fast game, and the next video waits the time between videos;
//        {"status": false} when it is too early.
// A search for a fast table uses the held game up (lib/tables.js); a search without one is still
// seated (the client never searches without it) and logged.

const log = require('./log');
const { parseFields } = require('./http-api');

// The time between two fast-game videos (the game configuration's "fastGameTime").
const VIDEO_INTERVAL_MS = 3 * 60 * 60 * 1000;

class FastGameService {
  constructor({ now = () => Date.now() } = {}) {
    this.now = now;
    this.reset();
  }

  reset() {
    this.players = new Map();  // userId -> { holdsGame, nextVideoAt, videosViewed }
    this.intervalMs = VIDEO_INTERVAL_MS;
  }

  player(userId) {
    if (!this.players.has(userId)) this.players.set(userId, { holdsGame: false, nextVideoAt: 0, videosViewed: 0 });
    return this.players.get(userId);
  }

  // The fast-game data of the player: he may watch a video when it is time and he holds no game.
  data(userId) {
    const p = this.player(userId);
    const waitMs = Math.max(0, p.nextVideoAt - this.now());
    return {
      game: { allowed: p.holdsGame, willBeAvailableIn: waitMs },
      video: { allowed: !p.holdsGame && waitMs === 0 },
    };
  }

  videoViewed(userId) {
    const p = this.player(userId);
    if (p.nextVideoAt > this.now()) {
      log.warn(`user ${userId} reported a fast-game video before the next one was due`);
      return { status: false };
    }
    p.holdsGame = true;
    p.videosViewed += 1;
    p.nextVideoAt = this.now() + this.intervalMs;
    return { status: true };
  }

  // A search for a fast table.
  seated(userId) {
    const p = this.player(userId);
    if (!p.holdsGame) log.warn(`user ${userId} searched for a fast table without a watched video`);
    p.holdsGame = false;
  }

  routes() {
    const withUser = (ctx, fn) => {
      const fields = parseFields(ctx.headers['content-type'], ctx.body) || {};
      const userId = Number(fields.userId);
      if (fields.userId === undefined || fields.userId === '' || !Number.isSafeInteger(userId) || userId <= 0) {
        return { status: 400, json: { error: 'missing userId' } };
      }
      return { status: 200, json: fn(userId) };
    };
    return [
      ['POST /api/fast_game_data/', (ctx) => withUser(ctx, (userId) => this.data(userId))],
      ['PUT /api/fast_game_video_viewed/', (ctx) => withUser(ctx, (userId) => this.videoViewed(userId))],
    ];
  }

  // The control command: { userId?, holdsGame?, nextVideoInMs?, intervalMs? }.
  set({ userId, holdsGame, nextVideoInMs, intervalMs }) {
    const fail = (text) => { throw Object.assign(new Error(text), { status: 400 }); };
    if (intervalMs !== undefined) {
      if (!Number.isSafeInteger(intervalMs) || intervalMs < 0) fail('"intervalMs" must be an integer >= 0');
      this.intervalMs = intervalMs;
    }
    if (userId === undefined) return {};
    if (!Number.isSafeInteger(userId)) fail('"userId" must be an integer');
    if (holdsGame !== undefined && typeof holdsGame !== 'boolean') fail('"holdsGame" must be a boolean');
    if (nextVideoInMs !== undefined && (!Number.isSafeInteger(nextVideoInMs) || nextVideoInMs < 0)) fail('"nextVideoInMs" must be an integer >= 0');
    const p = this.player(userId);
    if (holdsGame !== undefined) p.holdsGame = holdsGame;
    if (nextVideoInMs !== undefined) p.nextVideoAt = this.now() + nextVideoInMs;
    return this.state(userId);
  }

  state(userId) {
    const p = this.player(userId);
    return { holdsGame: p.holdsGame, nextVideoInMs: Math.max(0, p.nextVideoAt - this.now()), videosViewed: p.videosViewed, intervalMs: this.intervalMs };
  }
}

module.exports = { FastGameService, VIDEO_INTERVAL_MS };
