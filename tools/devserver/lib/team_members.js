'use strict';
// Joining teams: the team list and search with each row's state for the asking player, join
// requests and invitations with their answers, the invitation checks, and the notifications that
// go with them (event 68 on "user_<id>_client" and the stored pages of the team module).
//
// Bot leaders (every leader who is not a signed-in player: any id of 9000 and up, or one the
// control port names) answer a join request after `delayMs` by their team's policy: "accept",
// "reject" or "none" (the request stays pending). Control: POST /teams/policy {answer, delayMs,
// teamId?} (no teamId: every team), POST /teams/invite {teamId, userId} (the team's leader invites
// the player), POST /teams/request {teamId, userId} (the player asks to join the team; its leader
// gets the notification), GET /teams/pending.
//
// Refusals are HTTP 409 with {errorCode, response: {success: false, message: code}}; a join that
// misses the team's conditions answers code 9 with {requirements: {level, winRate}} each
// {match, conditionValue}. Codes: 1 the player already asked to join this team, 2 already invited
// (or asked), 5 already in a team (in this one for an invitation), 6 left or was fired from this
// team, 7 no such user, 8 the team is full, 12 too many open requests, 16 refused before, 18 the
// player's level is below the team's.

const crypto = require('crypto');

const STATE = Object.freeze({ join: 0, accept: 1, waiting: 2, left: 3, kicked: 4, rejected: 5, full: 6 });
const NOTE = Object.freeze({ acceptedInvite: 0, acceptedRequest: 1, left: 2, kicked: 3, invitation: 4, request: 5 });
const MAX_REQUESTS = 5;  // open join requests per player
const MAX_INVITES = 10;  // open invitations per team

const refuse = (code, extra = {}) => ({ status: 409, json: { errorCode: code, response: { success: false, message: code }, ...extra } });
const ok = (json) => ({ status: 200, json });

class TeamMemberService {
  constructor({ teams, accounts, publish }) {
    this.teams = teams;
    this.accounts = accounts;
    this.publish = publish;
    // The team module's reset and removals reach this state too.
    const reset = teams.reset.bind(teams);
    teams.reset = () => { reset(); this.reset(); };
    const remove = teams.remove.bind(teams);
    teams.remove = (userId, type) => {
      const teamId = teams.memberOf.get(userId);
      remove(userId, type);
      if (teamId !== undefined) this.history.set(`${teamId}:${userId}`, type === 3 ? STATE.left : STATE.kicked);
    };
    this.reset();
  }

  reset() {
    for (const timer of this.timers || []) clearTimeout(timer);
    this.timers = new Set();
    this.invites = new Map();    // inviteId -> { id, teamId, userId, by }
    this.requests = new Map();   // requestId -> { id, teamId, userId }
    this.history = new Map();    // "teamId:userId" -> STATE.left | STATE.kicked
    this.refused = new Set();    // "teamId:userId": a request or an invitation was refused
    this.policies = new Map();   // teamId -> policy; the default below for the others
    this.policy = { answer: 'accept', delayMs: 1500 };
  }

  // ---- reading ----
  winRate(userId) {
    const account = this.accounts.has(userId) ? this.accounts.get(userId) : null;
    return account ? Math.round((Number(account.rate) || 0) * 100) : 0;
  }

  level(userId) {
    return this.accounts.has(userId) ? this.accounts.get(userId).level : 1;
  }

  inviteOf(teamId, userId) {
    for (const i of this.invites.values()) if (i.teamId === teamId && i.userId === userId) return i;
    return null;
  }

  requestOf(teamId, userId) {
    for (const r of this.requests.values()) if (r.teamId === teamId && r.userId === userId) return r;
    return null;
  }

  stateOf(team, userId) {
    const key = `${team.teamId}:${userId}`;
    if (this.history.has(key)) return this.history.get(key);
    if (this.refused.has(key)) return STATE.rejected;
    if (this.inviteOf(team.teamId, userId)) return STATE.accept;
    if (this.requestOf(team.teamId, userId)) return STATE.waiting;
    if (team.members.length >= 20) return STATE.full;
    return STATE.join;
  }

