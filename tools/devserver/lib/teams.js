'use strict';
// The team server: seeded teams, membership, the team token and the /tgapi routes.
//
// Player 501 leads LIONS (team 7) with 502 and ten bots (accounts 9001 to 9010, with pictures); team
// 8 has nine members, team 9 is full (20), team 10 asks for level 60 and a win rate of 90, and the
// other teams from 1 to 600 have one bot leader each. The team token names the player and a version:
// every /tgapi route refuses a missing, unknown or stale one (401); each membership change bumps the
// player's version and sends him event 67 {type, jwt} on "user_<id>_client". The chat of a team is
// kept newest first with an entity tag: a request naming the current tag gets 304 without a body.

const crypto = require('crypto');

const EVENT = Object.freeze({ JWT_CHANGED: 67, TEAM_NOTIFICATION: 68, TEAM_CHAT: 69, BATTLE_UPDATE: 71 });
const TOKEN_TYPE = Object.freeze({ created: 0, joined: 1, removed: 2, left: 3 });
const MAX_MEMBERS = 20;
const BOT_BASE = 9001;
const NAMES = ['LIONS', 'EAGLES', 'WOLVES', 'TIGERS', 'FALCONS', 'BEARS', 'SHARKS', 'RAVENS', 'COBRAS', 'TITANS',
  'ARARAT', 'SEVAN', 'ARAGATS', 'VORTEX', 'COMETS', 'KNIGHTS'];

function configs(maxGames = 40) {
  return { maxGames, maxMembersCount: MAX_MEMBERS, minSearchSymbolCount: 3, maxSearchSymbolCount: 14, minPlayerCount: 10 };
}

function createConfigs() {
  return {
    nameRegExp: '^[0-9A-Za-z_ ]{3,16}$', nameMinLength: 3, nameMaxLength: 16, minJoinLevel: 1, minCreateLevel: 10,
    createPrice: { value: 50, currency: 'yellow' },
  };
}

function iconSets() {
  return [
    { name: 'main', setIcon: 1, setId: 1, purchased: true, price: 0, icons: range(1, 20) },
    { name: 'brutal', setIcon: 21, setId: 2, purchased: false, price: 300, icons: range(21, 40) },
    { name: 'gentlemen', setIcon: 41, setId: 3, purchased: false, price: 300, icons: range(41, 60) },
    { name: 'cool', setIcon: 61, setId: 4, purchased: false, price: 300, icons: range(61, 80) },
  ];
}

function range(from, to) {
  return Array.from({ length: to - from + 1 }, (_, i) => from + i);
}

// The battle of the current week: from Monday 00:00 UTC for seven days.
function currentBattle(now) {
  const day = 24 * 60 * 60 * 1000;
  const today = Math.floor(now / day) * day;
  const weekday = (new Date(today).getUTCDay() + 6) % 7;  // Monday 0
  const start = today - weekday * day;
  return { startDate: new Date(start).toISOString(), endDate: new Date(start + 7 * day).toISOString(), status: 1 };
}

class TeamService {
  constructor({ accounts, publish }) {
    this.accounts = accounts;
    this.publish = publish;  // (channel, data)
    this.reset();
  }

  reset() {
    this.teams = new Map();       // teamId -> team
    this.memberOf = new Map();    // userId -> teamId
    this.versions = new Map();    // userId -> token version
    this.tokens = new Map();      // token -> { userId, version }
    this.seenIntro = new Map();   // userId -> { intro, congrats }
    this.notifications = new Map();  // userId -> [notification], newest first
    this.congratulate = new Set();   // players whose next team information asks for the congratulations
    this.seed();
    if (this.battles) this.battles.reset();
  }

  seed() {
    for (let i = 0; i < 10; i++) {
      const userId = BOT_BASE + i;
      if (!this.accounts.has(userId)) {
        this.accounts.add({ userId, fullName: `Bot ${i + 1}`, gender: i % 2, level: 20 + i * 3, avatar: 'server' });
      }
    }
    this.addTeam({ teamId: 7, name: 'LIONS', logo: [3, 25, 61], leader: 501, members: [501, 502, ...range(BOT_BASE, BOT_BASE + 9)] });
    this.addTeam({ teamId: 8, name: 'EAGLES', logo: [5, 42], leader: 1_000_080, members: range(1_000_080, 1_000_088) });
    this.addTeam({ teamId: 9, name: 'WOLVES', logo: [9, 33, 70], leader: 1_000_090, members: range(1_000_090, 1_000_109) });
    this.addTeam({ teamId: 10, name: 'TITANS', logo: [12], leader: 1_000_110, members: [1_000_110], conditions: { level: 60, winRate: 90 } });
    for (let teamId = 1; teamId <= 600; teamId++) {
      if (this.teams.has(teamId)) continue;
      const name = `${NAMES[teamId % NAMES.length]} ${teamId}`;
      this.addTeam({ teamId, name, logo: [1 + (teamId % 20), 21 + (teamId % 20)], leader: 2_000_000 + teamId, members: [2_000_000 + teamId] });
    }
    const lions = this.teams.get(7);
    lions.chat = [
      { event: EVENT.TEAM_CHAT, message: 'Welcome to your team chat', userId: 0, messageType: 4, date: '2026-02-20T08:00:00.000Z' },
      { event: EVENT.TEAM_CHAT, message: 'Anahit', userId: 502, messageType: 1, date: '2026-03-01T09:00:00.000Z' },
      { event: EVENT.TEAM_CHAT, message: 'Good game, everyone!', userId: 502, messageType: 0, date: '2026-03-01T10:15:00.000Z' },
    ].reverse();
  }

