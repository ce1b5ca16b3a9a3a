'use strict';
// Creating and editing teams on the team server: the creation rules, the step checks of the
// creation wizard, the submission (500 red chips, the new team's administration entry, the token
// event 0), the leader's edits of logo and join conditions, and the logo sets the player owns
// (bought with gold).
//
// Refusals are HTTP 409 with {errorCode, response: {success: false, message}}; the codes:
//   creation check 1 (may the player create): 6 level too low, 5 not enough red chips, 4 in a team;
//   name (2): 0 breaks the naming rule, 1 in use, 8 not allowed; logo (3): 2; conditions (4): 3;
//   set purchase: 15 not enough gold, 16 already owned, 17 no such set; edits: 2 not the leader.

const CREATE_PRICE = 500;
const RULES = Object.freeze({
  nameRegExp: '^[A-Z0-9\\-_#* ]+$', nameMinLength: 4, nameMaxLength: 14, minJoinLevel: 10, minCreateLevel: 15,
});
const BANNED = ['ADMIN', 'MODERATOR', 'SUPPORT', 'TESSARINE'];
const SETS = Object.freeze([
  { name: 'main-set', setIcon: 1, setId: 1, price: 0, first: 1 },
  { name: 'brutal-set', setIcon: 21, setId: 2, price: 100, first: 21 },
  { name: 'gentleman-set', setIcon: 41, setId: 3, price: 300, first: 41 },
  { name: 'cool-set', setIcon: 61, setId: 4, price: 500, first: 61 },
]);
const ADMINISTRATION = 4;  // the chat entry of a new team
const TOKEN_CREATED = 0;

function refusal(code) {
  return { status: 409, json: { errorCode: code, response: { success: false, message: code } } };
}

function parseJson(text) {
  try {
    return JSON.parse(text);
  } catch {
    return null;
  }
}

function createConfigs() {
  return { ...RULES, createPrice: { value: CREATE_PRICE, currency: 'red' } };
}

class TeamCreation {
  constructor({ teams, accounts }) {
    this.teams = teams;
    this.accounts = accounts;
    this.reset();
  }

  reset() {
    this.owned = new Map();  // userId -> Set of bought set ids
  }

  // ---- the rules ----
  ownedSets(userId) {
    return new Set([1, ...(this.owned.get(userId) || [])]);
  }

  iconSets(userId) {
    const owned = this.ownedSets(userId);
    return SETS.map(({ first, ...set }) => ({
      ...set, purchased: owned.has(set.setId), icons: Array.from({ length: 20 }, (_, i) => first + i),
    }));
  }

  // The reason a player may not create a team now, or null.
  mayCreate(userId) {
    if (this.teams.memberOf.has(userId)) return 4;
    const account = this.accounts.has(userId) ? this.accounts.get(userId) : null;
    if (!account || account.level < RULES.minCreateLevel) return 6;
    if (account.red < CREATE_PRICE) return 5;
    return null;
  }

  nameRefusal(name) {
    if (typeof name !== 'string') return 0;
    const length = [...name].length;
    if (length < RULES.nameMinLength || length > RULES.nameMaxLength || !new RegExp(RULES.nameRegExp).test(name)) return 0;
    if (BANNED.some((word) => name.includes(word))) return 8;
    for (const team of this.teams.teams.values()) if (team.name === name) return 1;
    return null;
  }

  logoRefusal(userId, logo) {
    if (!Array.isArray(logo) || logo.length !== 3 || !logo.every(Number.isInteger) || new Set(logo).size !== 3) return 2;
    const owned = this.ownedSets(userId);
    const setOf = (id) => (id >= 1 && id <= 80 ? Math.floor((id - 1) / 20) + 1 : 0);
    return logo.every((id) => owned.has(setOf(id))) ? null : 2;
  }

  conditionsRefusal(conditions) {
    const { level, winRate } = conditions || {};
    if (!Number.isInteger(level) || level < RULES.minJoinLevel || level > 100) return 3;
    if (!Number.isInteger(winRate) || winRate < 0 || winRate > 100) return 3;
    return null;
  }

