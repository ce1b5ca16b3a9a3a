'use strict';
// The tables of the socket hub: a search for a table (event 1, or the partner replay 31) seats the
// player in a new room of that type with three bots. The room's private events go on
// "user_<id>_client", the events for every seat on "room_<id>_client" once the player has
// subscribed to it; the moves come back on "room_<id>_server". The game itself is lib/game/.

const log = require('./log');
const { Room } = require('./game/room');
const { Random } = require('./game/random');
const { roomType, EXPERIENCE } = require('./game/room-types');
const { readSetup, SetupError } = require('./game/setup');
const { isCard } = require('./game/cards');
const { DEFAULT_TURN_TIMEOUT_MS, realTimers } = require('./game/pacing');
const wire = require('./game/wire');
const { onChat } = require('./game/chat');
const { RejoinService } = require('./rejoin');
const { GIFT_EVENT } = require('./gifts');

// How long a new room waits for its player to subscribe to the room channel before it is dropped.
const SUBSCRIBE_DEADLINE_MS = 10000;
const FIRST_BOT_ID = 900001;
const ROOM_CLIENT = /^room_(.+)_client$/;
const ROOM_SERVER = /^room_(.+)_server$/;
// The client's refusal code for a room that cannot be played.
const ROOM_UNAVAILABLE = 6;
// A tournament table refused (no tournament service).
const TOURNAMENT_REFUSED = 7;

class TableService {
  // settings: the start values of { timeScale, turnTimeoutMs, seed }.
  constructor({ hub, settings = {}, timers = realTimers }) {
    this.hub = hub;
    this.timers = timers;
    this.startSettings = {
      timeScale: settings.timeScale ?? 1,
      turnTimeoutMs: settings.turnTimeoutMs ?? DEFAULT_TURN_TIMEOUT_MS,
      seed: settings.seed ?? (Date.now() >>> 0),
    };
    // userId -> { red, green, exp, bestScore } won or lost here: the chips and the best score are
    // credited to the account store at once (the lobby's balance shows them), and a reset that
    // keeps the accounts takes them back out.
    this.changes = new Map();
    this.rejoin = new RejoinService({ hub, tables: this, timers });
    this.fastGame = null;  // the fast room's videos (lib/fast-game.js), when the server has them
    this.tournaments = null;  // the tournaments (lib/tournaments.js), when the server has them
    this.teams = null;  // the teams (lib/teams.js) and their battles (lib/battles.js), when the server has them
    this.battles = null;
    this.gifts = null;  // the gifts (lib/gifts.js), when the server has them
    this.resetState();
    hub.events.on('subscribe', ({ userId, channel }) => this.onSubscribe(userId, channel));
  }

  resetState() {
    for (const room of (this.rooms || new Map()).values()) room.stop();
    for (const handle of (this.deadlines || new Map()).values()) this.timers.cancel(handle);
    this.rejoin.reset();
    this.settings = { ...this.startSettings };
    this.seedRandom = new Random(this.settings.seed);
    this.rooms = new Map();       // roomId -> Room
    this.roomOfUser = new Map();  // userId -> roomId of the user's latest room
    this.setups = new Map();      // userId -> the setup of the user's next room
    this.deadlines = new Map();   // roomId -> the subscription deadline's timer
    this.nextRoomNumber = 1;
    this.nextBotId = FIRST_BOT_ID;
  }

  // `accountsReset`: the account store was reset too, so there is nothing to take back.
  reset({ accountsReset = false } = {}) {
    this.resetState();
    if (!accountsReset) {
      for (const [userId, changes] of this.changes) {
        const account = this.hub.accounts.get(userId);
        account.red = Math.max(0, account.red - changes.red);
        account.green = Math.max(0, account.green - changes.green);
        account.bestScore = changes.bestScoreBefore;
      }
    }
    this.changes.clear();
  }

  // --- the players' messages ---------------------------------------------------------------

