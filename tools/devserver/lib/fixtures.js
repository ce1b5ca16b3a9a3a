'use strict';
// The replies the test server hands out, kept in one place so later work (scripted games, more
// endpoints) extends them here. Each function returns a fresh object, safe to modify.

const EVENT = Object.freeze({
  WELCOME_USER: 0,
  JOIN_ROOM: 2,
  WELCOME_USER_CB: 14,
});

// The player record of a test user: the keys of the sign-in reply, with values that are easy to
// recognise in tests (balances derive from the user id).
function playerRecord(userId) {
  return {
    userId,
    fullName: `Player ${userId}`,
    avatar: '',
    gender: 0,
    out: 20,
    total: 150,
    rate: 0.5,
    red: 1000 + userId,
    green: 200,
    yellow: 50,
    edge: 1000,
    points: 500,
    level: 3,
    bestScore: 0,
    vip: false,
    vipDt: 0,
    bagesLevel: 0,
    bages: {},
    friendsGamePass: '',
    friendsGameTimer: 0,
    isDeveloper: false,
  };
}

// The welcome reply (code 14). Without `game` the player has no running game and the reply carries
// no "data"; with it, "data" describes the running game the client rejoins.
function welcome(userId, game) {
  const reply = { event: EVENT.WELCOME_USER_CB, user: playerRecord(userId) };
  if (game !== undefined && game !== null) reply.data = game;
  return reply;
}

// The sign-in reply: the player record plus the session token.
function signInReply(userId, jwt) {
  return {
    ...playerRecord(userId),
    jwt,
    teamInfo: {},
    notificationPrize: [],
    fast_game: {},
  };
}

function tournamentList() {
  return {
    tournaments: [
      {
        id: 'test-tournament-1',
        name: ['Թեստ', 'Тест', 'Test'],
        startDate: '2030-01-01T10:00:00Z',
        endDate: '2030-01-02T10:00:00Z',
        minLevel: 5,
        rooms: ['micro', 'big', 'professional'],
      },
    ],
  };
}

function tournamentRooms(id) {
  return { id, rooms: [{ type: 'micro', bet: 100, win: 200, minLevel: 5 }] };
}

function tournamentJoin(body) {
  return { success: true, tournamentId: body && body.tournamentId != null ? body.tournamentId : null };
}

module.exports = { EVENT, playerRecord, welcome, signInReply, tournamentList, tournamentRooms, tournamentJoin };
