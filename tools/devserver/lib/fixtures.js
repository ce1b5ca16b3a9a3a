'use strict';
// The socket replies and the sign-in reply the test server hands out, built from the player records
// of the account store (lib/accounts.js); the lobby's data is in lib/lobby-fixtures.js. Each function
// returns a fresh object, safe to modify.

const EVENT = Object.freeze({
  WELCOME_USER: 0,
  FIND_ROOM: 1,
  JOIN_ROOM: 2,
  WELCOME_USER_CB: 14,
  ALLOW_PLAY: 21,
  STOP_WAITING: 27,
});

// The welcome reply (code 14). Without `game` the player has no running game and the reply carries
// no "data"; with it, "data" describes the running game the client rejoins.
function welcome(record, game) {
  const reply = { event: EVENT.WELCOME_USER_CB, user: record };
  if (game !== undefined && game !== null) reply.data = game;
  return reply;
}

// The sign-in reply: the player record plus the session token and the blocks only sign-in carries.
function signInReply(record, jwt, teamInfo = {}, notificationPrize = []) {
  return {
    ...record,
    jwt,
    teamInfo,
    notificationPrize,
    fast_game: { game: { allowed: false, willBeAvailableIn: 0 }, video: { allowed: true } },
  };
}

module.exports = { EVENT, welcome, signInReply };