  // Find room (1) and partner replay (31): a new room of the type asked for.
  findRoom(userId, data) {
    const type = roomType(data.roomType);
    const client = `user_${userId}_client`;
    if (!type || type.disabled) {
      log.warn(`user ${userId} asked for room type ${JSON.stringify(data.roomType)}, which cannot be played`);
      this.hub.publish(client, wire.refusePlay(ROOM_UNAVAILABLE));
      return;
    }
    if (type.name === 'friends') {
      // The client answers this permission with its friends popup; a friends table is made by the
      // create and join messages (63, 64, lib/friends.js), which start it here once the partner is chosen.
      log.info(`user ${userId} may open a friends table; no table is made for the search itself`);
      this.hub.publish(client, wire.allowPlay(type.name));
      return;
    }
    // A tournament table: the player must be a member of a running tournament with games left.
    const tournament = typeof data.tournament === 'string' && data.tournament !== '' ? data.tournament : null;
    if (tournament) {
      const refusal = this.tournaments ? this.tournaments.refusal(userId, tournament, type.name) : TOURNAMENT_REFUSED;
      if (refusal !== null) {
        log.warn(`user ${userId} may not play a ${type.name} game of tournament ${tournament} (code ${refusal})`);
        this.hub.publish(client, wire.refusePlay(refusal));
        return;
      }
    }
    const old = this.roomOf(userId);
    if (old && old.phase !== 'ended' && old.phase !== 'closed') old.leave(userId);
    this.rejoin.forget(userId);
    if (type.name === 'fast' && this.fastGame) this.fastGame.seated(userId);

    const setup = this.setups.get(userId) || {};
    this.setups.delete(userId);
    const roomId = `${type.name}-${this.nextRoomNumber++}`;
    const dealRandom = new Random(this.seedRandom.int(2 ** 32));
    const thinkRandom = new Random(this.seedRandom.int(2 ** 32));
    const playerSeat = setup.seat ?? dealRandom.int(4);
    const seats = [0, 1, 2, 3].map((seat) => {
      if (seat === playerSeat) return { userId, bot: false, info: this.playerInfo(userId) };
      const botId = this.nextBotId++;
      return { userId: botId, bot: true, info: botInfo(botId, dealRandom) };
    });
    const room = new Room({
      id: roomId, type, seats, setup, dealRandom, thinkRandom, log,
      timers: this.timers, settings: this.settings,
      out: {
        toUser: (id, payload) => this.hub.publish(`user_${id}_client`, payload),
        toRoom: (payload) => {
          this.hub.publish(`room_${roomId}_client`, payload);
          if (payload.event === wire.EVENT.UPDATE_GLOBAL_SCORE && payload.gameEnded) this.rejoin.gameEnded(room, payload);
        },
      },
      settle: (id, result) => this.settle(id, result),
    });
    // A battle search: the table counts for the player's team battle while he has games left.
    if (data.battle === true && this.battles) {
      const battle = this.battles.canPlay(userId);
      room.battleResult = (players) => this.battles.gameEnded(type.name, players.map((p) => ({ ...p, battle })));
      log.info(`user ${userId} asked for a battle table: ${battle ? 'it counts for his team' : 'a plain table (no games left or no team)'}`);
    }
    if (tournament) {
      room.tournament = tournament;
      room.tournamentResult = () => this.tournaments.gameEnded(room);
      room.onLeave = (leaver) => this.tournaments.left(room, leaver);
    }
    this.rooms.set(roomId, room);
    this.roomOfUser.set(userId, roomId);
    log.info(`user ${userId} seated at ${roomId}, seat ${playerSeat}, with three bots${tournament ? ` (tournament ${tournament})` : ''}`);
    room.toUser(userId, wire.allowPlay(type.name));
    room.toUser(userId, wire.joinRoom(roomId));
    if (this.hub.isSubscribed(userId, `room_${roomId}_client`)) {
      room.start();
    } else {
      this.deadlines.set(roomId, this.timers.after(SUBSCRIBE_DEADLINE_MS, () => {
        this.deadlines.delete(roomId);
        if (room.phase !== 'waiting') return;
        log.warn(`${roomId}: user ${userId} never subscribed to the room channel; the room is closed`);
        room.stop();
      }));
    }
  }

