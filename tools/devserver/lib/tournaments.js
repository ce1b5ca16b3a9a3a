'use strict';
// Tournaments: five seeded tournaments (two running, one upcoming, one ended, one from level 30 for
// paying players), thousands of seeded members with their game scores, the HTTPS routes of the
// client's tournament requests (form or JSON bodies), the tournament tables of the search for a
// table, their points at the game's end, and event 57 to every player when a tournament starts, ends
// or changes. The rules, the codes and the points are in TOURNAMENTS.md.
//
// Time is the tournaments' own clock: the real one shifted by the control interface, so a test can
// move a tournament's start or end past without waiting.

const log = require('./log');
const { Random } = require('./game/random');
const png = require('./png');
const { parseFields } = require('./http-api');

const DAY = 24 * 60 * 60 * 1000;
const HOUR = 60 * 60 * 1000;
const SEEDED_PLAYERS = 5000;
const FIRST_SEEDED_ID = 700001;
const TOP_DEFAULT_LIMIT = 100;
const LEADERBOARD_ROWS = 50;
const LEAVE_POINTS = -5;
const PURCHASE_WINDOW_MS = 30 * DAY;
const REFUSAL = Object.freeze({ LEVEL: 2, NOT_RUNNING: 3, UNKNOWN: 4, PAYING_ONLY: 6 });
// The search for a tournament table refused: not joined, not running, or no games left.
const TOURNAMENT_SEARCH_REFUSED = 7;
const LIST_EVENT = 57;

const POINTS = Object.freeze({
  opponentLeave: 5, capot: 20, win: 10, repiko: 15, bigRoom: 20, professionalRoom: 40,
  contraWon: 10, sniperPoint: 5, recontraWon: 20, ATrump: 5, roundWin: 2, opponentLoose: 3,
});

// Rewards by place: 1 to 100, grouped in runs of equal texts.
function rewardTexts() {
  const rewards = ['500000 + 1 month vip', '250000 + 1 month vip', '100000 + 1 week vip'];
  for (let p = 4; p <= 10; p++) rewards.push('50000');
  while (rewards.length < 100) rewards.push('5000');
  return rewards;
}

const SYLLABLES = ['ar', 'an', 'ka', 'mi', 'ro', 'ta', 've', 'li', 'na', 'so', 'gor', 'ash', 'hay', 'sev', 'tig', 'lev'];

function seededName(random) {
  let name = '';
  const parts = 2 + random.int(2);
  for (let i = 0; i < parts; i++) name += SYLLABLES[random.int(SYLLABLES.length)];
  name = name[0].toUpperCase() + name.slice(1);
  return random.int(3) === 0 ? `${name}_${10 + random.int(90)}` : name;
}

class TournamentService {
  // publishToAll(payload): the payload on every connected player's client channel.
  constructor({ accounts, publishToAll = () => {}, now = () => Date.now(), watchIntervalMs = 1000 }) {
    this.accounts = accounts;
    this.publishToAll = publishToAll;
    this.realNow = now;
    this.watchIntervalMs = watchIntervalMs;
    this.reset();
    this.watch = watchIntervalMs > 0 ? setInterval(() => this.checkPhases(), watchIntervalMs) : null;
    if (this.watch && this.watch.unref) this.watch.unref();
  }

  stop() {
    if (this.watch) clearInterval(this.watch);
    this.watch = null;
  }

  reset() {
    this.offsetMs = 0;
    this.origin = this.realNow();
    this.tournaments = new Map();  // id -> tournament
    this.members = new Map();      // id -> Map(userId -> { userId, name, scores: [] })
    this.standingsCache = new Map();
    this.notifications = 0;
    for (const t of this.seed(this.origin)) this.tournaments.set(t._id, t);
    this.seedMembers();
    this.phases = new Map([...this.tournaments.values()].map((t) => [t._id, this.phaseOf(t)]));
  }

  now() {
    return this.realNow() + this.offsetMs;
  }

  shift(ms) {
    this.offsetMs += ms;
    this.checkPhases();
    return this.now();
  }

