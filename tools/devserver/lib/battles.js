'use strict';
// Team battles: the running battle (started two days ago, ends in five days and six hours) and the
// past one, each member's games and stars, every team's totals, the battle games themselves and
// the routes that show them.
//
// Each member may play `MEMBER_MAX_GAMES` battle games in a battle, a team `TEAM_MAX_GAMES`. A
// battle game is a table searched for with the battle flag by a member with games left; at its end
// the member earns stars by the rule below, the score event carries "battleResponse" for every
// seat and the member gets event 71 {userId, maxGames, games} on "user_<id>_client". The past
// battle's places give the teams their prizes (`PRIZES`); its leaderboard has an entity tag.

const EVENT_BATTLE_UPDATE = 71;
const MEMBER_MAX_GAMES = 10;
const TEAM_MAX_GAMES = 200;
const DAY = 24 * 60 * 60 * 1000;
// Stars of a battle game: a win by table type, a loss 20.
const WIN_STARS = Object.freeze({ micro: 100, big: 250, professional: 400 });
const LOSS_STARS = 20;
// Chips for the places of a past battle (the rest get none).
const PRIZES = [5000, 3000, 2000, 1000, 1000, 500, 500, 500, 500, 500];

function starsFor(roomType, won) {
  if (!won) return LOSS_STARS;
  return WIN_STARS[roomType] ?? WIN_STARS.micro;
}

class BattleService {
  constructor({ teams, publish, now = () => Date.now() }) {
    this.teams = teams;
    this.publish = publish;
    this.now = now;
    this.teamMaxGames = TEAM_MAX_GAMES;
    teams.battles = this;
    this.reset();
  }

  reset() {
    this.number = 1;
    this.current = this.newBattle(this.now() - 2 * DAY, this.now() + 5 * DAY + 6 * 60 * 60 * 1000);
    this.past = null;
    this.pastVersion = 1;
    this.seed();
  }

  newBattle(start, end) {
    const battleId = `battle-${this.number++}`;
    // rows: teamId -> Map(userId -> { games, stars, prize, left }); totals for teams without rows.
    return { battleId, startDate: new Date(start).toISOString(), endDate: new Date(end).toISOString(), rows: new Map(), totals: new Map() };
  }

  // LIONS: 501 has played 3 of 10, 502 five, most bots some, two bots none (inactive), one member
  // who left; every other team but 8 (which never battled) has totals of its own.
  seed() {
    const lions = new Map();
    const add = (userId, games, stars, extra = {}) => lions.set(userId, { games, stars, prize: 0, left: false, ...extra });
    add(501, 3, 450);
    add(502, 5, 900);
    for (let i = 0; i < 10; i++) {
      const games = i < 2 ? 0 : 1 + (i % 6);
      add(9001 + i, games, games * (60 + i * 15));
    }
    add(9050, 2, 120, { left: true });
    this.current.rows.set(7, lions);
    for (let teamId = 1; teamId <= 600; teamId++) {
      if (teamId === 7 || teamId === 8) continue;
      const games = 20 + ((teamId * 37) % 150);
      this.current.totals.set(teamId, { games, stars: games * (40 + (teamId * 13) % 90) });
    }
    // The past battle: LIONS won prizes, EAGLES (8) never battled.
    const past = this.newBattle(this.now() - 9 * DAY, this.now() - 2 * DAY);
    const pastLions = new Map();
    [[501, 10, 1500, 100], [502, 8, 1100, 50], [9001, 4, 400, 0], [9002, 6, 700, 0], [9050, 3, 200, 0]]
      .forEach(([userId, games, stars, prize]) => pastLions.set(userId, { games, stars, prize, left: userId === 9050 }));
    past.rows.set(7, pastLions);
    for (let teamId = 1; teamId <= 600; teamId++) {
      if (teamId === 7 || teamId === 8) continue;
      const games = 30 + ((teamId * 53) % 160);
      past.totals.set(teamId, { games, stars: games * (50 + (teamId * 7) % 80) });
    }
    this.past = this.finish(past);
  }

  // The places and prizes of a battle that ended.
  finish(battle) {
    battle.board = this.board(battle).map((row, i) => ({ ...row, prize: PRIZES[i] ?? 0 }));
    return battle;
  }

  totalsOf(battle, teamId) {
    const rows = battle.rows.get(teamId);
    if (!rows) return battle.totals.get(teamId) || null;
    let games = 0;
    let stars = 0;
    for (const r of rows.values()) {
      games += r.games;
      stars += r.stars;
    }
    return { games, stars };
  }

  // Every team with games or stars, most stars first.
  board(battle) {
    const rows = [];
    for (const team of this.teams.teams.values()) {
      const totals = this.totalsOf(battle, team.teamId);
      if (!totals) continue;
      const row = { teamId: team.teamId, stars: totals.stars, games: totals.games, usersCount: team.members.length, prize: 0, name: team.name };
      if (team.teamId % 7 !== 0) row.maxGames = TEAM_MAX_GAMES;  // some answers leave it out
      rows.push(row);
    }
    rows.sort((a, b) => b.stars - a.stars || a.teamId - b.teamId);
    return rows;
  }

  // The "battleInfo" of the team information.
  teamTotals(teamId) {
    return this.totalsOf(this.current, teamId) || { games: 0, stars: 0 };
  }

  memberRows(battle, teamId) {
    const rows = battle.rows.get(teamId);
    if (!rows) return [];
    return [...rows.entries()].map(([userId, r]) => ({
      teamId, userId, battleId: battle.battleId, active: r.games > 0 && !r.left, games: r.games, stars: r.stars,
      prize: r.prize, maxGames: MEMBER_MAX_GAMES,
    }));
  }