  addTeam({ teamId, name, logo, leader, members, conditions = { level: 1, winRate: 0 } }) {
    const team = {
      teamId, name, logo, leader, members: [...members], joinConditions: conditions,
      creationDate: '2026-01-15T12:00:00.000Z', stats: { totalStars: members.length * 9, totalGames: members.length * 4, totalBattles: 3, battleWins: 1 },
      chat: [], chatVersion: 1, battle: { games: 12, stars: 30 },
    };
    this.teams.set(teamId, team);
    for (const userId of members) this.memberOf.set(userId, teamId);
    return team;
  }

  // ---- the team token ----
  token(userId) {
    const version = this.versions.get(userId) ?? 1;
    this.versions.set(userId, version);
    const token = `team.${userId}.${version}.${crypto.randomBytes(9).toString('base64url')}`;
    this.tokens.set(token, { userId, version });
    return token;
  }

  // The player of a current team token, or null.
  userOf(token) {
    const entry = typeof token === 'string' ? this.tokens.get(token) : undefined;
    if (!entry || entry.version !== this.versions.get(entry.userId)) return null;
    return entry.userId;
  }

  // A membership change: a new token version, sent to the player as event 67.
  changed(userId, type) {
    this.versions.set(userId, (this.versions.get(userId) ?? 1) + 1);
    const jwt = this.token(userId);
    this.publish(`user_${userId}_client`, { event: EVENT.JWT_CHANGED, type, jwt });
    return jwt;
  }

  // ---- what the client reads ----
  // The sign-in's "teamInfo" (with the token); a seat's carries no token.
  teamInfo(userId, { withToken = true } = {}) {
    const team = this.teams.get(this.memberOf.get(userId));
    const member = team ? this.memberRecord(team, userId) : null;
    const info = {
      teamId: team ? team.teamId : null, leader: team ? team.leader === userId : false, userId,
      totalGames: member ? member.totalGames : 0, totalStars: member ? member.totalStars : 0,
      totalBattles: member ? member.totalBattles : 0, wasInTeam: this.versions.get(userId) > 1,
      name: team ? team.name : '', logo: team ? team.logo : [],
    };
    if (withToken) info.jwt = this.token(userId);
    return info;
  }

  memberRecord(team, userId, origin = '') {
    const account = this.accounts.has(userId) ? this.accounts.get(userId) : null;
    const seed = userId % 97;
    return {
      userId, level: account ? account.level : 20 + (seed % 40), leader: team.leader === userId,
      avatar: account && origin ? this.accounts.avatarUrl(account, origin) || '' : '',
      name: account ? account.fullName : `Bot ${userId}`, totalStars: 10 + seed * 3, totalGames: 5 + seed,
      totalBattles: 1 + (seed % 4), stars: seed % 9, isNewUser: false, username: `player${userId}`,
      vip: account ? account.vip === true : false, wins: 3 * seed, looses: 2 * seed, total: 5 * seed, out: seed % 3,
      rate: Math.round((seed / 97) * 100) / 100, bagesLevel: seed % 5, bages: [], discountTimer: 0, isBot: userId >= BOT_BASE,
    };
  }

  userInfo(userId, origin) {
    const team = this.teams.get(this.memberOf.get(userId));
    const seen = this.seenIntro.get(userId) || { intro: false, congrats: false };
    const reply = {
      teamData: null,
      teamStats: { totalStars: 0, totalGames: 0, totalBattles: 0, battleWins: 0 },
      teamUsers: [],
      configs: configs(this.battles ? this.battles.teamMaxGames : undefined),
      battleInfo: { games: 0, stars: 0 },
      teamCreateConfigs: createConfigs(),
      FTUE: { showCongrats: !!team && this.congratulate.has(userId) && !seen.congrats, showIntro: !seen.intro },
    };
    if (!team) return reply;
    reply.teamData = {
      teamId: team.teamId, name: team.name, logo: team.logo, leader: team.leader === userId,
      joinConditions: team.joinConditions, creationDate: team.creationDate,
    };
    reply.teamStats = team.stats;
    reply.teamUsers = this.members(team, origin);
    reply.battleInfo = this.battles ? this.battles.teamTotals(team.teamId) : team.battle;
    return reply;
  }