  seed(t0) {
    const base = (id, fields) => ({
      _id: id, gameCount: 30, minLevel: 5, rewards: rewardTexts(), rewardsData: [], isFinished: false, onlyWeb: false,
      type: 'weekly', createDate: t0 - 10 * DAY, tournamentFund: { vip: true, red: 2000000 }, image: '',
      rooms: ['micro'], payingOnly: false,
      rewardInfo: ['Մրցանակային ֆոնդ', 'Призовой фонд', 'Prize fund'],
      info: ['Խաղացեք բոլոր խաղերը', 'Сыграйте все игры', 'Play all the games'],
      ...fields,
    });
    return [
      base('spring-cup', {
        startDate: t0 - 2 * DAY, endDate: t0 + 5 * DAY, image: 'tournament-images/spring/cup.png',
        name: ['Գարնանային գավաթ', 'Весенний кубок', 'Spring Cup'],
        shortDescription: ['30 խաղ միկրո սեղանում', '30 игр за микро столом', '30 games at the micro table'],
      }),
      base('triple-crown', {
        startDate: t0 - DAY, endDate: t0 + 2 * DAY, gameCount: 3, rooms: ['micro', 'big', 'professional'],
        image: 'tournament-images/triple/cup.png', rewards: rewardTexts().slice(0, 20),
        name: ['Եռակի թագ', 'Тройная корона', 'Triple Crown'],
        shortDescription: ['3 խաղ, ընտրեք սեղանը', '3 игры, выберите стол', '3 games, choose the table'],
      }),
      base('summer-open', {
        startDate: t0 + 2 * HOUR, endDate: t0 + 3 * DAY, image: 'tournament-images/summer/open.png',
        name: ['Ամառային բաց', 'Летний открытый', 'Summer Open'],
        shortDescription: ['Սկսվում է շուտով', 'Скоро начнётся', 'Starts soon'],
      }),
      base('winter-final', {
        startDate: t0 - 8 * DAY, endDate: t0 - DAY, isFinished: true, image: 'tournament-images/winter/final.png',
        name: ['Ձմեռային եզրափակիչ', 'Зимний финал', 'Winter Final'],
        shortDescription: ['Ավարտված', 'Завершён', 'Finished'],
      }),
      base('autumn-dash', {
        startDate: t0 + DAY, endDate: t0 + 4 * DAY, gameCount: 5, image: 'tournament-images/autumn/dash.png',
        name: ['Աշնանային վազք', 'Осенний рывок', 'Autumn Dash'],
        shortDescription: ['5 խաղ, շուտով', '5 игр, скоро', '5 games, soon'],
      }),
      base('night-sprint', {
        startDate: t0 - HOUR, endDate: t0 + DAY, gameCount: 5, rooms: ['micro', 'big'],
        image: 'tournament-images/night/sprint.png', rewards: rewardTexts().slice(0, 10),
        name: ['Գիշերային սպրինտ', 'Ночной спринт', 'Night Sprint'],
        shortDescription: ['5 խաղ մեկ օրում', '5 игр за день', '5 games in a day'],
      }),
      base('masters', {
        startDate: t0 - DAY, endDate: t0 + 6 * DAY, minLevel: 30, payingOnly: true, gameCount: 12,
        image: 'tournament-images/masters/crown.png',
        name: ['Վարպետներ', 'Мастера', 'Masters'],
        shortDescription: ['30-րդ մակարդակից', 'С 30 уровня', 'From level 30'],
      }),
    ];
  }

  // Seeded members: thousands in the running cup, fewer elsewhere; scores from a fixed seed.
  seedMembers() {
    const counts = {
      'spring-cup': SEEDED_PLAYERS, 'triple-crown': 1200, 'winter-final': 3000, masters: 600, 'summer-open': 0,
      'autumn-dash': 0, 'night-sprint': 40,
    };
    for (const [id, count] of Object.entries(counts)) {
      const t = this.tournaments.get(id);
      const random = new Random(id.length * 7919 + count);
      const members = new Map();
      for (let i = 0; i < count; i++) {
        const userId = FIRST_SEEDED_ID + i;
        const played = t.isFinished ? t.gameCount : random.int(t.gameCount + 1);
        const scores = [];
        for (let g = 0; g < played; g++) scores.push(random.int(8) === 0 ? LEAVE_POINTS : random.int(61));
        members.set(userId, { userId, name: seededName(random), scores });
      }
      this.members.set(id, members);
    }
  }