  rowOf(userId) {
    const teamId = this.teams.memberOf.get(userId);
    if (teamId === undefined) return null;
    if (!this.current.rows.has(teamId)) this.current.rows.set(teamId, new Map());
    const rows = this.current.rows.get(teamId);
    if (!rows.has(userId)) rows.set(userId, { games: 0, stars: 0, prize: 0, left: false });
    return rows.get(userId);
  }

  // May the player's next table count for his team's battle?
  canPlay(userId) {
    if (!this.teams.memberOf.has(userId)) return false;
    const row = this.rowOf(userId);
    return row.games < MEMBER_MAX_GAMES;
  }

  // The end of a battle table: stars for the members who played it, their "battleResponse"
  // entries (every seat), and a function that sends the 71s (after the score event).
  gameEnded(roomType, seats) {
    const updates = [];
    const response = seats.map(({ userId, bot, won, battle }) => {
      if (bot || !battle || !this.canPlay(userId)) return { battle: false, stars: 0, userId, canPlayBattle: !bot && this.canPlay(userId) };
      const row = this.rowOf(userId);
      const stars = starsFor(roomType, won);
      row.games += 1;
      row.stars += stars;
      updates.push({ userId, games: row.games });
      return { battle: true, stars, userId, canPlayBattle: row.games < MEMBER_MAX_GAMES };
    });
    const send = () => {
      for (const u of updates) {
        this.publish(`user_${u.userId}_client`, { event: EVENT_BATTLE_UPDATE, userId: u.userId, maxGames: MEMBER_MAX_GAMES, games: u.games });
      }
    };
    return { response, send };
  }

  // ---- routes ----
  routes(teamRoute) {
    const ok = (json) => ({ status: 200, json });
    const tag = () => `"past-${this.pastVersion}"`;
    return [
      ['GET /tgapi/battle/details', teamRoute.withTeamToken(() => ok({ startDate: this.current.startDate, endDate: this.current.endDate, status: 1 }))],
      ['GET /tgapi/battle/myteam/current/', teamRoute.inTeam((_u, team) => ok(this.memberRows(this.current, team.teamId)))],
      ['GET /tgapi/battle/myteam/past/', teamRoute.inTeam((_u, team) => ok(this.past ? this.memberRows(this.past, team.teamId) : []))],
      ['GET /tgapi/battle/leaderboard/current/', teamRoute.withTeamToken(() => ok(this.board(this.current)))],
      ['GET /tgapi/battle/leaderboard/past/', teamRoute.withTeamToken((_u, ctx) => {
        if (ctx.headers['if-none-match'] === tag()) return { status: 304, headers: { ETag: tag() } };
        return { status: 200, json: this.past ? this.past.board : [], headers: { ETag: tag() } };
      })],
    ];
  }

  // ---- control ----
  commands() {
    const int = (b, key) => {
      if (!Number.isInteger(b[key])) throw new Error(`"${key}" must be an integer`);
      return b[key];
    };
    return [
      // Bot members play a battle game each (a win at micro for every third), so places move.
      ['POST /battles/tick', () => {
        let played = 0;
        for (const rows of this.current.rows.values()) {
          for (const [userId, r] of rows) {
            if (r.left || userId < 9001 || r.games >= MEMBER_MAX_GAMES) continue;
            r.games += 1;
            r.stars += starsFor('micro', (userId + r.games) % 3 === 0);
            played += 1;
          }
        }
        for (const totals of this.current.totals.values()) {
          totals.games += 1;
          totals.stars += LOSS_STARS;
        }
        return { played };
      }],
      // The running battle ends with its prizes; a new one starts without games.
      ['POST /battles/end', () => {
        const ended = this.current;
        for (const [teamId, rows] of ended.rows) {
          const sorted = [...rows.entries()].sort((a, b) => b[1].stars - a[1].stars);
          sorted.forEach(([, r], i) => { r.prize = i < 2 ? [100, 50][i] : 0; });
          ended.rows.set(teamId, rows);
        }
        this.past = this.finish(ended);
        this.pastVersion += 1;
        this.current = this.newBattle(this.now(), this.now() + 7 * DAY);
        return { past: this.past.battleId, current: this.current.battleId };
      }],
      // Teams in the running battle's leaderboard: `count` up to 10,000 (new teams of one bot).
      ['POST /battles/size', (b) => {
        const count = int(b, 'count');
        if (count < 1 || count > 10000) throw new Error('"count" must be 1 to 10000');
        for (let teamId = 1; teamId <= count; teamId++) {
          if (!this.teams.teams.has(teamId)) {
            this.teams.addTeam({ teamId, name: `TEAM ${teamId}`, logo: [1 + (teamId % 20)], leader: 3_000_000 + teamId, members: [3_000_000 + teamId] });
          }
          if (teamId !== 7 && teamId !== 8 && !this.current.totals.has(teamId)) {
            this.current.totals.set(teamId, { games: teamId % 150, stars: (teamId * 31) % 9000 });
          }
        }
        return { teams: this.board(this.current).length };
      }],
      // A player's games in the running battle.
      ['POST /battles/player', (b) => {
        const row = this.rowOf(int(b, 'userId'));
        if (!row) throw new Error('the user is in no team');
        row.games = Math.min(MEMBER_MAX_GAMES, Math.max(0, int(b, 'games')));
        if (Number.isInteger(b.stars)) row.stars = b.stars;
        return { games: row.games, stars: row.stars, maxGames: MEMBER_MAX_GAMES };
      }],
    ];
  }
}

module.exports = { BattleService, starsFor, MEMBER_MAX_GAMES, TEAM_MAX_GAMES, PRIZES, EVENT_BATTLE_UPDATE };
