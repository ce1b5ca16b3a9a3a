'use strict';
// The table's chat: an emoji or a predefined phrase of a seated player goes to every seat, the
// sender's included; anything else is refused and recorded.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { makeRoom, PLAYER } = require('./game-helpers');
const { onChat, EMOJI_COUNT, PHRASE_COUNT } = require('../lib/game/chat');

const EMOJI_GET = 35;

test('chat: emoji and phrases are echoed to every seat; bad ones are refused', async (t) => {
  const g = makeRoom({ timeScale: 0 });
  g.room.start();
  g.timers.advance(0);
  const cases = [
    ['the first emoji', PLAYER, { emojiId: 1, chat: false }, { userId: PLAYER, emojiId: 1, chat: false }],
    ['the last emoji', PLAYER, { emojiId: EMOJI_COUNT, chat: false }, { userId: PLAYER, emojiId: EMOJI_COUNT, chat: false }],
    ['a phrase', PLAYER, { emojiId: PHRASE_COUNT, chat: true }, { userId: PLAYER, emojiId: PHRASE_COUNT, chat: true }],
    ['emoji 0', PLAYER, { emojiId: 0, chat: false }, /not an emoji/],
    ['an emoji past the last', PLAYER, { emojiId: EMOJI_COUNT + 1, chat: false }, /not an emoji/],
    ['phrase 7', PLAYER, { emojiId: PHRASE_COUNT + 1, chat: true }, /not a phrase/],
    ['an id as text', PLAYER, { emojiId: '2', chat: false }, /not an emoji/],
    ['no "chat"', PLAYER, { emojiId: 2 }, /"chat" must be a boolean/],
    ['from a bot seat', 202, { emojiId: 2, chat: false }, /no seat/],
    ['from nobody at the table', 999, { emojiId: 2, chat: false }, /no seat/],
  ];
  for (const [name, userId, message, expected] of cases) {
    await t.test(name, () => {
      const before = g.sent.length;
      onChat(g.room, userId, { event: 34, ...message });
      if (expected instanceof RegExp) {
        assert.equal(g.sent.length, before, 'nothing is sent');
        assert.match(g.room.rejected.at(-1).reason, expected);
      } else {
        assert.equal(g.sent.length, before + 1);
        assert.deepEqual(g.sent.at(-1), { t: 0, to: 'room', payload: { event: EMOJI_GET, ...expected } });
      }
    });
  }
});
