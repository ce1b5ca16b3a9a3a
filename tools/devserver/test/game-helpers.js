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

const PLAYER = 101;
const PARTNER = 103;

// A room of type `type` with the player PLAYER at `setup.seat` (0 unless given) and bots 201..,
// or four bots with `allBots`. Events go to `sent`: { to: 'room' | userId, payload }.
// `partner`: the player's partner is a second player, PARTNER. Events carry the clock's time `t`;
// `log` collects what the room logged.
function makeRoom({ type = 'test', setup = {}, allBots = false, partner = false, timeScale = 1, turnTimeoutMs = 15000, seed = 7 } = {}) {
  const timers = new ManualTimers();
  const sent = [];
  const logged = [];
  const log = Object.fromEntries(['info', 'warn', 'error'].map((level) => [level, (text) => logged.push({ level, text })]));
  const parsed = readSetup(setup);
  const seat = parsed.seat ?? 0;
  const seats = [0, 1, 2, 3].map((s) => {
    if (!allBots && s === seat) return { userId: PLAYER, bot: false, info: { userId: PLAYER, isBot: false } };
    if (!allBots && partner && s === (seat + 2) % 4) return { userId: PARTNER, bot: false, info: { userId: PARTNER, isBot: false } };
    return { userId: 201 + s, bot: true, info: { userId: 201 + s, isBot: true } };
  });
  const settled = [];
  const room = new Room({
    id: 'test-1', type: roomType(type), seats, setup: parsed, timers, log,
    settings: { timeScale, turnTimeoutMs },
    dealRandom: new Random(seed), thinkRandom: new Random(seed + 1),
    out: {
      toUser: (to, payload) => sent.push({ t: timers.now(), to, payload }),
      toRoom: (payload) => sent.push({ t: timers.now(), to: 'room', payload }),
    },
    settle: (userId, result) => { settled.push({ userId, ...result }); return { gainedPoints: 1 }; },
  });
  const move = (extra) => ({ roomId: room.id, state: room.state, ...extra });
  const lastValidCards = () => sent.filter((e) => e.to === PLAYER && e.payload.event === 5).at(-1).payload.cards;
  // When the room waits for the player, he acts at once: `bid()` gives his "bazarInfo" (a pass
  // unless given), `card(valid)` his card (the first valid one unless given).
  const playerActs = ({ bid = () => ({ Pass: true }), card = (valid) => valid[0] } = {}) => {
    const seat = room.seats.find((s) => s.userId === PLAYER && !s.bot);
    if (!seat || !room.actors().includes(seat.seat)) return false;
    const before = room.state;
    if (room.phase === 'bazar') {
      room.onClientMove(PLAYER, move({ bazarInfo: bid(room), event: 12 }));
    } else {
      // As the client does: a card only once the server has named the playable ones for this turn.
      const named = sent.findLastIndex((e) => e.to === PLAYER && e.payload.event === 5);
      const played = sent.findLastIndex((e) => e.to === 'room' && e.payload.event === 7);
      if (named < played) return false;
      room.onClientMove(PLAYER, move({ card: card(lastValidCards(), room), event: 8 }));
    }
    return room.state !== before;
  };
  return {
    room, timers, sent, settled, logged,
    events: (code) => sent.filter((e) => e.payload.event === code),
    last: (code) => sent.filter((e) => e.payload.event === code).at(-1),
    // The player's messages, with the room id and the current state.
    card: (card) => room.onClientMove(PLAYER, move({ card, event: 8 })),
    bid: (bazarInfo) => room.onClientMove(PLAYER, move({ bazarInfo, event: 12 })),
    announce: (cancel) => room.onClientMove(PLAYER, move({ cancel, event: 17 })),
    lastValidCards,
    playerActs,
    // Runs the room's timers, the player acting whenever it is his turn, until `done()` holds.
    run(done, choices) {
      const settled = timers.runUntil(() => {
        while (playerActs(choices));
        return done();
      });
      if (!settled) throw new Error(`the room stopped in phase ${room.phase} before the end`);
    },
  };
}

module.exports = { ManualTimers, makeRoom, PLAYER, PARTNER };