  // --- state --------------------------------------------------------------------------------

  phaseOf(t) {
    const now = this.now();
    if (now < t.startDate) return 'upcoming';
    if (now >= t.endDate) return 'ended';
    return 'running';
  }

  checkPhases() {
    let changed = false;
    for (const t of this.tournaments.values()) {
      const phase = this.phaseOf(t);
      if (this.phases.get(t._id) !== phase) {
        log.info(`tournament ${t._id} is ${phase}`);
        this.phases.set(t._id, phase);
        changed = true;
      }
    }
    if (changed) this.notify();
  }

  notify() {
    this.notifications += 1;
    this.publishToAll({ event: LIST_EVENT });
  }

  dto(t, origin) {
    const { rooms, payingOnly, unlisted, ...record } = t;
    return { ...record, isFinished: this.phaseOf(t) === 'ended', image: record.image ? `${origin}/${record.image}` : '' };
  }

  // An unlisted tournament (the control's) is left out of the list but stays in the player's own.
  list(origin) {
    return [...this.tournaments.values()].filter((t) => !t.unlisted).map((t) => this.dto(t, origin));
  }

  // The control: the tournament starts `ms` from now (its end at least two days after the start).
  startIn(tourId, ms) {
    const t = this.tournaments.get(tourId);
    if (!t) throw badRequest(`no tournament "${tourId}"`);
    const startDate = this.now() + ms;
    const endDate = Math.max(t.endDate, startDate + 2 * DAY);
    this.tournaments.set(tourId, { ...t, startDate, endDate });
    this.phases.set(tourId, this.phaseOf(this.tournaments.get(tourId)));
    this.standingsCache.delete(tourId);
    this.notify();
    return this.dto(this.tournaments.get(tourId), '');
  }

  membersOf(id) {
    if (!this.members.has(id)) this.members.set(id, new Map());
    return this.members.get(id);
  }

  // Every member ranked: points high to low, then fewer games, then the lower id.
  standings(id) {
    if (this.standingsCache.has(id)) return this.standingsCache.get(id);
    const rows = [...this.membersOf(id).values()].map((m) => ({
      userId: m.userId, name: m.name, score: m.scores.reduce((a, b) => a + b, 0), gameCount: m.scores.length,
    }));
    rows.sort((a, b) => b.score - a.score || a.gameCount - b.gameCount || a.userId - b.userId);
    rows.forEach((r, i) => { r.position = i + 1; });
    this.standingsCache.set(id, rows);
    return rows;
  }

  changed(id) {
    this.standingsCache.delete(id);
  }

  positionOf(id, userId) {
    const row = this.standings(id).find((r) => r.userId === userId);
    return row ? { position: row.position, score: row.score } : { position: 0, score: 0 };
  }

  row(r) {
    return { username: r.name, userName: r.name, score: r.score, userId: r.userId, gameCount: r.gameCount };
  }

  memberName(userId) {
    const a = this.accounts.get(userId);
    return a ? a.fullName : `Player ${userId}`;
  }

  // --- the client's requests ----------------------------------------------------------------------

  join(userId, tourId, name) {
    const t = this.tournaments.get(tourId);
    if (!t) return { success: false, message: REFUSAL.UNKNOWN };
    const members = this.membersOf(tourId);
    if (members.has(userId)) return { success: true };
    if (this.phaseOf(t) !== 'running') return { success: false, message: REFUSAL.NOT_RUNNING };
    const account = this.accounts.get(userId);
    if (!account || account.level < t.minLevel) return { success: false, message: REFUSAL.LEVEL };
    if (t.payingOnly && !(account.lastPurchaseAt && this.now() - account.lastPurchaseAt < PURCHASE_WINDOW_MS)) {
      return { success: false, message: REFUSAL.PAYING_ONLY };
    }
    members.set(userId, { userId, name: name || this.memberName(userId), scores: [] });
    this.changed(tourId);
    log.info(`user ${userId} joined tournament ${tourId}`);
    return { success: true };
  }

