'use strict';
// The team chat: each team's entries, kept newest first with an entity tag, the history route
// (304 without a body for a request naming the current tag), the members' lines on the team's
// server channel, and the entries other modules write: a join (type 1) and a leave (type 2) with
// the user's name as the text, the administration welcome (type 4) of a new team.
//
// Every entry is published on "<teamId>_team_game_client" as event 69 when it is written, so the
// members' open chats see it at once; the history is what a chat opened later reads.

const EVENT_TEAM_CHAT = 69;
const TYPE = Object.freeze({ message: 0, joined: 1, left: 2, announcement: 3, administration: 4 });
const MAX_LINE = 500;

class TeamChat {
  // `teams` holds the teams (their `chat` list and `chatVersion`), the members and the names.
  constructor({ teams, publish, now = () => Date.now() }) {
    this.teams = teams;
    this.publish = publish;  // (channel, data)
    this.now = now;
    teams.chat = this;
  }

  // Writes an entry (any type; tests write the ones the client must skip) and publishes it.
  say(team, userId, message, messageType = TYPE.message, date = new Date(this.now()).toISOString()) {
    const entry = { event: EVENT_TEAM_CHAT, message, userId, messageType, date };
    if (!Array.isArray(team.chat)) team.chat = [];
    team.chat.unshift(entry);
    team.chatVersion = (team.chatVersion ?? 1) + 1;
    this.publish(`${team.teamId}_team_game_client`, entry);
    return entry;
  }

  // For the membership changes of every module: the entries a join and a leave write.
  joined(team, userId) {
    return this.say(team, userId, this.teams.nameOf(userId), TYPE.joined);
  }

  left(team, userId) {
    return this.say(team, userId, this.teams.nameOf(userId), TYPE.left);
  }

  // The first entry of a new team (the client shows its own welcome text).
  welcome(team) {
    return this.say(team, 0, 'Welcome to your team chat', TYPE.administration);
  }

  tag(team) {
    return `"chat-${team.teamId}-${team.chatVersion ?? 1}"`;
  }

  // The history reply for a member of `team`.
  history(team, ifNoneMatch) {
    const tag = this.tag(team);
    if (ifNoneMatch === tag) return { status: 304, headers: { ETag: tag } };
    return { status: 200, json: team.chat ?? [], headers: { ETag: tag } };
  }

  // A member's line on his team's server channel becomes an entry; true when the channel was a
  // team's server channel (handled, whatever became of it).
  onPublish(userId, channel, data) {
    const match = /^(\d+)_team_game_server$/.exec(channel);
    if (!match) return false;
    const team = this.teams.teams.get(Number(match[1]));
    if (!team || this.teams.memberOf.get(userId) !== team.teamId) return true;
    if (!data || typeof data.message !== 'string' || data.message.length === 0 || [...data.message].length > MAX_LINE) return true;
    this.say(team, userId, data.message, TYPE.message);
    return true;
  }

  routes({ inTeam }) {
    return [
      ['GET /tgapi/team/chat/history/', inTeam((_userId, team, ctx) => this.history(team, ctx.headers['if-none-match']))],
    ];
  }

  commands() {
    const teamOf = (b) => {
      const team = Number.isInteger(b.teamId) ? this.teams.teams.get(b.teamId) : undefined;
      if (!team) throw new Error('"teamId" must name a team');
      return team;
    };
    return [
      // An entry of any type, by anyone (a former member too), at an optional date.
      ['POST /chat/say', (b) => {
        const team = teamOf(b);
        if (!Number.isInteger(b.userId)) throw new Error('"userId" must be an integer');
        if (typeof b.message !== 'string') throw new Error('"message" must be a text');
        const type = Number.isInteger(b.messageType) ? b.messageType : TYPE.message;
        if (b.date !== undefined && Number.isNaN(Date.parse(b.date))) throw new Error('"date" must be an ISO 8601 date');
        const date = b.date === undefined ? undefined : new Date(b.date).toISOString();
        return { entry: this.say(team, b.userId, b.message, type, date), tag: this.tag(team) };
      }],
      // `count` chat lines by the team's members, a minute apart, ending now (not published).
      ['POST /chat/fill', (b) => {
        const team = teamOf(b);
        if (!Number.isInteger(b.count) || b.count < 0 || b.count > 10000) throw new Error('"count" must be 0 to 10000');
        const end = this.now();
        const lines = [];
        for (let i = 0; i < b.count; i++) {
          const userId = team.members[i % team.members.length];
          const long = i % 7 === 0 ? ' and a longer line that wraps over two rows of the chat window to show its height' : '';
          lines.push({ event: EVENT_TEAM_CHAT, message: `Line ${i + 1}${long}`, userId, messageType: TYPE.message,
            date: new Date(end - (b.count - i) * 60_000).toISOString() });
        }
        team.chat = [...lines.reverse(), ...(team.chat ?? [])];
        team.chatVersion = (team.chatVersion ?? 1) + 1;
        return { entries: team.chat.length, tag: this.tag(team) };
      }],
      ['POST /chat/clear', (b) => {
        const team = teamOf(b);
        team.chat = [];
        team.chatVersion = (team.chatVersion ?? 1) + 1;
        return { tag: this.tag(team) };
      }],
      ['GET /chat', (_b, q) => {
        const team = teamOf({ teamId: Number(q.get('teamId')) });
        return { entries: team.chat ?? [], tag: this.tag(team) };
      }],
    ];
  }
}

module.exports = { TeamChat, TYPE, EVENT_TEAM_CHAT };