  row(team, userId) {
    const invite = this.inviteOf(team.teamId, userId);
    return {
      teamId: team.teamId, name: team.name, usersCount: team.members.length,
      joinConditions: [{ param: 'level', value: team.joinConditions.level }, { param: 'winRate', value: team.joinConditions.winRate }],
      logo: team.logo, state: this.stateOf(team, userId), inviteId: invite ? invite.id : '',
    };
  }

  sortedTeams() {
    return [...this.teams.teams.values()].sort((a, b) => a.teamId - b.teamId);
  }

  // ---- notifications ----
  notify(userId, type, { teamId, teamName, userName, fromUserId, id }) {
    const note = { _id: id || crypto.randomBytes(6).toString('hex'), type, userId: fromUserId ?? userId, teamId, userName, teamName, seen: false };
    if (!this.teams.notifications.has(userId)) this.teams.notifications.set(userId, []);
    this.teams.notifications.get(userId).unshift(note);
    this.publish(`user_${userId}_client`, { event: 68, ...note });
    return note;
  }

  dropNotification(userId, id) {
    const list = this.teams.notifications.get(userId);
    if (list) this.teams.notifications.set(userId, list.filter((n) => n._id !== id));
  }

  // Leaders from 9000 up are bots; signed-in players and the seeded 501 to 503 answer themselves.
  isBot(userId) {
    return userId >= 9000;
  }

  // ---- membership steps ----
  request(teamId, userId) {
    const team = this.teams.teams.get(teamId);
    const request = { id: crypto.randomBytes(6).toString('hex'), teamId, userId };
    this.requests.set(request.id, request);
    this.notify(team.leader, NOTE.request, { id: request.id, teamId, teamName: team.name, userName: this.teams.nameOf(userId), fromUserId: userId });
    if (this.isBot(team.leader)) this.botAnswer(request);
    return request;
  }

  botAnswer(request) {
    const policy = this.policies.get(request.teamId) || this.policy;
    if (policy.answer === 'none') return;
    const timer = setTimeout(() => {
      this.timers.delete(timer);
      if (!this.requests.has(request.id)) return;
      try {
        this.answerRequest(request, policy.answer === 'accept');
      } catch (e) {
        process.stderr.write(`teams: a bot leader could not answer: ${e.message}\n`);
      }
    }, policy.delayMs);
    this.timers.add(timer);
  }

  answerRequest(request, accept) {
    this.requests.delete(request.id);
    const team = this.teams.teams.get(request.teamId);
    this.dropNotification(team.leader, request.id);
    if (!accept) {
      this.refused.add(`${request.teamId}:${request.userId}`);
      return;
    }
    this.clearOpen(request.userId);
    this.teams.add(request.teamId, request.userId);
    this.notify(request.userId, NOTE.acceptedRequest, { teamId: team.teamId, teamName: team.name, userName: this.teams.nameOf(team.leader), fromUserId: team.leader });
  }

  invite(teamId, userId, by) {
    const team = this.teams.teams.get(teamId);
    const invite = { id: crypto.randomBytes(6).toString('hex'), teamId, userId, by };
    this.invites.set(invite.id, invite);
    this.notify(userId, NOTE.invitation, { id: invite.id, teamId, teamName: team.name, userName: this.teams.nameOf(by), fromUserId: by });
    return invite;
  }

  // A player who joined a team has no open requests or invitations left.
  clearOpen(userId) {
    for (const [id, r] of this.requests) if (r.userId === userId) this.requests.delete(id);
    for (const [id, i] of this.invites) if (i.userId === userId) { this.invites.delete(id); this.dropNotification(userId, id); }
  }

