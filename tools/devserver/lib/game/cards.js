'use strict';
// The 32 cards as the wire writes them: one letter per card, 8 * suit + rank into
// "a".."z" then "A".."F". Suits: 0 hearts, 1 diamonds, 2 spades, 3 clubs; a bid suit of 4 is no
// trump. Rank indices 0..7 are the faces 7, 8, 9, 10, J, Q, K, A (the order of the client's card
// pictures). The engine keeps cards as their letters throughout.

const LETTERS = 'abcdefghijklmnopqrstuvwxyzABCDEF';
const SUIT_COUNT = 4;
const RANK_COUNT = 8;
const NO_TRUMP = 4;

const RANK = Object.freeze({ SEVEN: 0, EIGHT: 1, NINE: 2, TEN: 3, JACK: 4, QUEEN: 5, KING: 6, ACE: 7 });
const FACES = ['7', '8', '9', '10', 'J', 'Q', 'K', 'A'];
const SUIT_NAMES = ['hearts', 'diamonds', 'spades', 'clubs', 'no trump'];

// Points of a card by rank index, in a plain suit and in the trump suit.
const PLAIN_POINTS = [0, 0, 0, 10, 2, 3, 4, 11];
const TRUMP_POINTS = [0, 0, 14, 10, 20, 3, 4, 11];
// Strength inside a suit by rank index (higher beats lower): plain A 10 K Q J 9 8 7,
// trump J 9 A 10 K Q 8 7.
const PLAIN_STRENGTH = [0, 1, 2, 6, 3, 4, 5, 7];
const TRUMP_STRENGTH = [0, 1, 6, 4, 7, 2, 3, 5];

const INDEX = new Map([...LETTERS].map((l, i) => [l, i]));

function letter(suit, rank) {
  return LETTERS[RANK_COUNT * suit + rank];
}

function isCard(value) {
  return typeof value === 'string' && value.length === 1 && INDEX.has(value);
}

function suitOf(card) {
  return Math.floor(INDEX.get(card) / RANK_COUNT);
}

function rankOf(card) {
  return INDEX.get(card) % RANK_COUNT;
}

function isTrump(card, trump) {
  return trump !== NO_TRUMP && suitOf(card) === trump;
}

function points(card, trump) {
  return (isTrump(card, trump) ? TRUMP_POINTS : PLAIN_POINTS)[rankOf(card)];
}

function strength(card, trump) {
  return (isTrump(card, trump) ? TRUMP_STRENGTH : PLAIN_STRENGTH)[rankOf(card)];
}

// "Q of spades" style, for logs and errors.
function describe(card) {
  return isCard(card) ? `${FACES[rankOf(card)]} of ${SUIT_NAMES[suitOf(card)]}` : JSON.stringify(card);
}

const ALL_CARDS = Object.freeze([...LETTERS]);

module.exports = {
  LETTERS, ALL_CARDS, SUIT_COUNT, RANK_COUNT, NO_TRUMP, RANK, FACES, SUIT_NAMES,
  letter, isCard, suitOf, rankOf, isTrump, points, strength, describe,
};
