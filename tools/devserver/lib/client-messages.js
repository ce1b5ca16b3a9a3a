'use strict';
// What the server does with a message that the client publishes on one of its "_server" channels:
// the welcome request is answered here; the search for a table, stopping the wait and every
// message on a room channel go to the tables (lib/tables.js).

const fixtures = require('./fixtures');
const { EVENT: TABLE_EVENT } = require('./game/wire');

const USER_SERVER_CHANNEL = /^user_(\d+)_server$/;
const ROOM_SERVER_CHANNEL = /^room_.+_server$/;

// A message on the connection's own user channel only; another user's channel is ignored.
const onOwnChannel = (fn) => (hub, conn, channel, data) => {
  const match = USER_SERVER_CHANNEL.exec(channel);
  if (match && Number(match[1]) === conn.userId) fn(hub, conn.userId, data);
};

// Each handler gets (hub, conn, channel, data) and answers through the hub.
const handlers = new Map([
  [fixtures.EVENT.WELCOME_USER, (hub, conn, channel) => {
    const match = USER_SERVER_CHANNEL.exec(channel);
    if (!match || Number(match[1]) !== conn.userId) return;  // someone else's channel: ignore
    if (!hub.settings.answerWelcome) return;
    hub.publish(`user_${conn.userId}_client`, fixtures.welcome(conn.userId, hub.welcomeGames.get(conn.userId)));
  }],
  [TABLE_EVENT.FIND_ROOM, onOwnChannel((hub, userId, data) => hub.tables.findRoom(userId, data))],
  [TABLE_EVENT.PARTNER_REPLAY, onOwnChannel((hub, userId, data) => hub.tables.findRoom(userId, data))],
  [TABLE_EVENT.STOP_WAITING, onOwnChannel((hub, userId) => hub.tables.stopWaiting(userId))],
]);

function handleClientMessage(hub, conn, channel, data) {
  if (typeof channel !== 'string' || !channel.endsWith('_server')) return;
  if (data === null || typeof data !== 'object' || !Number.isInteger(data.event)) return;
  if (ROOM_SERVER_CHANNEL.test(channel)) {
    hub.tables.onRoomMessage(conn.userId, channel, data);
    return;
  }
  const handler = handlers.get(data.event);
  if (handler) handler(hub, conn, channel, data);
}

module.exports = { handleClientMessage, handlers };