  getUser(userId, origin) {
    const joined = [...this.tournaments.values()].filter((t) => this.membersOf(t._id).has(userId));
    const tournaments = joined.map((t) => this.dto(t, origin));
    // The scores come in the reverse order of the tournaments: the client pairs them by id.
    const toursGameScores = joined.slice().reverse().map((t) => ({
      tourId: t._id, scores: this.membersOf(t._id).get(userId).scores.map((score) => ({ score })),
    }));
    const globalScore = toursGameScores.reduce((sum, s) => sum + s.scores.reduce((a, b) => a + b.score, 0), 0);
    return { name: this.memberName(userId), userId, tournaments, toursGameScores, globalScore };
  }

  top(tourId, skip, limit) {
    const rows = this.standings(tourId);
    const from = Math.max(0, skip);
    const count = limit > 0 ? limit : TOP_DEFAULT_LIMIT;
    return rows.slice(from, from + count).map((r) => this.row(r));
  }

  // Fifty rows around the player (his row near the middle), or the first fifty when he is no member.
  leaderboard(tourId, userId) {
    const rows = this.standings(tourId);
    const mine = rows.find((r) => r.userId === userId);
    let start = 0;
    if (mine) {
      start = Math.max(0, mine.position - 1 - Math.floor(LEADERBOARD_ROWS / 2));
      start = Math.max(0, Math.min(start, rows.length - LEADERBOARD_ROWS));
    }
    return {
      leaderboard: rows.slice(start, start + LEADERBOARD_ROWS).map((r) => this.row(r)),
      userPosition: mine ? mine.position : 0,
      startPosition: start + 1,
      platform: 'android',
      userId,
      gameVersion: '',
    };
  }

  history(userId, origin) {
    return [...this.tournaments.values()]
      .filter((t) => this.phaseOf(t) === 'ended' && this.membersOf(t._id).has(userId))
      .map((t) => {
        const { position, score } = this.positionOf(t._id, userId);
        return { tourId: { _id: t._id, name: t.name, endDate: t.endDate }, gameCount: t.gameCount, position, score,
          played: this.membersOf(t._id).get(userId).scores.length, reward: t.rewards[position - 1] ?? '', image: this.dto(t, origin).image };
      });
  }

  rooms(tourId) {
    const t = this.tournaments.get(tourId);
    if (!t) return { rooms: [], platform: 'android', userId: 0, gameVersion: '' };
    const amounts = { micro: 180, big: 900, professional: 4500 };
    return { rooms: t.rooms.map((roomType) => ({ _id: `${tourId}-${roomType}`, roomType, amount: amounts[roomType] ?? 0, type: 'tournament' })),
      platform: 'android', userId: 0, gameVersion: '' };
  }

  // --- the tables ----------------------------------------------------------------------------------

  // The search for a tournament table: null when it may be played, else the refusal code.
  refusal(userId, tourId, roomType) {
    const t = this.tournaments.get(tourId);
    const member = t && this.membersOf(tourId).get(userId);
    if (!t || !member || this.phaseOf(t) !== 'running' || member.scores.length >= t.gameCount) return TOURNAMENT_SEARCH_REFUSED;
    if (!t.rooms.includes(roomType)) return TOURNAMENT_SEARCH_REFUSED;
    return null;
  }

  // Points of every seat from the game's facts (the rounds' sheets, the seats that left).
  gamePoints(room) {
    const points = [0, 0];
    const winner = room.winnerTeam;
    if (winner === 0 || winner === 1) points[winner] += POINTS.win;
    for (const { sheet } of room.rounds) {
      if (!sheet) continue;
      const [a, b] = sheet.roundScore;
      if (a !== b) points[a > b ? 0 : 1] += POINTS.roundWin;
      const bidders = sheet.contractTeam;
      const { orderX2: capout, contraX2: contra, contraX4: recontra } = sheet.multiplyFactors;
      if (capout && sheet.made) points[bidders] += POINTS.capot;
      if (contra && !recontra && !sheet.made) points[1 - bidders] += POINTS.contraWon;
      if (recontra && sheet.made) points[bidders] += POINTS.recontraWon;
    }
    const roomBonus = room.type.name === 'big' ? POINTS.bigRoom : room.type.name === 'professional' ? POINTS.professionalRoom : 0;
    // A player who left: his opponents get the points of it.
    for (const s of room.seats) if (s.left) points[1 - (s.seat % 2)] += POINTS.opponentLeave;
    return room.seats.map((s) => ({ userId: s.userId, score: { score: points[s.seat % 2] + roomBonus } }));
  }