  // A user with an account, a team, or a team he left.
  known(userId) {
    if (this.accounts.has(userId) || this.teams.memberOf.has(userId)) return true;
    for (const key of this.history.keys()) if (key.endsWith(`:${userId}`)) return true;
    return false;
  }

  // Why `userId` cannot be invited into `team` (a refusal code), or 0.
  inviteRefusal(team, userId) {
    if (!this.known(userId)) return 7;
    if (this.teams.memberOf.get(userId) === team.teamId) return 5;
    const key = `${team.teamId}:${userId}`;
    if (this.history.has(key)) return 6;
    if (this.refused.has(key)) return 16;
    if (this.requestOf(team.teamId, userId)) return 1;
    if (this.inviteOf(team.teamId, userId)) return 2;
    if (team.members.length >= 20) return 8;
    if (this.teams.memberOf.has(userId)) return 5;
    if ([...this.invites.values()].filter((i) => i.teamId === team.teamId).length >= MAX_INVITES) return 12;
    if (this.level(userId) < team.joinConditions.level) return 18;
    return 0;
  }

  // ---- the routes ----
  routes({ withTeamToken, inTeam }) {
    const body = (ctx) => { try { return JSON.parse(ctx.body); } catch { return null; } };
    return [
      ['GET /tgapi/team/list/', withTeamToken((userId, ctx) => {
        const page = Math.max(1, Number(ctx.query.get('page')) || 1);
        const limit = Math.min(50, Math.max(1, Number(ctx.query.get('limit')) || 10));
        const rows = this.sortedTeams().slice((page - 1) * limit, page * limit).map((t) => this.row(t, userId));
        return ok(rows);
      })],
      ['POST /tgapi/team/search/', withTeamToken((userId, ctx) => {
        const key = (new URLSearchParams(ctx.body).get('key') || '').trim().toLowerCase();
        if (!key) return ok([]);
        const rows = this.sortedTeams().filter((t) => t.name.toLowerCase().includes(key) || String(t.teamId) === key)
          .slice(0, 50).map((t) => this.row(t, userId));
        return ok(rows);
      })],
      ['POST /tgapi/user/request/', withTeamToken((userId, ctx) => {
        const teamId = Number(new URLSearchParams(ctx.body).get('requestTeamId'));
        const team = this.teams.teams.get(teamId);
        if (!team) return refuse(3);
        if (this.teams.memberOf.has(userId)) return refuse(5);
        const key = `${teamId}:${userId}`;
        if (this.history.has(key)) return refuse(6);
        if (this.refused.has(key)) return refuse(16);
        if (this.requestOf(teamId, userId)) return refuse(1);
        if (team.members.length >= 20) return refuse(8);
        if ([...this.requests.values()].filter((r) => r.userId === userId).length >= MAX_REQUESTS) return refuse(12);
        const level = { match: this.level(userId) >= team.joinConditions.level, conditionValue: team.joinConditions.level };
        const winRate = { match: this.winRate(userId) >= team.joinConditions.winRate, conditionValue: team.joinConditions.winRate };
        if (!level.match || !winRate.match) return refuse(9, { requirements: { level, winRate } });
        this.request(teamId, userId);
        return ok({ success: true });
      })],
      ['POST /tgapi/user/acceptInvite', withTeamToken((userId, ctx) => {
        const b = body(ctx);
        if (!b || typeof b.inviteId !== 'string' || typeof b.accept !== 'boolean') return { status: 400, json: { error: 'inviteId and accept' } };
        const invite = this.invites.get(b.inviteId);
        if (!invite || invite.userId !== userId) return refuse(3);
        this.invites.delete(invite.id);
        this.dropNotification(userId, invite.id);
        const team = this.teams.teams.get(invite.teamId);
        if (!b.accept) {
          this.refused.add(`${invite.teamId}:${userId}`);
          return ok({ success: true });
        }
        if (this.teams.memberOf.has(userId)) return refuse(5);
        if (team.members.length >= 20) return refuse(8);
        this.clearOpen(userId);
        this.teams.add(invite.teamId, userId);
        return ok({ success: true });
      })],
      ['POST /tgapi/team/acceptRequest', inTeam((userId, team, ctx) => {
        const b = body(ctx);
        if (!b || typeof b.requestId !== 'string' || typeof b.accept !== 'boolean') return { status: 400, json: { error: 'requestId and accept' } };
        if (team.leader !== userId) return refuse(2);
        const request = this.requests.get(b.requestId);
        if (!request || request.teamId !== team.teamId) return refuse(3);
        if (b.accept && this.teams.memberOf.has(request.userId)) {
          this.requests.delete(request.id);
          return refuse(5);
        }
        if (b.accept && team.members.length >= 20) return refuse(8);
        this.answerRequest(request, b.accept);
        return ok({ success: true });
      })],
      ['POST /tgapi/team/invite/', inTeam((userId, team, ctx) => {
        const invited = body(ctx)?.invitedUserId;
        if (!Number.isInteger(invited)) return refuse(7);
        const code = this.inviteRefusal(team, invited);
        if (code) return refuse(code);
        this.invite(team.teamId, invited, userId);
        return ok({ success: true });
      })],
      ['POST /tgapi/team/canInvite/', inTeam((userId, team, ctx) => {
        const invited = body(ctx)?.invitedUserId;
        if (!Number.isInteger(invited)) return refuse(7);
        const code = this.inviteRefusal(team, invited);
        // The check answers only what the profile shows: pending, left or fired, full, limit, refused.
        if ([2, 6, 8, 12, 16].includes(code)) return refuse(code);
        if (code) return refuse(code === 1 ? 2 : code);
        return ok({ success: true });
      })],
    ];
  }

