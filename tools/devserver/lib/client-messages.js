'use strict';
// What the server does with a message that the client publishes on one of its "_server" channels:
// the welcome request is answered with the player's welcome (by lib/rejoin.js for a player who
// comes back to his table); the search for a table (event 1) goes
// to the tables (lib/tables.js), which seat the player with three bots, unless the room-search
// setting of the hub says otherwise: no answer at all ("wait": no table is ready), or a refusal
// with its code ("refuse"). Stopping the wait and every message on a room channel go to the tables.
// Friends tables (lib/friends.js) come from the create (63) and join (64) messages; the game
// master's partner choice (65) on a friends table's channel goes there too.

const fixtures = require('./fixtures');
const { EVENT: TABLE_EVENT } = require('./game/wire');
const { EVENT: FRIENDS } = require('./friends');

const USER_SERVER_CHANNEL = /^user_(\d+)_server$/;
const ROOM_SERVER_CHANNEL = /^room_.+_server$/;

// A message on the connection's own user channel only; another user's channel is ignored.
const onOwnChannel = (fn) => (hub, conn, channel, data) => {
  const match = USER_SERVER_CHANNEL.exec(channel);
  if (match && Number(match[1]) === conn.userId) fn(hub, conn.userId, data);
};

function findRoom(hub, userId, data) {
  hub.searches.push({ userId, roomType: data.roomType, tournament: data.tournament, battle: data.battle });
  const search = hub.roomSearch;
  if (search.mode === 'wait') return;  // the client gives up on its own and sends the stop-waiting message
  if (search.mode === 'refuse') {
    const reply = { event: TABLE_EVENT.ALLOW_PLAY, allowPlay: false, message: search.code };
    if (search.blockedUntil) reply.blockedUntil = search.blockedUntil;
    hub.publish(`user_${userId}_client`, reply);
    return;
  }
  hub.tables.findRoom(userId, data);
}

// Each handler gets (hub, conn, channel, data) and answers through the hub.
const handlers = new Map([
  [fixtures.EVENT.WELCOME_USER, (hub, conn, channel) => {
    const match = USER_SERVER_CHANNEL.exec(channel);
    if (!match || Number(match[1]) !== conn.userId) return;  // someone else's channel: ignore
    if (!hub.settings.answerWelcome) return;
    const reply = (game) => {
      const welcome = fixtures.welcome(hub.playerRecord(conn.userId), game);
      hub.publish(`user_${conn.userId}_client`, welcome);
      return welcome;
    };
    // A running game set with /welcome wins; else the player's table, when he comes back to one.
    if (hub.welcomeGames.has(conn.userId)) reply(hub.welcomeGames.get(conn.userId));
    else hub.tables.rejoin.welcome(conn, reply);
  }],
  [TABLE_EVENT.FIND_ROOM, onOwnChannel(findRoom)],
  [TABLE_EVENT.PARTNER_REPLAY, onOwnChannel((hub, userId, data) => hub.tables.findRoom(userId, data))],
  [TABLE_EVENT.STOP_WAITING, onOwnChannel((hub, userId) => {
    hub.stopWaitings.push({ userId });
    hub.tables.stopWaiting(userId);
    hub.friends.leave(userId);
  })],
  [FRIENDS.CREATE_FRIENDS_GAME, onOwnChannel((hub, userId) => hub.friends.create(userId))],
  [FRIENDS.JOIN_FRIENDS_GAME, onOwnChannel((hub, userId, data) => hub.friends.join(userId, data.password))],
]);

function handleClientMessage(hub, conn, channel, data) {
  if (typeof channel !== 'string' || !channel.endsWith('_server')) return;
  if (data === null || typeof data !== 'object' || !Number.isInteger(data.event)) return;
  if (ROOM_SERVER_CHANNEL.test(channel)) {
    if (data.event === FRIENDS.CHOOSE_PARTNER) hub.friends.choosePartner(conn.userId, channel, data);
    else hub.tables.onRoomMessage(conn.userId, channel, data);
    return;
  }
  const handler = handlers.get(data.event);
  if (handler) handler(hub, conn, channel, data);
}

module.exports = { handleClientMessage, handlers };
