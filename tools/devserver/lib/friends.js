'use strict';
// Friends games: a player with a valid ticket (a 24-hour password bought with the ticket route)
// creates a private table (63); friends join it with the password (64); the game master chooses
// his partner among them (65 on the table's room channel), and the game starts with the master and
// the partner as one team and the other friends (or bots) as the other: a room of the tables
// (lib/tables.js) under the friends table's id, which seats the players (16) and deals. The answers
// are the events 58 to 62 on the players' own channels; the table's channel opens for each member
// with the room-joined event (2).

const crypto = require('crypto');
const log = require('./log');

const EVENT = Object.freeze({
  JOIN_ROOM: 2,
  ALLOW_CREATE_FRIENDS_GAME: 58,
  ALLOW_JOIN_FRIENDS_GAME: 59,
  FRIENDS_PARTNER_CHOSEN: 60,
  FRIEND_JOINED: 61,
  FRIEND_LEFT: 62,
  CREATE_FRIENDS_GAME: 63,
  JOIN_FRIENDS_GAME: 64,
  CHOOSE_PARTNER: 65,
});

const TICKET_MS = 24 * 60 * 60 * 1000;
// The refusal messages of a join: a wrong or expired password, or a table that cannot take him.
const WRONG_PASSWORD = 1;
const UNAVAILABLE = 2;
const PASSWORD_LETTERS = 'ABCDEFGHJKLMNPQRSTUVWXYZ23456789';

class FriendsGames {
  // publish(channel, payload); startGame(roomId, seats): the game of a chosen table (seats: four user
  // ids in turn order, null for a bot); price: { amount, chipType } of a ticket; now() in ms.
  constructor({ accounts, publish, startGame, price, now = () => Date.now() }) {
    this.accounts = accounts;
    this.publish = publish;
    this.startGame = startGame;
    this.price = price;
    this.now = now;
    this.reset();
  }

  reset() {
    this.tables = new Map();  // roomId -> table
    this.nextTable = 1;
  }

  // --- the ticket -----------------------------------------------------------------------------

  ticketValid(account) {
    return Boolean(account.friendsGamePass) && account.friendsGameEndsAt > this.now();
  }

  // The password route: a new 24-hour password for the ticket's price, or code -1 for a player who
  // cannot pay it. The reply carries the balances after the purchase.
  buyTicket(account) {
    const chip = this.price.chipType;
    if (account[chip] < this.price.amount) return { success: false, error: true, code: -1 };
    account[chip] -= this.price.amount;
    let password = '';
    for (const byte of crypto.randomBytes(6)) password += PASSWORD_LETTERS[byte % PASSWORD_LETTERS.length];
    account.friendsGamePass = password;
    account.friendsGameEndsAt = this.now() + TICKET_MS;
    account.friendsGameTimer = TICKET_MS;
    return {
      success: true, error: false, code: 0, friendsGamePass: password, friendsGameTimer: TICKET_MS,
      red: account.red, green: account.green, yellow: account.yellow,
    };
  }

  // --- the tables -----------------------------------------------------------------------------

  tableOf(userId) {
    for (const table of this.tables.values()) if (table.members.includes(userId)) return table;
    return null;
  }

  toUser(userId, payload) {
    this.publish(`user_${userId}_client`, payload);
  }

  // The player record the friends events carry.
  userInfo(userId) {
    const a = this.accounts.get(userId);
    return {
      rate: a.rate, userId: a.userId, username: `player${a.userId}`, name: a.fullName, avatarUrl: '',
      total: a.total, level: a.level, gender: a.gender, isPlayer: true, isBot: false, isVIP: a.vip === true,
      bagesLevel: a.bagesLevel, gifts: this.gifts ? this.gifts.giftIds(userId) : [],
    };
  }

  create(userId) {
    const account = this.accounts.get(userId);
    if (!this.ticketValid(account)) {
      log.warn(`user ${userId} may not create a friends table: no valid ticket`);
      this.toUser(userId, { event: EVENT.ALLOW_CREATE_FRIENDS_GAME, allowPlay: false });
      return;
    }
    this.leave(userId);
    const roomId = `friends-${this.nextTable++}`;
    this.tables.set(roomId, { roomId, master: userId, password: account.friendsGamePass, members: [userId], partner: null, started: false, seats: null });
    log.info(`user ${userId} created the friends table ${roomId}`);
    this.toUser(userId, { event: EVENT.ALLOW_CREATE_FRIENDS_GAME, allowPlay: true });
    this.toUser(userId, { event: EVENT.JOIN_ROOM, roomId });
  }

  join(userId, password) {
    const refuse = (message) => this.toUser(userId, { event: EVENT.ALLOW_JOIN_FRIENDS_GAME, allowPlay: false, message });
    const table = [...this.tables.values()].find((t) => typeof password === 'string' && password !== '' && t.password === password);
    if (!table || !this.ticketValid(this.accounts.get(table.master))) return refuse(WRONG_PASSWORD);
    if (table.started || table.members.length >= 4 || table.members.includes(userId)) return refuse(UNAVAILABLE);
    this.leave(userId);
    table.members.push(userId);
    log.info(`user ${userId} joined the friends table ${table.roomId}`);
    this.toUser(userId, { event: EVENT.ALLOW_JOIN_FRIENDS_GAME, allowPlay: true });
    this.toUser(userId, { event: EVENT.JOIN_ROOM, roomId: table.roomId });
    this.toUser(table.master, { event: EVENT.FRIEND_JOINED, userInfo: this.userInfo(userId) });
  }

  // The game master's choice, sent on the table's channel "room_<id>_server".
  choosePartner(userId, channel, data) {
    const match = /^room_(.+)_server$/.exec(channel);
    const roomId = match ? match[1] : null;
    const table = this.tables.get(roomId);
    const partnerId = Number(data.partnerId);
    if (!table || table.master !== userId || table.started || partnerId === userId || !table.members.includes(partnerId)) {
      log.warn(`user ${userId} cannot choose ${data.partnerId} as partner at ${roomId}`);
      return;
    }
    table.partner = partnerId;
    const others = table.members.filter((id) => id !== userId && id !== partnerId);
    // Seats in turn order: master 0, an opponent 1, the partner 2, an opponent 3 (a bot when none).
    const seats = [userId, others[0] ?? null, partnerId, others[1] ?? null];
    table.seats = seats;
    table.started = true;
    this.toUser(userId, { event: EVENT.FRIENDS_PARTNER_CHOSEN, users: [userId, partnerId, ...others].map((id) => this.userInfo(id)) });
    log.info(`friends table ${roomId}: the partner of ${userId} is ${partnerId}; the game starts`);
    this.startGame(roomId, seats);
  }

  // A member leaves (stop waiting, a new table): the others are told; a master's table closes.
  leave(userId) {
    const table = this.tableOf(userId);
    if (!table) return;
    const master = table.master === userId;
    const partner = table.partner === userId;
    table.members = table.members.filter((id) => id !== userId);
    if (partner) table.partner = null;
    for (const id of master ? [...table.members, userId] : [...table.members]) {
      if (id === userId && !master) continue;
      this.toUser(id, { event: EVENT.FRIEND_LEFT, userId, partner, master });
    }
    if (master) this.tables.delete(table.roomId);
  }

  // The tables as the control interface shows them (passwords left out).
  state() {
    return [...this.tables.values()].map(({ password, ...rest }) => ({ ...rest, hasPassword: Boolean(password) }));
  }
}

module.exports = { FriendsGames, EVENT, TICKET_MS, WRONG_PASSWORD, UNAVAILABLE };
