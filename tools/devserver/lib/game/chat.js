'use strict';
// The table's chat: a player sends an emoji or one of the predefined phrases (event 34) and every
// seat, the sender's included, is told who sent which (event 35). There is no free text.

const wire = require('./wire');

// The emoji are numbered 1..EMOJI_COUNT, the phrases 1..PHRASE_COUNT.
const EMOJI_COUNT = 12;
const PHRASE_COUNT = 6;

// Why the message cannot be shown, or null.
function checkChat(data) {
  if (typeof data.chat !== 'boolean') return '"chat" must be a boolean';
  const count = data.chat ? PHRASE_COUNT : EMOJI_COUNT;
  if (!Number.isInteger(data.emojiId) || data.emojiId < 1 || data.emojiId > count) {
    return `"emojiId" ${JSON.stringify(data.emojiId)} is not ${data.chat ? 'a phrase' : 'an emoji'} 1..${count}`;
  }
  return null;
}

// The chat message of `userId` at `room`: echoed to every seat, or refused and recorded.
function onChat(room, userId, data) {
  const seat = room.seatOf(userId);
  if (!seat || seat.bot) return room.reject(userId, data, 'the user has no seat at this table');
  const error = checkChat(data);
  if (error) return room.reject(userId, data, error);
  room.toRoom(wire.emojiGet(userId, data.emojiId, data.chat));
  return undefined;
}

module.exports = { onChat, EMOJI_COUNT, PHRASE_COUNT };
