'use strict';
// Players who come back to their table. The table goes on while its player is away (his turns
// time out and the server plays them). When he is back, his welcome request is answered with
// JOIN_ROOM again (the new connection has no room channel yet); once the client has subscribed to
// the room channel, the welcome carries the table as it stands and is followed by the events the
// client needs to go on (lib/game/rejoin.js), all on the player's own channel. The welcome is
// built from the table at that moment: what the room sent before the subscription is in it, what
// it sends after reaches the client after the welcome.
//
// A game that ended while its player was away (its last UPDATE_GLOBAL_SCORE found no connection of
// his on the room channel): his next welcome has no "data" and is followed by that last event.

const log = require('./log');
const wire = require('./game/wire');
const { canRejoin, welcomeData, catchUp } = require('./game/rejoin');

// How long a welcome waits for the client to subscribe to the room channel after JOIN_ROOM; after
// that it is sent all the same.
const SUBSCRIBE_WAIT_MS = 5000;

const roomChannel = (room) => `room_${room.id}_client`;

class RejoinService {
  constructor({ hub, tables, timers }) {
    this.hub = hub;
    this.tables = tables;
    this.timers = timers;
    this.pending = new Map();     // userId -> { conn, room, reply, channel, timer }: waiting for the subscription
    this.missedEnds = new Map();  // userId -> { roomId, payload }: the end of a game he did not see
  }

  // Answers the welcome request of `conn`. `reply(data)` publishes the welcome (14), with "data"
  // unless it is undefined, and returns it.
  welcome(conn, reply) {
    const userId = conn.userId;
    this.cancelPending(userId);
    if (this.missedEnds.has(userId)) {
      this.sendMissedEnd(userId, reply);
      return;
    }
    const room = this.tables.roomOf(userId);
    const seat = room && room.seatOf(userId);
    if (!seat || seat.bot || room.phase === 'ended' || room.phase === 'closed') {
      reply(undefined);
      return;
    }
    room.toUser(userId, wire.joinRoom(room.id));
    // Not seated yet: the room starts, or seats him, once he has subscribed to the room channel.
    if (!room.seatingSent) {
      room.record(userId, reply(undefined));
      return;
    }
    const channel = roomChannel(room);
    if (conn.agSocket.isSubscribed(channel)) {
      this.handBack(conn, room, reply);
      return;
    }
    const timer = this.timers.after(SUBSCRIBE_WAIT_MS, () => {
      this.pending.delete(userId);
      if (!this.hub.connections.has(conn.agSocket.id)) return;
      log.warn(`${room.id}: user ${userId} did not subscribe to ${channel} within ${SUBSCRIBE_WAIT_MS} ms; the welcome goes without it`);
      this.handBack(conn, room, reply);
    });
    this.pending.set(userId, { conn, room, reply, channel, timer });
  }

  // A client subscribed to a channel: the welcome that waited for it goes now.
  onSubscribe(userId, channel) {
    const waiting = this.pending.get(userId);
    if (!waiting || waiting.channel !== channel || !waiting.conn.agSocket.isSubscribed(channel)) return;
    this.cancelPending(userId);
    this.handBack(waiting.conn, waiting.room, waiting.reply);
  }

  handBack(conn, room, reply) {
    const userId = conn.userId;
    if (!canRejoin(room, userId)) {
      // The game ended (or the table closed) while the welcome waited.
      if (this.missedEnds.has(userId)) this.sendMissedEnd(userId, reply);
      else reply(undefined);
      return;
    }
    room.record(userId, reply(welcomeData(room, userId)));
    const events = catchUp(room, userId);
    for (const event of events) room.toUser(userId, event);
    log.info(`${room.id}: user ${userId} is back in phase ${room.phase}, state ${room.state}; ${events.length} events follow the welcome`);
  }

  sendMissedEnd(userId, reply) {
    const { roomId, payload } = this.missedEnds.get(userId);
    this.missedEnds.delete(userId);
    const room = this.tables.rooms.get(roomId);
    const welcome = reply(undefined);
    log.info(`${roomId}: user ${userId} is back after the game ended; its last score follows the welcome`);
    if (room) {
      room.record(userId, welcome);
      room.toUser(userId, payload);
    } else {
      this.hub.publish(`user_${userId}_client`, payload);
    }
  }

  // The last event of the game of `room` has gone out: a player with no connection on the room
  // channel gets it with his next welcome.
  gameEnded(room, payload) {
    for (const seat of room.humans()) {
      if (!this.hub.isSubscribed(seat.userId, roomChannel(room))) this.missedEnds.set(seat.userId, { roomId: room.id, payload });
    }
  }

  // The user sits down at a new table: what is left of an old one is dropped.
  forget(userId) {
    this.cancelPending(userId);
    this.missedEnds.delete(userId);
  }

  cancelPending(userId) {
    const waiting = this.pending.get(userId);
    if (!waiting) return;
    this.timers.cancel(waiting.timer);
    this.pending.delete(userId);
  }

  reset() {
    for (const userId of [...this.pending.keys()]) this.cancelPending(userId);
    this.missedEnds.clear();
  }
}

module.exports = { RejoinService, SUBSCRIBE_WAIT_MS };
