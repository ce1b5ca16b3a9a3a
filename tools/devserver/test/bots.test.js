'use strict';
// The bots' choices on hands made for the purpose: they bid what their hand is worth, leave their
// partner's contract alone, say contra with the trumps for it, and play plausible cards.
// Letters: hearts a..h, diamonds i..p, spades q..x, clubs y..F, each 7 8 9 10 J Q K A.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { bazarMove, cardMove } = require('../lib/game/bots');
const { Bazar } = require('../lib/game/bazar');

function bazar(moves, opener = 0) {
  const b = new Bazar(opener);
  for (const [seat, move] of moves) b.apply(seat, move);
  return b;
}
const bid = (value, suit, capout = false) => ({ kind: 'bid', value, suit, capout });

const STRONG_HEARTS = ['e', 'c', 'h', 'd', 'g', 'p', 'x', 'i'];  // J 9 A 10 K of hearts, two aces
const WEAK = ['a', 'j', 'r', 'z', 'b', 'k', 's', 'A'];            // two 7s or 8s or 9s per suit

test('bazar choices', async (t) => {
  const cases = [
    ['a weak hand passes', bazar([]), 0, WEAK, { kind: 'pass' }],
    ['a strong hand opens with the lowest bid in its suit', bazar([]), 0, STRONG_HEARTS, bid(8, 0)],
    ['it bids one above the last', bazar([[0, bid(9, 2)]]), 1, STRONG_HEARTS, bid(10, 0)],
    ['never over its partner', bazar([[0, bid(9, 2)], [1, { kind: 'pass' }]]), 2, STRONG_HEARTS, { kind: 'pass' }],
    ['not above what the hand is worth', bazar([[0, bid(16, 2)]]), 1, STRONG_HEARTS, { kind: 'pass' }],
    ['contra with the trumps for it', bazar([[0, bid(9, 0)]]), 1, STRONG_HEARTS, { kind: 'contra' }],
    ['no plain bid over a capout', bazar([[0, bid(25, 2, true)]]), 1, STRONG_HEARTS, { kind: 'pass' }],
    ['after a contra the bidder\'s partner passes', bazar([[0, bid(9, 0)], [1, { kind: 'contra' }]]), 2, WEAK, { kind: 'pass' }],
  ];
  for (const [name, b, seat, hand, expected] of cases) {
    await t.test(name, () => assert.deepEqual(bazarMove(b, seat, hand), expected));
  }
});

test('card choices (trump hearts)', async (t) => {
  const table = (over) => ({ trick: [], trump: 0, contractSeat: 0, played: [], ...over });
  const cases = [
    ['the bidding side leads its master trump', 0, table({ hand: ['e', 'a', 'p', 'q'] }), 'e'],
    ['the defenders lead a master of a plain suit', 1, table({ hand: ['x', 'q', 'a'] }), 'x'],
    ['without a master, a cheap plain card', 1, table({ hand: ['w', 'j', 'a'] }), 'j'],
    ['in the last place behind the winning partner: the most points', 3, table({ hand: ['i', 'l', 'o'], trick: [{ seat: 0, card: 'j' }, { seat: 1, card: 'p' }, { seat: 2, card: 'k' }] }), 'l'],
    ['the cheapest card that wins', 1, table({ hand: ['l', 'p', 'o'], trick: [{ seat: 0, card: 'n' }] }), 'o'],
    ['nothing wins: the cheapest card', 1, table({ hand: ['i', 'j', 'l'], trick: [{ seat: 0, card: 'p' }] }), 'i'],
    ['the partner\'s master card: points on it', 2, table({ hand: ['i', 'l'], trick: [{ seat: 0, card: 'p' }, { seat: 1, card: 'j' }] }), 'l'],
  ];
  for (const [name, seat, view, expected] of cases) {
    await t.test(name, () => assert.equal(cardMove(seat, view), expected));
  }
});
