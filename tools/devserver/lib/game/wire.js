'use strict';
// The table's events as the client reads them, keys in the order the client's reader takes them,
// and the reading of the client's moves. Every builder returns a fresh object.

const EVENT = Object.freeze({
  FIND_ROOM: 1,
  JOIN_ROOM: 2,
  GET_CARDS: 4,
  VALID_CARDS: 5,
  UPDATE_GLOBAL_SCORE: 6,
  PLAYED_CARD: 7,
  CARD: 8,
  TALK: 12,
  PLAYERS_INFO: 16,
  ANNOUNCE: 17,
  ALLOW_PLAY: 21,
  FORCE_LEAVE: 24,
  FORCE_LEAVE_USER: 27,  // the server's answer to the client's stop waiting, which has the same code
  STOP_WAITING: 27,
  NEXT: 30,
  PARTNER_REPLAY: 31,
  PARTNER_LEAVE: 32,
  EMOJI: 34,
  EMOJI_GET: 35,
});

const allowPlay = (roomType) => ({ event: EVENT.ALLOW_PLAY, allowPlay: true, roomType });
const refusePlay = (message) => ({ event: EVENT.ALLOW_PLAY, allowPlay: false, message });
const joinRoom = (roomId) => ({ event: EVENT.JOIN_ROOM, roomId });
const playersInfo = (users, usersInfo) => ({ event: EVENT.PLAYERS_INFO, data: { users, usersInfo } });
const getCards = (cards) => ({ event: EVENT.GET_CARDS, cards: [...cards] });

function validCards(cards, announcements) {
  const payload = { event: EVENT.VALID_CARDS, cards: [...cards] };
  if (announcements && announcements.length > 0) payload.announcements = announcements.map((a) => [...a]);
  return payload;
}

function next({ userId, startFrom, state, bazar, timeout }) {
  const payload = { event: EVENT.NEXT, userId, startFrom };
  payload[bazar ? 'bazarState' : 'playState'] = state;
  payload.timeout = timeout;
  return payload;
}

// One move of the bazar. A contra or recontra flag is present only when it is one: the client
// counts a present key as said.
function talk({ userId, move, timeout, nextUsers, botCount, isBot, state, finish }) {
  const payload = { event: EVENT.TALK, userId };
  if (move.kind === 'bid') {
    payload.value = move.value;
    payload.suit = move.suit;
    payload.isCapout = move.capout === true;
  }
  payload.pass = move.kind === 'pass';
  if (move.kind === 'contra') payload.isContra = true;
  if (move.kind === 'recontra') payload.isRecontra = true;
  payload.timeout = timeout;
  payload.nextUsers = [...nextUsers];
  payload.botCount = botCount;
  payload.isBot = isBot;
  payload.state = state;
  if (finish) payload.bazarFinish = finish;
  return payload;
}

// The "bazarFinish" of the last TALK. contraUser, recontraUser: ids or 0.
function bazarFinish({ userId, value, suit, capout, fourPass, contraUser, recontraUser }) {
  const finish = { userId, contractValue: value, fourPass, contractSuit: suit, isCapout: capout };
  if (contraUser) finish.isContra = { userId: contraUser };
  if (recontraUser) finish.isRecontra = { userId: recontraUser };
  return finish;
}

function playedCard({ userId, state, card, botCount, isBot, words, blot, score, users, timeout, showAnnouncements, hand }) {
  const payload = { event: EVENT.PLAYED_CARD, userId, playState: state, card, botCount, isBot };
  if (words && words.length > 0) payload.declareAnnouncementWords = [...words];
  if (blot) payload.isBlot = blot;
  if (score) payload.score = [...score];
  payload.users = [...users];
  payload.timeout = timeout;
  if (showAnnouncements && showAnnouncements.length > 0) payload.showAnnouncements = showAnnouncements.map((a) => [...a]);
  if (hand) payload.hand = { cards: [...hand.cards], winnerUser: hand.winnerUser, startFrom: hand.startFrom };
  return payload;
}

// The round-end (and game-end) event: "score" is the game score, the rest the round's sheet.
function globalScore({ score, sheet, end }) {
  const payload = { event: EVENT.UPDATE_GLOBAL_SCORE, gameEnded: end !== undefined };
  if (end) {
    payload.forceEnd = false;
    payload.roomType = end.roomType;
    payload.winnerTeam = end.winnerTeam;
    payload.usersInfo = { usersInfo: end.usersInfo };
  }
  payload.score = [...score];
  payload.collectedScore = [...sheet.collectedScore];
  payload.contractTeam = sheet.contractTeam;
  payload.roundScore = [...sheet.roundScore];
  payload.contractValue = sheet.contractValue;
  payload.multiplyFactor = sheet.multiplyFactor;
  payload.cases = { 0: { ...sheet.cases[0] }, 1: { ...sheet.cases[1] } };
  payload.multiplyFactors = { ...sheet.multiplyFactors };
  payload.extraScore = sheet.extraScore.map((side) => side.map((e) => ({ ...e })));
  return payload;
}

const forceLeave = (userId) => ({ event: EVENT.FORCE_LEAVE, userId });
const partnerLeave = (userId) => ({ event: EVENT.PARTNER_LEAVE, userId });
const forceLeaveUser = () => ({ event: EVENT.FORCE_LEAVE_USER });
// An emoji (chat false) or a chat phrase (chat true) a seat sent, to every seat.
const emojiGet = (userId, emojiId, chat) => ({ event: EVENT.EMOJI_GET, userId, emojiId, chat });

// The bazar move of a bid message's "bazarInfo", or null when it names none.
function readBazarInfo(info) {
  if (info === null || typeof info !== 'object' || Array.isArray(info)) return null;
  if (info.Pass === true) return { kind: 'pass' };
  if (info.isContra === true) return { kind: 'contra' };
  if (info.isRecontra === true) return { kind: 'recontra' };
  if ('talkNumber' in info || 'cardType' in info) {
    return { kind: 'bid', value: info.talkNumber, suit: info.cardType, capout: info.isCapout === true };
  }
  return null;
}

module.exports = {
  EVENT, allowPlay, refusePlay, joinRoom, playersInfo, getCards, validCards, next, talk, bazarFinish,
  playedCard, globalScore, forceLeave, partnerLeave, forceLeaveUser, emojiGet, readBazarInfo,
};
