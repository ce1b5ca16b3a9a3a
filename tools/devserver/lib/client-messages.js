'use strict';
// What the server does with a message that the client publishes on one of its "_server" channels.
// Only the welcome request is answered here; scripted games add their codes to `handlers`.

const fixtures = require('./fixtures');

const USER_SERVER_CHANNEL = /^user_(\d+)_server$/;

// Each handler gets (hub, conn, channel, data) and answers through the hub.
const handlers = new Map([
  [fixtures.EVENT.WELCOME_USER, (hub, conn, channel) => {
    const match = USER_SERVER_CHANNEL.exec(channel);
    if (!match || Number(match[1]) !== conn.userId) return;  // someone else's channel: ignore
    if (!hub.settings.answerWelcome) return;
    hub.publish(`user_${conn.userId}_client`, fixtures.welcome(conn.userId, hub.welcomeGames.get(conn.userId)));
  }],
]);

function handleClientMessage(hub, conn, channel, data) {
  if (typeof channel !== 'string' || !channel.endsWith('_server')) return;
  if (data === null || typeof data !== 'object' || !Number.isInteger(data.event)) return;
  const handler = handlers.get(data.event);
  if (handler) handler(hub, conn, channel, data);
}

module.exports = { handleClientMessage, handlers };
