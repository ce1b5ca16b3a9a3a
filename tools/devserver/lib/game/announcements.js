'use strict';
// Announcements: runs of three or more cards of one suit in face order (tierce, quarte, quint),
// four of a kind (4x) of J, 9, A, 10, K or Q, and the blot (the trump K and Q in one hand).
// Values are in the score's units (tens of card points): tierce 2, quarte 5, quint 10, four jacks
// 20, four nines 14, four of the others 10, blot 2.
// Only the team holding the best run scores its runs, and only the team holding the best four of
// a kind scores its fours; the blot always counts for its holder.

const { NO_TRUMP, SUIT_COUNT, RANK, letter, suitOf, rankOf } = require('./cards');
const { teamOf } = require('./tricks');

const RUN_VALUES = { tierce: 2, quarte: 5, quint: 10 };
const BLOT_VALUE = 2;
// Four of a kind, strongest first, with their values.
const FOURS = [
  [RANK.JACK, 20], [RANK.NINE, 14], [RANK.ACE, 10], [RANK.TEN, 10], [RANK.KING, 10], [RANK.QUEEN, 10],
];

function runType(length) {
  if (length >= 5) return 'quint';
  return length === 4 ? 'quarte' : 'tierce';
}

// Every announcement in a hand: { type, cards, value, suit, top, length } for runs and
// { type: '4x', cards, value, rank } for four of a kind. Runs are the longest in their stretch.
function combinations(hand) {
  const found = [];
  for (let suit = 0; suit < SUIT_COUNT; suit++) {
    const ranks = hand.filter((c) => suitOf(c) === suit).map(rankOf).sort((a, b) => a - b);
    let start = 0;
    for (let i = 1; i <= ranks.length; i++) {
      if (i < ranks.length && ranks[i] === ranks[i - 1] + 1) continue;
      const length = i - start;
      if (length >= 3) {
        const type = runType(length);
        found.push({ type, cards: ranks.slice(start, i).map((r) => letter(suit, r)), value: RUN_VALUES[type], suit, top: ranks[i - 1], length });
      }
      start = i;
    }
  }
  for (const [rank, value] of FOURS) {
    const cards = [0, 1, 2, 3].map((suit) => letter(suit, rank));
    if (cards.every((c) => hand.includes(c))) found.push({ type: '4x', cards, value, rank });
  }
  return found;
}

function hasBlot(hand, trump) {
  return trump !== NO_TRUMP && hand.includes(letter(trump, RANK.KING)) && hand.includes(letter(trump, RANK.QUEEN));
}

// Compares two runs: longer, then higher top card, then a trump run beats a plain one.
function compareRuns(a, b, trump) {
  if (a.length !== b.length) return a.length - b.length;
  if (a.top !== b.top) return a.top - b.top;
  return (a.suit === trump ? 1 : 0) - (b.suit === trump ? 1 : 0);
}

const fourStrength = (four) => FOURS.length - FOURS.findIndex(([rank]) => rank === four.rank);

// The declared announcements that score. `declared` maps a seat to its declared combinations;
// `leader` is the seat that led the first trick: between equal best runs of both teams the one
// nearer the leader in turn order wins. Returns { bySeat: Map(seat -> scored combinations),
// teamValue: [team 0, team 1] }.
function scoredAnnouncements(declared, trump, leader) {
  const order = (seat) => (seat - leader + 4) % 4;
  const entries = [...declared.entries()].sort(([a], [b]) => order(a) - order(b));
  const bestTeam = (kind, compare) => {
    let best = null;
    for (const [seat, combos] of entries) {
      for (const combo of combos.filter(kind)) {
        if (best === null || compare(combo, best.combo) > 0) best = { seat, combo };
      }
    }
    return best === null ? null : teamOf(best.seat);
  };
  const isRun = (c) => c.type !== '4x';
  const isFour = (c) => c.type === '4x';
  const runTeam = bestTeam(isRun, (a, b) => compareRuns(a, b, trump));
  const fourTeam = bestTeam(isFour, (a, b) => fourStrength(a) - fourStrength(b));
  const bySeat = new Map();
  const teamValue = [0, 0];
  for (const [seat, combos] of entries) {
    const team = teamOf(seat);
    const scored = combos.filter((c) => (isRun(c) ? team === runTeam : team === fourTeam));
    if (scored.length === 0) continue;
    bySeat.set(seat, scored);
    teamValue[team] += scored.reduce((sum, c) => sum + c.value, 0);
  }
  return { bySeat, teamValue };
}

module.exports = { RUN_VALUES, BLOT_VALUE, combinations, hasBlot, compareRuns, scoredAnnouncements };