  // ---- the routes ----
  validate(userId, body) {
    const type = body && body.type;
    let reason;
    if (type === 1) reason = this.mayCreate(userId);
    else if (type === 2) reason = this.nameRefusal(body.param);
    else if (type === 3) reason = this.logoRefusal(userId, body.param);
    else if (type === 4) reason = this.conditionsRefusal(body.param);
    else return { status: 400, json: { error: 'type must be 1, 2, 3 or 4' } };
    return reason == null ? { status: 200, json: { success: true } } : refusal(reason);
  }

  submit(userId, body) {
    if (!body) return { status: 400, json: { error: 'not JSON' } };
    const reason = this.mayCreate(userId) ?? this.nameRefusal(body.name) ?? this.logoRefusal(userId, body.logo)
      ?? this.conditionsRefusal(body.conditions);
    if (reason != null) return refusal(reason);
    const account = this.accounts.get(userId);
    account.red -= CREATE_PRICE;
    const teamId = Math.max(...this.teams.teams.keys()) + 1;
    const team = this.teams.addTeam({ teamId, name: body.name, logo: body.logo, leader: userId, members: [userId],
      conditions: { level: body.conditions.level, winRate: body.conditions.winRate } });
    team.creationDate = new Date().toISOString();
    team.stats = { totalStars: 0, totalGames: 0, totalBattles: 0, battleWins: 0 };
    this.teams.say(team, userId, team.name, ADMINISTRATION);
    const token = this.teams.changed(userId, TOKEN_CREATED);
    return { status: 200, json: { success: true, token } };
  }

  edit(userId, team, body) {
    if (team.leader !== userId) return refusal(2);
    if (!body || (body.type !== 1 && body.type !== 2)) return { status: 400, json: { error: 'type must be 1 or 2' } };
    if (body.type === 1) {
      if (this.logoRefusal(userId, body.param) != null) return refusal(2);
      team.logo = [...body.param];
    } else {
      if (this.conditionsRefusal(body.param) != null) return refusal(3);
      team.joinConditions = { level: body.param.level, winRate: body.param.winRate };
    }
    return { status: 200, json: { success: true } };
  }

  purchase(userId, body) {
    const set = SETS.find((s) => s.setId === (body && body.setId));
    if (!set || set.price === 0) return refusal(17);
    if (this.ownedSets(userId).has(set.setId)) return refusal(16);
    const account = this.accounts.has(userId) ? this.accounts.get(userId) : null;
    if (!account || account.yellow < set.price) return refusal(15);
    account.yellow -= set.price;
    if (!this.owned.has(userId)) this.owned.set(userId, new Set());
    this.owned.get(userId).add(set.setId);
    return { status: 200, json: { success: true } };
  }

  routes() {
    const { withTeamToken, inTeam } = this.teams.guards();
    return [
      ['GET /tgapi/getIcons/', withTeamToken((userId) => ({ status: 200, json: this.iconSets(userId) }))],
      ['POST /tgapi/team/create/validate/', withTeamToken((userId, ctx) => this.validate(userId, parseJson(ctx.body)))],
      ['POST /tgapi/team/create/submit/', withTeamToken((userId, ctx) => this.submit(userId, parseJson(ctx.body)))],
      ['POST /tgapi/team/edit/', inTeam((userId, team, ctx) => this.edit(userId, team, parseJson(ctx.body)))],
      ['POST /tgapi/user/purchaseIconSet', withTeamToken((userId, ctx) => this.purchase(userId, parseJson(ctx.body)))],
    ];
  }

  commands() {
    return [
      ['GET /teams/create', (_b, q) => {
        const userId = Number(q.get('userId'));
        return { rules: createConfigs(), owned: [...this.ownedSets(userId)] };
      }],
    ];
  }

  // Its routes replace the team server's own for the same paths; the user info carries its rules.
  register(app) {
    for (const [route, handler] of this.routes()) app.http.routes.set(route, handler);
    for (const [command, fn] of this.commands()) app.control.commands.set(command, fn);
    const userInfo = this.teams.userInfo.bind(this.teams);
    this.teams.userInfo = (userId, origin) => ({ ...userInfo(userId, origin), teamCreateConfigs: createConfigs() });
    const reset = this.teams.reset.bind(this.teams);
    this.teams.reset = () => { reset(); this.reset(); };
  }
}

module.exports = { TeamCreation, CREATE_PRICE, RULES };