  members(team, origin) {
    return team.members.map((id) => this.memberRecord(team, id, origin));
  }

  // ---- membership ----
  add(teamId, userId) {
    const team = this.teams.get(teamId);
    if (!team) throw new Error(`no team ${teamId}`);
    if (this.memberOf.has(userId)) throw new Error(`user ${userId} is already in team ${this.memberOf.get(userId)}`);
    if (team.members.length >= MAX_MEMBERS) throw new Error(`team ${teamId} is full`);
    team.members.push(userId);
    this.memberOf.set(userId, teamId);
    this.chat.joined(team, userId);
    this.changed(userId, TOKEN_TYPE.joined);
    this.notifyTeam(team, userId, 0);
  }

  // The player leaves (`type` 3) or is removed (2); a leader's team passes to its next member.
  remove(userId, type) {
    const team = this.teams.get(this.memberOf.get(userId));
    if (!team) throw new Error(`user ${userId} is in no team`);
    team.members = team.members.filter((id) => id !== userId);
    this.memberOf.delete(userId);
    if (team.leader === userId && team.members.length) team.leader = team.members[0];
    this.chat.left(team, userId);
    this.changed(userId, type);
    this.notifyTeam(team, userId, type === TOKEN_TYPE.left ? 2 : 3);
  }

  nameOf(userId) {
    return this.accounts.has(userId) ? this.accounts.get(userId).fullName : `Bot ${userId}`;
  }

  notifyTeam(team, userId, type) {
    for (const member of team.members) {
      const note = { _id: crypto.randomBytes(6).toString('hex'), type, userId, teamId: team.teamId, userName: this.nameOf(userId), teamName: team.name, seen: false };
      if (!this.notifications.has(member)) this.notifications.set(member, []);
      this.notifications.get(member).unshift(note);
      this.publish(`user_${member}_client`, { event: EVENT.TEAM_NOTIFICATION, ...note });
    }
  }

  // A chat entry of the team (lib/team-chat.js keeps them).
  say(team, userId, message, messageType = 0) {
    return this.chat.say(team, userId, message, messageType);
  }

  // ---- the channel rule ----
  // May `userId` subscribe `channel`? Only a team's members subscribe its client channel.
  maySubscribe(userId, channel) {
    const match = /^(\d+)_team_game_client$/.exec(channel);
    if (!match) return true;
    return this.memberOf.get(userId) === Number(match[1]);
  }

  // A member's line on his team's server channel becomes a chat entry (lib/team-chat.js).
  onPublish(userId, channel, data) {
    return this.chat.onPublish(userId, channel, data);
  }

  // ---- the routes ----
  // Route wrappers: a current team token (401 without), and membership of a team (409 without).
  guards() {
    const withTeamToken = (fn) => (ctx) => {
      const userId = this.userOf(ctx.headers.jwt);
      if (userId == null) return { status: 401, json: { error: 'unauthorized' } };
      return fn(userId, ctx);
    };
    const inTeam = (fn) => withTeamToken((userId, ctx) => {
      const team = this.teams.get(this.memberOf.get(userId));
      if (!team) return { status: 409, json: { errorCode: 1, response: { success: false, message: 1 } } };
      return fn(userId, team, ctx);
    });
    return { withTeamToken, inTeam };
  }

