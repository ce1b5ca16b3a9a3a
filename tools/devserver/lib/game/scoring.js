'use strict';
// The score of a round, in tens of card points (the units of the contract), and the end of a game.
//
// Card points: 162 with a trump suit (152 in the cards, 10 for the last trick), 130 in no trump.
// "Taken": the defenders' points rounded to tens, the bidders' the rest of 16 (13 in no trump).
// Multiplier of the contract ("Order"): 1, 2 after a contra, 4 after a recontra, and one more for
// a capout contract.
// Made: a capout contract takes all eight tricks; any other contract needs the bidders' card points
// plus their scored announcements (blot included) to reach ten times its number.
// Without contra: made, the bidders score Order + Taken + their announcements and the defenders
// their Taken + announcements; failed, the defenders score Order + all 16 + every scored
// announcement, and the bidders only their blot.
// With contra or recontra the winning side (bidders when made, else defenders) scores
// Order + all 16 + every scored announcement, the other side only its blot.

const { NO_TRUMP } = require('./cards');
const { teamOf } = require('./tricks');
const { BLOT_VALUE } = require('./announcements');

function totalTens(trump) {
  return trump === NO_TRUMP ? 13 : 16;
}

function multiplier({ contraSeat, recontraSeat, contract }) {
  let base = 1;
  if (recontraSeat !== null) base = 4;
  else if (contraSeat !== null) base = 2;
  return base + (contract.capout ? 1 : 0);
}

// round: { contract, contraSeat, recontraSeat, points: [t0, t1], tricksWon: [t0, t1],
//          announcements: { bySeat, teamValue }, blots: [count t0, count t1] }
// Returns the round's score sheet: the keys of the round-end event, and `made`.
function scoreRound(round) {
  const { contract, contraSeat, recontraSeat, points, tricksWon, announcements, blots } = round;
  const trump = contract.suit;
  const bidders = teamOf(contract.seat);
  const defenders = 1 - bidders;
  const all = totalTens(trump);
  const taken = [0, 0];
  taken[defenders] = Math.round(points[defenders] / 10);
  taken[bidders] = all - taken[defenders];
  const blot = blots.map((n) => n * BLOT_VALUE);
  const extras = [0, 1].map((t) => announcements.teamValue[t] + blot[t]);
  const factor = multiplier(round);
  const order = contract.value * factor;
  const made = contract.capout
    ? tricksWon[bidders] === 8
    : points[bidders] + 10 * extras[bidders] >= contract.value * 10;
  const contra = contraSeat !== null;
  const allAnnouncements = announcements.teamValue[0] + announcements.teamValue[1];

  const roundScore = [0, 0];
  if (!contra && made) {
    roundScore[bidders] = order + taken[bidders] + extras[bidders];
    roundScore[defenders] = taken[defenders] + extras[defenders];
  } else {
    const winner = made ? bidders : defenders;
    roundScore[winner] = order + all + allAnnouncements + blot[winner];
    roundScore[1 - winner] = blot[1 - winner];
  }

  const cases = {};
  if (contra) {
    const verdict = made ? 'CONTRA LOSE' : 'CONTRA WON';
    cases[bidders] = { case: verdict, ribbon: 'brown' };
    cases[defenders] = { case: verdict, ribbon: 'brown' };
  } else if (made) {
    cases[bidders] = { case: 'YOU WON', ribbon: 'yellow' };
    cases[defenders] = { case: 'THEY WON', ribbon: 'red' };
  } else {
    cases[bidders] = { case: 'YOU LOSE', ribbon: 'red' };
    cases[defenders] = { case: 'THEY LOSE', ribbon: 'yellow' };
  }

  const extraScore = [[], []];
  for (const [seat, combos] of announcements.bySeat) {
    for (const c of combos) extraScore[teamOf(seat)].push({ type: c.type, value: c.value });
  }
  for (const t of [0, 1]) for (let i = 0; i < blots[t]; i++) extraScore[t].push({ type: 'blot', value: BLOT_VALUE });

  return {
    made,
    roundScore,
    collectedScore: [taken[0], taken[1], points[0], points[1]],
    contractTeam: bidders,
    contractValue: contract.value,
    multiplyFactor: factor,
    cases: { 0: cases[0], 1: cases[1] },
    // A recontra sets contraX2 too, so the red line is written in every doubled round.
    multiplyFactors: { orderX2: contract.capout, contraX2: contra, contraX4: recontraSeat !== null },
    extraScore,
  };
}

// The winning team once a round has ended with `scores`, or null while the game goes on: a team
// at or above the target wins, the higher one when both are; a tie plays another round.
function gameWinner(scores, target) {
  if (Math.max(...scores) < target || scores[0] === scores[1]) return null;
  return scores[0] > scores[1] ? 0 : 1;
}

module.exports = { totalTens, multiplier, scoreRound, gameWinner };
