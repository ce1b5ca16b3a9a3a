'use strict';
// The deck and the deal: 32 cards, eight to each of the four seats.

const { ALL_CARDS, isCard, describe, suitOf, rankOf } = require('./cards');

const HAND_SIZE = 8;
const SEATS = 4;

// Suits in the hand alternate in colour: hearts, spades, diamonds, clubs.
const SUIT_PLACE = [0, 2, 1, 3];

// A hand as a player holds it: by suit, and within a suit from the 7 up to the ace.
function sortedHand(hand) {
  const key = (card) => SUIT_PLACE[suitOf(card)] * 8 + rankOf(card);
  return [...hand].sort((a, b) => key(a) - key(b));
}

// Four hands of eight from a shuffled deck, in seat order, each sorted as a player holds it.
function deal(random) {
  const deck = random.shuffled(ALL_CARDS);
  return Array.from({ length: SEATS }, (_, seat) => sortedHand(deck.slice(seat * HAND_SIZE, (seat + 1) * HAND_SIZE)));
}

// Checks hands given by a test: four lists of eight letters that together are the whole deck.
// Returns the reason they are not, or null.
function checkHands(hands) {
  if (!Array.isArray(hands) || hands.length !== SEATS) return 'a deal needs four hands';
  const seen = new Set();
  for (const [seat, hand] of hands.entries()) {
    if (!Array.isArray(hand) || hand.length !== HAND_SIZE) return `hand ${seat} needs eight cards`;
    for (const card of hand) {
      if (!isCard(card)) return `hand ${seat}: ${describe(card)} is not a card`;
      if (seen.has(card)) return `the ${describe(card)} is dealt twice`;
      seen.add(card);
    }
  }
  return null;
}

module.exports = { HAND_SIZE, SEATS, deal, sortedHand, checkHands };