  // The game's end: the tournament result of every seat; the members' scores change at once.
  gameEnded(room) {
    const result = this.gamePoints(room);
    // A player who left has had his game counted already.
    const gone = new Set(room.seats.filter((s) => s.left).map((s) => s.userId));
    for (const entry of result) if (!gone.has(entry.userId)) this.record(room.tournament, entry.userId, entry.score.score);
    return result;
  }

  // A member who leaves a tournament table before its end: the game counts LEAVE_POINTS.
  left(room, userId) {
    this.record(room.tournament, userId, LEAVE_POINTS);
  }

  record(tourId, userId, points) {
    const member = this.membersOf(tourId).get(userId);
    if (!member) return;
    member.scores.push(points);
    this.changed(tourId);
    log.info(`tournament ${tourId}: user ${userId} scores ${points}`);
  }

  // --- control ------------------------------------------------------------------------------------------

  // Adds or replaces a tournament (a partial record is filled with the defaults of a running one).
  put(record) {
    if (!record || typeof record._id !== 'string' || record._id === '') throw badRequest('"tournament" needs an "_id" text');
    const now = this.now();
    const old = this.tournaments.get(record._id);
    const t = {
      ...(old || this.seed(now)[0]),
      startDate: now - HOUR, endDate: now + 2 * DAY, ...(old ? {} : { image: '' }), ...record,
    };
    for (const key of ['startDate', 'endDate', 'gameCount', 'minLevel']) {
      if (!Number.isSafeInteger(t[key])) throw badRequest(`"${key}" must be an integer`);
    }
    if (!Array.isArray(t.rooms) || t.rooms.length === 0) throw badRequest('"rooms" must be a list of room types');
    this.tournaments.set(t._id, t);
    this.phases.set(t._id, this.phaseOf(t));
    this.membersOf(t._id);
    this.changed(t._id);
    this.notify();
    return this.dto(t, '');
  }

  setMember({ tourId, userId, scores, remove }) {
    if (!this.tournaments.has(tourId)) throw badRequest(`no tournament ${JSON.stringify(tourId)}`);
    if (!Number.isSafeInteger(userId)) throw badRequest('"userId" must be an integer');
    const members = this.membersOf(tourId);
    if (remove === true) {
      members.delete(userId);
    } else {
      if (scores !== undefined && (!Array.isArray(scores) || !scores.every(Number.isSafeInteger))) {
        throw badRequest('"scores" must be a list of integers');
      }
      const member = members.get(userId) || { userId, name: this.memberName(userId), scores: [] };
      if (scores !== undefined) member.scores = [...scores];
      members.set(userId, member);
    }
    this.changed(tourId);
    return this.standingOf(tourId, userId);
  }

  standingOf(tourId, userId) {
    if (!this.tournaments.has(tourId)) throw badRequest(`no tournament ${JSON.stringify(tourId)}`);
    const rows = this.standings(tourId);
    const row = rows.find((r) => r.userId === userId) || null;
    return { members: rows.length, row, scores: row ? this.membersOf(tourId).get(userId).scores : [] };
  }

  // --- HTTPS ----------------------------------------------------------------------------------------------------