  // ---- control ----
  commands() {
    const int = (b, key) => {
      if (!Number.isInteger(b[key])) throw new Error(`"${key}" must be an integer`);
      return b[key];
    };
    const team = (b) => {
      const t = this.teams.teams.get(int(b, 'teamId'));
      if (!t) throw new Error('no such team');
      return t;
    };
    return [
      ['POST /teams/policy', (b) => {
        if (!['accept', 'reject', 'none'].includes(b.answer)) throw new Error('"answer" must be accept, reject or none');
        const policy = { answer: b.answer, delayMs: Number.isInteger(b.delayMs) && b.delayMs >= 0 ? b.delayMs : 1500 };
        if (b.teamId === undefined) {
          this.policy = policy;
          this.policies.clear();
        } else {
          this.policies.set(team(b).teamId, policy);
        }
        return { policy };
      }],
      ['POST /teams/invite', (b) => {
        const t = team(b);
        const userId = int(b, 'userId');
        const code = this.inviteRefusal(t, userId);
        if (code) throw new Error(`the invitation is refused with code ${code}`);
        return { inviteId: this.invite(t.teamId, userId, t.leader).id };
      }],
      ['POST /teams/request', (b) => {
        const t = team(b);
        const userId = int(b, 'userId');
        if (this.teams.memberOf.has(userId)) throw new Error(`user ${userId} is in a team`);
        if (this.requestOf(t.teamId, userId)) throw new Error('that request is open already');
        const request = { id: crypto.randomBytes(6).toString('hex'), teamId: t.teamId, userId };
        this.requests.set(request.id, request);
        this.notify(t.leader, NOTE.request, { id: request.id, teamId: t.teamId, teamName: t.name, userName: this.teams.nameOf(userId), fromUserId: userId });
        return { requestId: request.id };
      }],
      ['GET /teams/pending', () => ({ invites: [...this.invites.values()], requests: [...this.requests.values()] })],
    ];
  }

  register(app) {
    for (const [route, handler] of this.routes(this.teams.guards())) app.http.routes.set(route, handler);
    for (const [command, fn] of this.commands()) app.control.commands.set(command, fn);
  }
}

module.exports = { TeamMemberService, STATE, NOTE };
