'use strict';
// Gifts at the table: the catalogue, the pictures, and the gift message (event 25) checked and paid
// in gold.
//
// Game server:
//   POST /api/getAllGifts/       the catalogue {"gifts": [...]}: the fixtures' gifts (lobby-fixtures.js)
//                                or the one `POST /gifts` set, "{origin}" in a "src" replaced by this
//                                server's address.
//   GET  /gifts/<id>.png         the picture of a gift of the catalogue by its id (the fixtures'
//                                pictures also stand under their names, lib/http-api.js).
//   GET  /gifts/not-an-image.png 200 with text that is no picture.
//   Event 25 on room_<id>_server {"giftId", "receiverId"}: checked (a gift of the catalogue that is
//   offered; a VIP-only gift only from a VIP player; the receiver seated at that table, not the sender;
//   the sender's gold covers the price). Then the price leaves the sender's gold, the sender gets
//   {"event": 25, "success": true, "giftId"} on user_<id>_client and every seat {"event": 26,
//   "userId", "giftId", "receiverId"} on the room channel, and the receiver's list of gifts (the
//   seats' "gifts" of PLAYERS_INFO and the friends events) grows. Refused: {"event": 25, "success":
//   false, "error"} to the sender: "notEnough", "unknownGift", "vipOnly", "notSeated" or "badMessage".
// Control:
//   POST /gifts {gifts?: [...], received?: {"<userId>": [ids]}}: the catalogue until reset (entries
//        as the client reads them, not checked: a test may send any), and the gifts players hold.
//   GET  /gifts/ledger: {"ledger": [{senderId, receiverId, giftId, price, yellowAfter, roomId}],
//        "refusals": [{senderId, giftId, receiverId, error}], "received": {"<userId>": [ids]}}.

const lobby = require('./lobby-fixtures');
const png = require('./png');
const log = require('./log');

const GIFT_EVENT = 25;
const GIFT_GET_EVENT = 26;

class GiftService {
  constructor({ accounts }) {
    this.accounts = accounts;
    this.reset();
  }

  reset() {
    this.custom = null;        // the catalogue `POST /gifts` set, or null for the fixtures'
    this.received = new Map(); // userId -> [giftId] in the order received
    this.ledger = [];
    this.refusals = [];
  }

  // Hooks the service into the server: its routes, its picture, its control commands, the tables
  // (event 25 and the seats' gifts) and the friends events' player records.
  register(app) {
    for (const [route, handler] of this.routes()) app.http.routes.set(route, handler);
    app.http.pictures.push((pathname) => this.picture(pathname));
    for (const [command, fn] of this.commands()) app.control.commands.set(command, fn);
    app.tables.gifts = this;
    app.friends.gifts = this;
  }

  catalogue(origin) {
    if (!this.custom) return lobby.gifts(origin);
    const gifts = this.custom.map((g) => {
      if (g === null || typeof g !== 'object' || typeof g.src !== 'string') return g;
      return { ...g, src: g.src.split('{origin}').join(origin) };
    });
    return { gifts };
  }

  // The gift of that id as the server knows it (only well-formed entries count).
  gift(id) {
    const { gifts } = this.catalogue('');
    return gifts.find((g) => g && typeof g === 'object' && g.id === id && Number.isInteger(g.price)) || null;
  }

  giftIds(userId) {
    return [...(this.received.get(userId) || [])];
  }

  // The seats' "gifts" of PLAYERS_INFO.
  seatGifts(userId) {
    return this.giftIds(userId).map((id) => ({ id }));
  }

  picture(pathname) {
    const match = /^\/gifts\/(\d+)\.png$/.exec(pathname);
    if (!match) return null;
    const id = Number(match[1]);
    return this.gift(id) ? png.giftPng(id) : null;
  }

  // ---- the gift message ------------------------------------------------------------------------

  refuse(room, senderId, data, error) {
    this.refusals.push({ senderId, giftId: data.giftId, receiverId: data.receiverId, error });
    log.warn(`${room.id}: gift ${JSON.stringify(data.giftId)} from ${senderId} to ${JSON.stringify(data.receiverId)} refused: ${error}`);
    room.toUser(senderId, { event: GIFT_EVENT, success: false, error });
  }

  onGift(room, senderId, data) {
    const seat = room.seatOf(senderId);
    if (!seat || seat.bot) return this.refuse(room, senderId, data, 'notSeated');
    if (!Number.isInteger(data.giftId) || !Number.isInteger(data.receiverId)) return this.refuse(room, senderId, data, 'badMessage');
    const gift = this.gift(data.giftId);
    if (!gift || gift.show !== true || gift.price < 0) return this.refuse(room, senderId, data, 'unknownGift');
    const account = this.accounts.get(senderId);
    if (gift.vip === true && account.vip !== true) return this.refuse(room, senderId, data, 'vipOnly');
    const receiver = room.seatOf(data.receiverId);
    if (!receiver || data.receiverId === senderId) return this.refuse(room, senderId, data, 'notSeated');
    if ((account.yellow || 0) < gift.price) return this.refuse(room, senderId, data, 'notEnough');
    account.yellow -= gift.price;
    const list = this.received.get(data.receiverId) || [];
    list.push(gift.id);
    this.received.set(data.receiverId, list);
    // A later PLAYERS_INFO of this table (a rejoin) lists it too.
    if (receiver.info && Array.isArray(receiver.info.gifts)) receiver.info.gifts.push({ id: gift.id });
    this.ledger.push({ senderId, receiverId: data.receiverId, giftId: gift.id, price: gift.price, yellowAfter: account.yellow, roomId: room.id });
    log.info(`${room.id}: gift ${gift.id} (${gift.price} gold) from ${senderId} to ${data.receiverId}`);
    room.toUser(senderId, { event: GIFT_EVENT, success: true, giftId: gift.id });
    room.toRoom({ event: GIFT_GET_EVENT, userId: senderId, giftId: gift.id, receiverId: data.receiverId });
    return undefined;
  }

  // ---- routes and control ----------------------------------------------------------------------

  routes() {
    return [
      ['POST /api/getAllGifts/', (ctx) => ({ status: 200, json: this.catalogue(ctx.origin) })],
      ['GET /gifts/not-an-image.png', () => ({ status: 200, text: 'this is no picture', type: 'image/png' })],
    ];
  }

  set(body) {
    const fail = (text) => { throw Object.assign(new Error(text), { status: 400 }); };
    if (body.gifts !== undefined) {
      if (!Array.isArray(body.gifts)) fail('"gifts" must be a list');
      this.custom = body.gifts;
    }
    if (body.received !== undefined) {
      if (body.received === null || typeof body.received !== 'object' || Array.isArray(body.received)) fail('"received" must be an object');
      for (const [key, ids] of Object.entries(body.received)) {
        const userId = Number(key);
        if (!Number.isSafeInteger(userId) || !Array.isArray(ids) || !ids.every(Number.isInteger)) fail('"received" maps player ids to lists of gift ids');
        this.received.set(userId, [...ids]);
      }
    }
    return { catalogue: this.catalogue('{origin}') };
  }

  state() {
    return {
      ledger: this.ledger,
      refusals: this.refusals,
      received: Object.fromEntries([...this.received].map(([id, list]) => [String(id), list])),
    };
  }

  commands() {
    return [
      ['POST /gifts', (b) => this.set(b)],
      ['GET /gifts/ledger', () => this.state()],
    ];
  }
}

module.exports = { GiftService, GIFT_EVENT, GIFT_GET_EVENT };
