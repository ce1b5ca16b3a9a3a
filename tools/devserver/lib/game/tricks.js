'use strict';
// Trick play: which cards a seat may play, who wins a trick, and what a trick is worth.
// A trick is the list of plays so far, { seat, card }, in the order of play.

const { NO_TRUMP, suitOf, isTrump, points, strength } = require('./cards');

const LAST_TRICK_BONUS = 10;

const partnerOf = (seat) => (seat + 2) % 4;
const teamOf = (seat) => seat % 2;

// Index (into the trick) of the play that wins it so far: the highest trump, else the highest
// card of the suit led.
function winningPlay(trick, trump) {
  let best = 0;
  for (let i = 1; i < trick.length; i++) {
    const card = trick[i].card;
    const bestCard = trick[best].card;
    if (isTrump(card, trump)) {
      if (!isTrump(bestCard, trump) || strength(card, trump) > strength(bestCard, trump)) best = i;
    } else if (!isTrump(bestCard, trump) && suitOf(card) === suitOf(trick[0].card)
        && strength(card, trump) > strength(bestCard, trump)) {
      best = i;
    }
  }
  return best;
}

function highestTrump(trick, trump) {
  let best = -1;
  for (const { card } of trick) if (isTrump(card, trump)) best = Math.max(best, strength(card, trump));
  return best;
}

// The cards of `hand` that `seat` may play on `trick`:
// - follow the suit led; when trump is led, beat the highest trump if possible;
// - void in the suit led: trump, beating the trumps already played if possible, and playing a
//   lower trump when not; a seat whose partner wins the trick so far may play any card;
// - with no card of the suit led and no trump (or in no trump), any card.
function legalCards(hand, trick, trump, seat) {
  if (trick.length === 0) return [...hand];
  const led = suitOf(trick[0].card);
  const following = hand.filter((c) => suitOf(c) === led);
  if (trump !== NO_TRUMP && led === trump) {
    if (following.length === 0) return [...hand];
    const over = following.filter((c) => strength(c, trump) > highestTrump(trick, trump));
    return over.length > 0 ? over : following;
  }
  if (following.length > 0) return following;
  if (trump === NO_TRUMP) return [...hand];
  const trumps = hand.filter((c) => isTrump(c, trump));
  if (trumps.length === 0) return [...hand];
  if (trick[winningPlay(trick, trump)].seat === partnerOf(seat)) return [...hand];
  const over = trumps.filter((c) => strength(c, trump) > highestTrump(trick, trump));
  return over.length > 0 ? over : trumps;
}

function trickPoints(cards, trump, isLast) {
  return cards.reduce((sum, c) => sum + points(c, trump), 0) + (isLast ? LAST_TRICK_BONUS : 0);
}

module.exports = { LAST_TRICK_BONUS, partnerOf, teamOf, winningPlay, legalCards, trickPoints };