  routes(http) {
    const fieldsOf = (ctx) => parseFields(ctx.headers['content-type'], ctx.body) || {};
    const ok = (json) => ({ status: 200, json });
    // The player the token names; the request's "userId", when given, must be his.
    const withPlayer = (ctx, fn) => {
      const userId = http.tokens.userIdOf(ctx.headers.jwt);
      if (userId == null) return { status: 401, json: { error: 'unauthorized' } };
      const named = fieldsOf(ctx).userId;
      if (named !== undefined && Number(named) !== userId) return { status: 401, json: { error: 'the token names another player' } };
      return fn(userId, fieldsOf(ctx));
    };
    const tourIdOf = (fields) => (typeof fields.tourId === 'string' ? fields.tourId : null);
    const intOf = (value, fallback) => {
      const n = Number(value);
      return value === undefined || value === '' || !Number.isSafeInteger(n) ? fallback : n;
    };
    return [
      ['GET /api/tournament/v2/list/', (ctx) => ok(this.list(ctx.origin))],
      ['POST /api/tournament/v2/list/', (ctx) => ok(this.list(ctx.origin))],
      ['POST /api/tournament/join/', (ctx) => withPlayer(ctx, (userId, f) => {
        const tourId = tourIdOf(f);
        if (!tourId) return { status: 400, json: { error: 'missing tourId' } };
        return ok(this.join(userId, tourId, typeof f.name === 'string' ? f.name : ''));
      })],
      ['POST /api/tournament/getUser/', (ctx) => withPlayer(ctx, (userId) => ok(this.getUser(userId, ctx.origin)))],
      ['POST /api/tournament/userPosition/', (ctx) => withPlayer(ctx, (userId, f) => {
        const tourId = tourIdOf(f);
        if (!tourId || !this.tournaments.has(tourId)) return { status: 404, json: { error: 'no such tournament' } };
        return ok(this.positionOf(tourId, userId));
      })],
      ['POST /api/tournament/history/', (ctx) => withPlayer(ctx, (userId) => ok(this.history(userId, ctx.origin)))],
      ['POST /api/tournament/top/', (ctx) => {
        const f = fieldsOf(ctx);
        const tourId = tourIdOf(f);
        if (!tourId || !this.tournaments.has(tourId)) return { status: 404, json: { error: 'no such tournament' } };
        return ok(this.top(tourId, intOf(f.skip, 0), intOf(f.limit, 0)));
      }],
      ['GET /api/tournament/calculation-points/', () => ok({ ...POINTS })],
      ['GET /api/tournament/room', (ctx) => withPlayer(ctx, () => ok(this.rooms(ctx.query.get('id'))))],
      ['GET /api/tournament/leaderboard', (ctx) => withPlayer(ctx, (userId) => {
        const tourId = ctx.query.get('tournamentId');
        if (!tourId || !this.tournaments.has(tourId)) return { status: 404, json: { error: 'no such tournament' } };
        return ok(this.leaderboard(tourId, userId));
      })],
    ];
  }

  // The tournaments' pictures: GET /tournament-images/<folder>/<name>.png.
  picture(pathname) {
    const match = /^\/tournament-images\/([a-z]+)\/([a-z]+)\.png$/.exec(pathname);
    if (!match) return null;
    const known = [...this.tournaments.values()].some((t) => t.image === `tournament-images/${match[1]}/${match[2]}.png`);
    if (!known) return null;
    return png.trophyPng(match[1].length * 31 + match[2].length);
  }
}

function badRequest(message) {
  return Object.assign(new Error(message), { status: 400 });
}

// The control commands, merged into the control interface's table.
function tournamentCommands(app) {
  const service = () => app.tournaments;
  return [
    ['GET /tournaments', () => ({ tournaments: service().list(''), now: service().now(), notifications: service().notifications })],
    ['POST /tournaments', (b) => {
      if (b.reset === true) {
        service().reset();
        return { now: service().now() };
      }
      if (b.shiftMs !== undefined) {
        if (!Number.isSafeInteger(b.shiftMs)) throw badRequest('"shiftMs" must be an integer');
        return { now: service().shift(b.shiftMs) };
      }
      return { tournament: service().put(b.tournament) };
    }],
    ['POST /tournament/member', (b) => ({ standing: service().setMember(b) })],
    ['GET /tournament/standings', (_b, q) => {
      const userId = Number(q.get('userId'));
      if (!q.has('tourId') || !Number.isSafeInteger(userId)) throw badRequest('name "?tourId=" and "&userId="');
      return { standing: service().standingOf(q.get('tourId'), userId) };
    }],
    ['POST /tournament/start-in', (b) => {
      const ms = b.ms === undefined ? 10000 : b.ms;
      if (typeof b.tourId !== 'string' || !Number.isSafeInteger(ms)) throw badRequest('name "tourId" and an integer "ms"');
      return { tournament: service().startIn(b.tourId, ms) };
    }],
    ['POST /tournament/notify', () => {
      service().notify();
      return { notifications: service().notifications };
    }],
  ];
}

module.exports = { TournamentService, tournamentCommands, POINTS, REFUSAL, TOURNAMENT_SEARCH_REFUSED, LEAVE_POINTS, FIRST_SEEDED_ID, rewardTexts };