  routes() {
    const { withTeamToken, inTeam } = this.guards();
    const ok = (json) => ({ status: 200, json });
    return [
      ['POST /tgapi/user/info/', withTeamToken((userId, ctx) => ok(this.userInfo(userId, ctx.origin)))],
      ['GET /tgapi/team/members/', inTeam((_u, team, ctx) => ok({ teamUsers: this.members(team, ctx.origin) }))],
      ['GET /tgapi/battle/details', withTeamToken(() => ok(currentBattle(Date.now())))],
      ['GET /tgapi/battle/myteam/current/', inTeam(() => ok([]))],
      ['GET /tgapi/battle/myteam/past/', inTeam(() => ok([]))],
      ['GET /tgapi/battle/leaderboard/current/', withTeamToken(() => ok([]))],
      ['GET /tgapi/battle/leaderboard/past/', withTeamToken(() => ok([]))],
      ['GET /tgapi/getIcons/', withTeamToken(() => ok(iconSets()))],
      ['GET /tgapi/team/notifications/', withTeamToken((userId, ctx) => {
        const page = Math.max(1, Number(ctx.query.get('page')) || 1);
        const limit = Math.min(50, Math.max(1, Number(ctx.query.get('limit')) || 10));
        const all = this.notifications.get(userId) || [];
        return ok({ total: all.length, notifications: all.slice((page - 1) * limit, page * limit) });
      })],
      ['POST /tgapi/user/seenIntro', withTeamToken((userId, ctx) => {
        const type = parseJson(ctx.body)?.type;
        if (type !== 1 && type !== 2) return { status: 400, json: { error: 'type must be 1 or 2' } };
        const seen = this.seenIntro.get(userId) || { intro: false, congrats: false };
        if (type === 1) seen.intro = true; else seen.congrats = true;
        this.seenIntro.set(userId, seen);
        return ok({ success: true });
      })],
      ['POST /tgapi/team/create/submit/', withTeamToken((userId, ctx) => {
        const body = parseJson(ctx.body);
        if (this.memberOf.has(userId)) return { status: 409, json: { errorCode: 4, response: { success: false, message: 4 } } };
        if (!body || typeof body.name !== 'string' || !/^[\p{L}0-9_ ]{3,16}$/u.test(body.name) || !Array.isArray(body.logo)) {
          return { status: 409, json: { errorCode: 5, response: { success: false, message: 5 } } };
        }
        const teamId = Math.max(...this.teams.keys()) + 1;
        this.addTeam({ teamId, name: body.name, logo: body.logo.filter(Number.isInteger).slice(0, 3), leader: userId, members: [userId],
          conditions: { level: body.conditions?.level ?? 1, winRate: body.conditions?.winRate ?? 0 } });
        this.versions.set(userId, (this.versions.get(userId) ?? 1) + 1);
        return ok({ success: true, token: this.token(userId) });
      })],
      ['POST /tgapi/user/leave/', inTeam((userId) => {
        this.remove(userId, TOKEN_TYPE.left);
        return ok({ success: true });
      })],
      ['POST /tgapi/team/disqualify/', inTeam((userId, team, ctx) => {
        const memberId = Number(new URLSearchParams(ctx.body).get('memberId'));
        if (team.leader !== userId) return { status: 409, json: { errorCode: 2, response: { success: false, message: 2 } } };
        if (memberId === userId || !team.members.includes(memberId)) {
          return { status: 409, json: { errorCode: 3, response: { success: false, message: 3 } } };
        }
        this.remove(memberId, TOKEN_TYPE.removed);
        return ok({ success: true });
      })],
    ];
  }

  // Puts the routes, the sign-in's team block and the channel rules into the server.
  register(app) {
    for (const [route, handler] of this.routes()) app.http.routes.set(route, handler);
    app.http.teamInfoOf = (userId) => this.teamInfo(userId);
    app.sockets.teams = this;
  }

  // ---- control ----
  state() {
    return [...this.teams.values()].filter((t) => t.teamId <= 10).map((t) => ({
      teamId: t.teamId, name: t.name, leader: t.leader, members: t.members, chat: t.chat.length,
    }));
  }

  commands() {
    const int = (b, key) => {
      if (!Number.isInteger(b[key])) throw new Error(`"${key}" must be an integer`);
      return b[key];
    };
    return [
      ['GET /teams', () => ({ teams: this.state(), count: this.teams.size })],
      ['POST /teams/member', (b) => {
        const userId = int(b, 'userId');
        if (b.action === 'add') this.add(int(b, 'teamId'), userId);
        else if (b.action === 'remove') this.remove(userId, TOKEN_TYPE.removed);
        else if (b.action === 'leave') this.remove(userId, TOKEN_TYPE.left);
        else throw new Error('"action" must be add, remove or leave');
        return { teamInfo: this.teamInfo(userId, { withToken: false }) };
      }],
      ['POST /teams/say', (b) => {
        const team = this.teams.get(int(b, 'teamId'));
        if (!team) throw new Error('no such team');
        const userId = int(b, 'userId');
        if (!team.members.includes(userId)) throw new Error(`user ${userId} is not in team ${team.teamId}`);
        if (typeof b.message !== 'string') throw new Error('"message" must be a text');
        return { entry: this.say(team, userId, b.message, Number.isInteger(b.messageType) ? b.messageType : 0) };
      }],
      ['POST /teams/reset', () => { this.reset(); return {}; }],
      // The player's team information asks for the congratulations until he reports them seen.
      ['POST /teams/congratulate', (b) => { this.congratulate.add(int(b, 'userId')); return {}; }],
      ['POST /teams/token', (b) => ({ jwt: this.token(int(b, 'userId')) })],
    ];
  }
}

function parseJson(text) {
  try {
    return JSON.parse(text);
  } catch {
    return null;
  }
}

module.exports = { TeamService, EVENT, TOKEN_TYPE };
