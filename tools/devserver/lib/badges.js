'use strict';
// The badges of each player: the state getUserBages answers, and the badge levels reached that
// checkBagesLevelUp reports once (crediting their rewards then).
//
// Game server (header "jwt" of the player, body {"userId"}):
//   POST /api/getUserBages/: the player's twenty badge records {count, bage, level, nextLevel?,
//        nextLevelCount?, nextLevelReward?} (below level 5 with the next level's count and reward).
//   POST /api/checkBagesLevelUp/: the claim records queued for the player, once; their rewards
//        (and the overall level's) are credited to the account as they are answered. [] when none.
// Control:
//   POST /badges {userId, badges?, overall?, reached?}: "badges" sets records of the state
//        ({bage, level, count?, nextLevelCount?, nextLevelReward?}); "overall" the overall badges
//        level; "reached" queues claim records {bage, level, currentProgress?, reward?, nextLevel?}
//        and raises the state to them (the record "bagesLevelUp" raises the overall level).
//   GET  /badges?userId=: {"badges": [...], "overall", "queued": [...], "claimed": [...]}.

const { BADGE_IDS, badgesFor } = require('./accounts');
const log = require('./log');

const COLOURS = ['red', 'green', 'yellow'];

function badRequest(message) {
  return Object.assign(new Error(message), { status: 400 });
}

function checkRewards(list, what) {
  if (list === undefined) return [];
  if (!Array.isArray(list)) throw badRequest(`${what} must be a list`);
  const seen = new Set();
  for (const r of list) {
    if (!r || !COLOURS.includes(r.type) || !Number.isSafeInteger(r.chip) || r.chip < 0) throw badRequest(`${what}: each item needs a colour and a chip amount`);
    if (seen.has(r.type)) throw badRequest(`${what}: two items of ${r.type}`);
    seen.add(r.type);
  }
  return list.map((r) => ({ chip: r.chip, type: r.type }));
}

function checkLevel(level, max) {
  if (!Number.isSafeInteger(level) || level < 0 || level > max) throw badRequest(`level must be 0 to ${max}`);
  return level;
}

// The record of a badge at a level: its next level's count and reward below 5.
function record(bage, level, count, nextLevelCount, nextLevelReward) {
  const r = { count, bage, level };
  if (level < 5) {
    r.nextLevel = level + 1;
    r.nextLevelCount = nextLevelCount ?? 10 * (level + 1);
    r.nextLevelReward = nextLevelReward ?? [{ chip: 250 * (level + 1), type: 'red' }, { chip: level + 1, type: 'yellow' }];
  }
  return r;
}

class BadgeService {
  constructor({ accounts, tokens }) {
    this.accounts = accounts;
    this.tokens = tokens;
    this.reset();
    accounts.badgeSource = (userId) => this.userBadges(userId);
  }

  reset() {
    this.players = new Map();  // userId -> { badges: Map(bage -> record), queued: [], claimed: [] }
  }

  player(userId) {
    let p = this.players.get(userId);
    if (!p) {
      const account = this.accounts.get(userId);
      const seeded = badgesFor(account.userId, account.level);
      p = { badges: new Map(seeded.map((b) => [b.bage, b])), queued: [], claimed: [] };
      this.players.set(userId, p);
    }
    return p;
  }

  userBadges(userId) {
    return BADGE_IDS.map((id) => this.player(userId).badges.get(id));
  }

  // Answers the queued records once and credits them then.
  claims(userId) {
    const p = this.player(userId);
    const answer = p.queued;
    p.queued = [];
    const account = this.accounts.get(userId);
    for (const claim of answer) {
      for (const r of claim.reward || []) account[r.type] += r.chip;
      if (claim.bage === 'bagesLevelUp') account.bagesLevel = claim.level;
      p.claimed.push(claim);
    }
    if (answer.length) log.info(`badges: player ${userId} told of ${answer.length} badge levels`);
    return answer;
  }

  // The token names the player; a body naming another player is refused as the token's misuse.
  routes(withJwt) {
    const ownPlayer = (ctx, fn) => withJwt(ctx, (userId) => {
      let body = null;
      try { body = JSON.parse(String(ctx.body || '')); } catch { body = null; }
      if (!body || typeof body !== 'object' || body.userId !== userId) return { status: 401, json: { error: 'unauthorized' } };
      return { status: 200, json: fn(userId) };
    });
    return [
      ['POST /api/getUserBages/', (ctx) => ownPlayer(ctx, (userId) => this.userBadges(userId))],
      ['POST /api/checkBagesLevelUp/', (ctx) => ownPlayer(ctx, (userId) => this.claims(userId))],
    ];
  }

  // ---- control -------------------------------------------------------------------------------------

  set(body) {
    const userId = body.userId;
    if (!Number.isSafeInteger(userId) || userId <= 0) throw badRequest('"userId" must be a player id');
    const account = this.accounts.get(userId);
    const p = this.player(userId);
    // Checked whole before anything changes.
    const badges = (body.badges ?? []).map((b) => {
      if (!b || !BADGE_IDS.includes(b.bage)) throw badRequest(`unknown badge ${b && b.bage}`);
      const level = checkLevel(b.level, 5);
      const count = b.count ?? p.badges.get(b.bage).count;
      if (!Number.isSafeInteger(count) || count < 0) throw badRequest('count must be a whole number');
      return record(b.bage, level, count, b.nextLevelCount, b.nextLevelReward === undefined ? undefined : checkRewards(b.nextLevelReward, 'nextLevelReward'));
    });
    if (body.overall !== undefined && (!Number.isSafeInteger(body.overall) || body.overall < 0)) throw badRequest('overall must be a level');
    if (body.reached !== undefined && !Array.isArray(body.reached)) throw badRequest('reached must be a list');
    const reached = (body.reached ?? []).map((c) => {
      if (!c || (c.bage !== 'bagesLevelUp' && !BADGE_IDS.includes(c.bage))) throw badRequest(`unknown badge ${c && c.bage}`);
      const overall = c.bage === 'bagesLevelUp';
      const claim = { bage: c.bage, level: checkLevel(c.level, overall ? 1000 : 5), reward: checkRewards(c.reward, 'reward') };
      if (!overall) {
        const current = p.badges.get(c.bage);
        claim.currentProgress = c.currentProgress ?? current.count;
        if (claim.level < 5) {
          const next = c.nextLevel ?? {};
          claim.nextLevel = { count: next.count ?? 10 * (claim.level + 1), reward: checkRewards(next.reward ?? [{ chip: 250 * (claim.level + 1), type: 'red' }], 'nextLevel.reward') };
        }
      }
      return claim;
    });
    for (const b of badges) p.badges.set(b.bage, b);
    if (body.overall !== undefined) account.bagesLevel = body.overall;
    for (const claim of reached) {
      if (claim.bage !== 'bagesLevelUp') {
        p.badges.set(claim.bage, record(claim.bage, claim.level, claim.currentProgress, claim.nextLevel && claim.nextLevel.count,
          claim.nextLevel && claim.nextLevel.reward.map((r) => ({ chip: r.chip, type: r.type }))));
      }
      p.queued.push(claim);
    }
    return this.state(userId);
  }

  state(userId) {
    const p = this.player(userId);
    return { badges: this.userBadges(userId), overall: this.accounts.get(userId).bagesLevel, queued: p.queued, claimed: p.claimed };
  }
}

module.exports = { BadgeService };
