'use strict';
// Helpers for the game's tests: a manual clock for the rooms' timers, and a room whose events are
// collected instead of sent.

const { Room } = require('../lib/game/room');
const { Random } = require('../lib/game/random');
const { roomType } = require('../lib/game/room-types');
const { readSetup } = require('../lib/game/setup');

// Timers that run only when the test advances the clock, in due order (equal times: in the order
// they were set).
class ManualTimers {
  constructor() {
    this.time = 0;
    this.queue = [];
    this.sequence = 0;
  }

  after(ms, fn) {
    const timer = { due: this.time + ms, seq: this.sequence++, fn, cancelled: false };
    this.queue.push(timer);
    return timer;
  }

  cancel(timer) {
    if (timer) timer.cancelled = true;
  }

  now() {
    return this.time;
  }

  nextDue() {
    this.queue = this.queue.filter((t) => !t.cancelled);
    this.queue.sort((a, b) => a.due - b.due || a.seq - b.seq);
    return this.queue[0];
  }

  // Runs every timer due within `ms` from now.
  advance(ms) {
    const end = this.time + ms;
    for (let t = this.nextDue(); t && t.due <= end; t = this.nextDue()) {
      this.queue.shift();
      this.time = t.due;
      t.fn();
    }
    this.time = end;
  }

  // Runs timers until `done()` holds or none is left; fails after `limit` timers.
  runUntil(done, limit = 100000) {
    for (let n = 0; !done(); n++) {
      const t = this.nextDue();
      if (!t) return false;
      if (n >= limit) throw new Error('the timers never settled');
      this.queue.shift();
      this.time = t.due;
      t.fn();
    }
    return true;
  }
}

const silentLog = { info() {}, warn() {}, error() {} };
const PLAYER = 101;

// A room of type `type` with the player PLAYER at `setup.seat` (0 unless given) and bots 201..,
// or four bots with `allBots`. Events go to `sent`: { to: 'room' | userId, payload }.
function makeRoom({ type = 'test', setup = {}, allBots = false, timeScale = 1, turnTimeoutMs = 15000, seed = 7 } = {}) {
  const timers = new ManualTimers();
  const sent = [];
  const parsed = readSetup(setup);
  const seat = parsed.seat ?? 0;
  const seats = [0, 1, 2, 3].map((s) => (
    s === seat && !allBots
      ? { userId: PLAYER, bot: false, info: { userId: PLAYER, isBot: false } }
      : { userId: 201 + s, bot: true, info: { userId: 201 + s, isBot: true } }));
  const settled = [];
  const room = new Room({
    id: 'test-1', type: roomType(type), seats, setup: parsed, timers, log: silentLog,
    settings: { timeScale, turnTimeoutMs },
    dealRandom: new Random(seed), thinkRandom: new Random(seed + 1),
    out: { toUser: (to, payload) => sent.push({ to, payload }), toRoom: (payload) => sent.push({ to: 'room', payload }) },
    settle: (userId, result) => { settled.push({ userId, ...result }); return { gainedPoints: 1 }; },
  });
  const move = (extra) => ({ roomId: room.id, state: room.state, ...extra });
  return {
    room, timers, sent, settled,
    events: (code) => sent.filter((e) => e.payload.event === code),
    last: (code) => sent.filter((e) => e.payload.event === code).at(-1),
    // The player's messages, with the room id and the current state.
    card: (card) => room.onClientMove(PLAYER, move({ card, event: 8 })),
    bid: (bazarInfo) => room.onClientMove(PLAYER, move({ bazarInfo, event: 12 })),
    announce: (cancel) => room.onClientMove(PLAYER, move({ cancel, event: 17 })),
  };
}

module.exports = { ManualTimers, makeRoom, PLAYER, silentLog };
