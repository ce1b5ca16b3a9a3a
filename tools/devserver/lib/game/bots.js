'use strict';
// The bots' decisions: legal, plausible and deterministic for a given hand and table, so that a
// test that fixes the deal fixes the game. The same choices serve a player whose turn timed out.

const { NO_TRUMP, RANK, suitOf, rankOf, isTrump, points, strength, letter } = require('./cards');
const { legalCards, winningPlay, partnerOf, teamOf } = require('./tricks');
const { MIN_BID, MIN_CAPOUT } = require('./bazar');
const { combinations } = require('./announcements');

// What the partner is expected to bring, in card points, when judging a bid.
const PARTNER_POINTS = 40;

// Card points the hand is worth with `trump` as trump, with a bonus for length in trumps and for
// its announcements.
function handPoints(hand, trump) {
  let total = hand.reduce((sum, c) => sum + points(c, trump), 0);
  if (trump !== NO_TRUMP) {
    const trumps = hand.filter((c) => suitOf(c) === trump).length;
    total += 10 * Math.max(0, trumps - 3);
  } else {
    total += 5 * hand.filter((c) => rankOf(c) === RANK.ACE).length;
  }
  total += 10 * combinations(hand).reduce((sum, c) => sum + c.value, 0);
  return total;
}

function trumpCount(hand, suit) {
  return hand.filter((c) => suitOf(c) === suit).length;
}

// The bot's best suit and the highest contract it would play in it.
function bestContract(hand) {
  let best = null;
  for (let suit = 0; suit <= NO_TRUMP; suit++) {
    if (suit !== NO_TRUMP && trumpCount(hand, suit) < 3) continue;
    if (suit === NO_TRUMP && hand.filter((c) => rankOf(c) === RANK.ACE).length < 2) continue;
    const value = handPoints(hand, suit);
    if (best === null || value > best.points) best = { suit, points: value };
  }
  if (best === null) return null;
  return { suit: best.suit, limit: Math.floor((best.points + PARTNER_POINTS) / 10), points: best.points };
}

// A move in the bazar for `seat`. bazar: the Bazar; hand: the seat's cards.
function bazarMove(bazar, seat, hand) {
  const contract = bazar.contract;
  if (bazar.phase === 'recontra') {
    const strong = seat === contract.seat && handPoints(hand, contract.suit) + PARTNER_POINTS >= (contract.value + 3) * 10;
    return strong ? { kind: 'recontra' } : { kind: 'pass' };
  }
  const opponentsHold = contract && teamOf(contract.seat) !== teamOf(seat);
  if (opponentsHold && bazar.contraSeat === null && !contract.capout && contract.suit !== NO_TRUMP
      && trumpCount(hand, contract.suit) >= 3 && handPoints(hand, contract.suit) >= 60) {
    return { kind: 'contra' };
  }
  if (contract && contract.seat === partnerOf(seat)) return { kind: 'pass' };
  const plan = bestContract(hand);
  if (plan === null) return { kind: 'pass' };
  // Capout only with a hand that takes every trick: the trump J and 9 among five trumps, and aces
  // for the rest. Over a capout contract nothing else may be bid.
  const capout = plan.suit !== NO_TRUMP && trumpCount(hand, plan.suit) >= 5
    && hand.includes(letter(plan.suit, RANK.JACK)) && hand.includes(letter(plan.suit, RANK.NINE))
    && hand.every((c) => suitOf(c) === plan.suit || rankOf(c) === RANK.ACE);
  if (contract && contract.capout && !capout) return { kind: 'pass' };
  let value = Math.max(MIN_BID, contract ? contract.value + 1 : MIN_BID);
  if (capout) value = Math.max(value, MIN_CAPOUT);
  if (!capout && value > plan.limit) return { kind: 'pass' };
  if (capout && value > MIN_CAPOUT + 2) return { kind: 'pass' };
  return { kind: 'bid', value, suit: plan.suit, capout };
}

// Whether the strongest card of its suit still out is `card` (no unseen card of the suit beats it).
function isMaster(card, trump, seen) {
  const suit = suitOf(card);
  for (let rank = 0; rank < 8; rank++) {
    const other = letter(suit, rank);
    if (other !== card && !seen.has(other) && strength(other, trump) > strength(card, trump)) return false;
  }
  return true;
}

const cheapest = (cards, trump) => [...cards].sort((a, b) => points(a, trump) - points(b, trump) || strength(a, trump) - strength(b, trump))[0];
const dearest = (cards, trump) => [...cards].sort((a, b) => points(b, trump) - points(a, trump) || strength(b, trump) - strength(a, trump))[0];

// A card for `seat` to play. table: { hand, trick, trump, contractSeat, played (cards of this round
// already on the board or collected) }.
function cardMove(seat, { hand, trick, trump, contractSeat, played }) {
  const legal = legalCards(hand, trick, trump, seat);
  if (legal.length === 1) return legal[0];
  const seen = new Set([...played, ...hand]);
  if (trick.length === 0) {
    const bidding = contractSeat !== null && teamOf(seat) === teamOf(contractSeat);
    if (bidding && trump !== NO_TRUMP) {
      const trumps = legal.filter((c) => isTrump(c, trump));
      const masterTrump = trumps.find((c) => isMaster(c, trump, seen));
      if (masterTrump) return masterTrump;
    }
    const masters = legal.filter((c) => !isTrump(c, trump) && isMaster(c, trump, seen));
    if (masters.length > 0) return dearest(masters, trump);
    const plain = legal.filter((c) => !isTrump(c, trump));
    return cheapest(plain.length > 0 ? plain : legal, trump);
  }
  const winner = trick[winningPlay(trick, trump)];
  const last = trick.length === 3;
  if (winner.seat === partnerOf(seat) && (last || isMaster(winner.card, trump, seen))) {
    const plain = legal.filter((c) => !isTrump(c, trump));
    return dearest(plain.length > 0 ? plain : legal, trump);
  }
  const winning = legal.filter((c) => {
    const next = [...trick, { seat, card: c }];
    return next[winningPlay(next, trump)].seat === seat;
  });
  if (winning.length > 0) {
    return [...winning].sort((a, b) => (isTrump(a, trump) - isTrump(b, trump)) || strength(a, trump) - strength(b, trump))[0];
  }
  return cheapest(legal, trump);
}

module.exports = { bazarMove, cardMove, handPoints, bestContract };