  // A friends table whose partner was chosen: a room of type "friends" under the friends table's
  // id, the players at their seats (a bot on a seat without one: `seatUserIds` holds null there),
  // started as soon as every player has subscribed to the room channel.
  startFriendsRoom(roomId, seatUserIds) {
    const type = roomType('friends');
    const dealRandom = new Random(this.seedRandom.int(2 ** 32));
    const thinkRandom = new Random(this.seedRandom.int(2 ** 32));
    const seats = seatUserIds.map((id) => {
      if (id !== null && id !== undefined) return { userId: id, bot: false, info: this.playerInfo(id) };
      const botId = this.nextBotId++;
      return { userId: botId, bot: true, info: botInfo(botId, dealRandom) };
    });
    for (const s of seats.filter((x) => !x.bot)) {
      const old = this.roomOf(s.userId);
      if (old && old.phase !== 'ended' && old.phase !== 'closed') old.leave(s.userId);
    }
    // The stage a test set for one of the players' next tables (its seat is ignored: the friends
    // sit where the master chose).
    const owner = seats.find((x) => !x.bot && this.setups.has(x.userId));
    const setup = owner ? { ...this.setups.get(owner.userId), seat: undefined } : {};
    if (owner) this.setups.delete(owner.userId);
    const room = new Room({
      id: roomId, type, seats, setup, dealRandom, thinkRandom, log,
      timers: this.timers, settings: this.settings,
      out: {
        toUser: (id, payload) => this.hub.publish(`user_${id}_client`, payload),
        toRoom: (payload) => this.hub.publish(`room_${roomId}_client`, payload),
      },
      settle: (id, result) => this.settle(id, result),
    });
    room.waitForEveryPlayer = true;
    this.rooms.set(roomId, room);
    for (const s of seats.filter((x) => !x.bot)) this.roomOfUser.set(s.userId, roomId);
    log.info(`friends table ${roomId}: ${seats.map((x) => x.userId).join(', ')} seated`);
    this.startWhenSubscribed(room);
    return room;
  }

  everyPlayerSubscribed(room) {
    return room.humans().every((s) => this.hub.isSubscribed(s.userId, `room_${room.id}_client`));
  }

  startWhenSubscribed(room) {
    if (this.everyPlayerSubscribed(room)) {
      room.start();
      return;
    }
    this.deadlines.set(room.id, this.timers.after(SUBSCRIBE_DEADLINE_MS, () => {
      this.deadlines.delete(room.id);
      if (room.phase !== 'waiting') return;
      log.warn(`${room.id}: a player never subscribed to the room channel; the room is closed`);
      room.stop();
    }));
  }

  onSubscribe(userId, channel) {
    this.rejoin.onSubscribe(userId, channel);
    const match = ROOM_CLIENT.exec(channel);
    const room = match && this.rooms.get(match[1]);
    if (!room || room.phase !== 'waiting' || !room.hasSeated(userId)) return;
    if (room.waitForEveryPlayer && !this.everyPlayerSubscribed(room)) return;
    this.timers.cancel(this.deadlines.get(room.id));
    this.deadlines.delete(room.id);
    room.start();
  }

  // Stop waiting (27): a room not yet dealt is closed; the client is told it is out of the queue.
  stopWaiting(userId) {
    const room = this.roomOf(userId);
    if (!room || room.phase === 'ended' || room.phase === 'closed') return;
    if (room.phase === 'waiting' || room.phase === 'seated') room.stop();
    room.toUser(userId, wire.forceLeaveUser());
  }

  // A message on "room_<id>_server".
  onRoomMessage(userId, channel, data) {
    const match = ROOM_SERVER.exec(channel);
    const room = match && this.rooms.get(match[1]);
    if (!room) {
      log.warn(`user ${userId} sent event ${data.event} to ${channel}, which is no table`);
      return;
    }
    switch (data.event) {
      case wire.EVENT.CARD:
      case wire.EVENT.TALK:
      case wire.EVENT.ANNOUNCE:
        room.onClientMove(userId, data);
        break;
      case wire.EVENT.FORCE_LEAVE:
        room.leave(userId);
        break;
      case wire.EVENT.EMOJI:
        onChat(room, userId, data);
        break;
      case GIFT_EVENT:
        if (this.gifts) this.gifts.onGift(room, userId, data);
        else log.warn(`${room.id}: a gift from user ${userId}, but this server has no gifts`);
        break;
      default:
        log.warn(`${room.id}: event ${data.event} from user ${userId} is not handled`);
    }
  }

  // --- control ------------------------------------------------------------------------------

