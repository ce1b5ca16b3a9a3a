'use strict';
// A small seeded random source (mulberry32), so a seed given by a test replays the same deals,
// seats and bot thinking times.

class Random {
  constructor(seed) {
    this.state = seed >>> 0;
  }

  // A float in [0, 1).
  next() {
    this.state = (this.state + 0x6d2b79f5) >>> 0;
    let t = this.state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  }

  // An integer in [0, n).
  int(n) {
    return Math.floor(this.next() * n);
  }

  // A number in [low, high].
  between(low, high) {
    return low + this.next() * (high - low);
  }

  // A new array with the items in random order.
  shuffled(items) {
    const out = [...items];
    for (let i = out.length - 1; i > 0; i--) {
      const j = this.int(i + 1);
      [out[i], out[j]] = [out[j], out[i]];
    }
    return out;
  }
}

module.exports = { Random };