  setSettings({ timeScale, turnTimeoutMs, seed }) {
    if (timeScale !== undefined) {
      if (typeof timeScale !== 'number' || !Number.isFinite(timeScale) || timeScale < 0) throw new SetupError('"timeScale" must be a number >= 0');
      this.settings.timeScale = timeScale;
    }
    if (turnTimeoutMs !== undefined) {
      if (!Number.isInteger(turnTimeoutMs) || turnTimeoutMs < 1) throw new SetupError('"turnTimeoutMs" must be a positive integer');
      this.settings.turnTimeoutMs = turnTimeoutMs;
    }
    if (seed !== undefined) {
      if (!Number.isInteger(seed) || seed < 0 || seed >= 2 ** 32) throw new SetupError('"seed" must be an integer 0..2^32-1');
      this.settings.seed = seed;
      this.seedRandom = new Random(seed);
    }
    return { ...this.settings };
  }

  setSetup(userId, body) {
    this.setups.set(userId, readSetup(body));
  }

  // The user's latest room, or the room of that id.
  findTable({ userId, roomId }) {
    const room = roomId !== undefined ? this.rooms.get(roomId) : this.roomOf(userId);
    if (!room) throw Object.assign(new Error('no such table'), { status: 404 });
    return room;
  }

  inject({ userId, payload, channel = 'room' }) {
    if (payload === null || typeof payload !== 'object' || Array.isArray(payload)) throw new SetupError('"payload" must be an object');
    const room = this.findTable({ userId });
    if (channel === 'room') room.toRoom(payload);
    else if (channel === 'user') room.toUser(userId, payload);
    else throw new SetupError('"channel" must be room or user');
  }

  replaceNextCard(userId, card) {
    if (!isCard(card)) throw new SetupError('"card" must be a card letter');
    this.findTable({ userId }).replacements.set(userId, card);
  }

  roomOf(userId) {
    return this.rooms.get(this.roomOfUser.get(userId)) || null;
  }

  // --- players ------------------------------------------------------------------------------

  // The player's record: the account store's, where the games here are credited.
  record(userId) {
    return this.hub.playerRecord(userId);
  }

  playerInfo(userId) {
    const r = this.record(userId);
    return {
      userId, username: `player${userId}`, name: r.fullName, avatar: r.avatar, total: r.total, level: r.level,
      gender: r.gender, isBot: false, vip: r.vip, bagesLevel: r.bagesLevel, rate: r.rate,
      gifts: this.gifts ? this.gifts.seatGifts(userId) : [], bages: [],
      // A seat's team block never carries the team token.
      teamInfo: this.teams ? this.teams.teamInfo(userId, { withToken: false }) : {},
    };
  }

  // The chips and experience of a game's end: the stake (amount + rake) is paid, the winners get
  // twice the amount back; nobody loses more than the balance holds.
  settle(userId, { type, won, score }) {
    const account = this.hub.accounts.get(userId);
    const changes = this.changes.get(userId) || { red: 0, green: 0, exp: 0, bestScore: 0, bestScoreBefore: account.bestScore };
    let change = won ? type.amount - type.rake : -(type.amount + type.rake);
    change = Math.max(change, -account[type.chip]);
    changes[type.chip] += change;
    account[type.chip] += change;
    const exp = won ? EXPERIENCE.win : EXPERIENCE.loss;
    changes.exp += exp;
    changes.bestScore = Math.max(changes.bestScore, score);
    account.bestScore = Math.max(account.bestScore, score);
    this.changes.set(userId, changes);
    const after = this.record(userId);
    return {
      gainedPoints: exp, bestScore: after.bestScore, red: after.red, green: after.green, edge: after.edge,
      chipsInfo: { red: type.chip === 'red' ? change : 0, green: type.chip === 'green' ? change : 0 },
    };
  }
}

function botInfo(userId, random) {
  return {
    userId, username: `bot${userId}`, name: 'Bot', avatar: '', total: 50 + random.int(500), level: 1 + random.int(40),
    gender: random.int(2), isBot: true, vip: false, bagesLevel: 0, rate: 0.5, gifts: [], bages: [],
  };
}

module.exports = { TableService, SUBSCRIBE_DEADLINE_MS, FIRST_BOT_ID };
