'use strict';
// The game's rules, module by module: cards, the deal, the bazar, trick play, announcements and
// scoring. Letters: hearts a..h, diamonds i..p, spades q..x, clubs y..F, each 7 8 9 10 J Q K A.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const cards = require('../lib/game/cards');
const deck = require('../lib/game/deck');
const { Random } = require('../lib/game/random');
const { Bazar } = require('../lib/game/bazar');
const { legalCards, winningPlay, trickPoints } = require('../lib/game/tricks');
const { combinations, hasBlot, scoredAnnouncements } = require('../lib/game/announcements');
const { scoreRound, gameWinner } = require('../lib/game/scoring');

const HEARTS = 0;
const DIAMONDS = 1;
const SPADES = 2;
const NO_TRUMP = 4;
const plays = (...list) => list.map(([seat, card]) => ({ seat, card }));

test('card letters: 8 x suit + rank over a..z A..F, and back', () => {
  assert.equal(cards.letter(0, 0), 'a');
  assert.equal(cards.letter(3, 2), 'A');
  assert.equal(cards.letter(3, 7), 'F');
  for (const [letter, suit, rank] of [['F', 3, 7], ['x', 2, 7], ['y', 3, 0], ['i', 1, 0]]) {
    assert.deepEqual([cards.suitOf(letter), cards.rankOf(letter)], [suit, rank], letter);
  }
  for (const notACard of ['', 'G', 'ab', '1', null, 7, undefined]) assert.equal(cards.isCard(notACard), false, String(notACard));
  assert.equal(cards.ALL_CARDS.length, 32);
});

test('card points: 152 in the cards with a trump, 120 in no trump, 10 more for the last trick', () => {
  const sum = (trump) => cards.ALL_CARDS.reduce((s, c) => s + cards.points(c, trump), 0);
  for (const trump of [0, 1, 2, 3]) assert.equal(sum(trump), 152);
  assert.equal(sum(NO_TRUMP), 120);
  assert.equal(trickPoints(['e', 'c', 'h', 'd'], HEARTS, false), 20 + 14 + 11 + 10);
  assert.equal(trickPoints(['e', 'c', 'h', 'd'], SPADES, false), 2 + 0 + 11 + 10);
  assert.equal(trickPoints(['a', 'b', 'i', 'j'], HEARTS, true), 10);
});

test('the deal: four hands of eight that make the whole deck, the same for the same seed', () => {
  const hands = deck.deal(new Random(3));
  assert.equal(hands.length, 4);
  assert.ok(hands.every((h) => h.length === 8));
  assert.deepEqual(hands.flat().sort(), [...cards.ALL_CARDS].sort());
  assert.deepEqual(deck.deal(new Random(3)), hands);
  assert.notDeepEqual(deck.deal(new Random(4)), hands);
  assert.equal(deck.checkHands(hands), null);
});

test('given hands are checked', () => {
  const good = deck.deal(new Random(1));
  const cases = [
    [good.slice(0, 3), /four hands/],
    [[good[0].slice(1), ...good.slice(1)], /hand 0 needs eight/],
    [[[...good[0].slice(1), 'G'], ...good.slice(1)], /not a card/],
    [[[...good[0].slice(1), good[1][0]], ...good.slice(1)], /dealt twice/],
  ];
  for (const [hands, reason] of cases) assert.match(deck.checkHands(hands), reason);
});

// Plays `moves` ([seat, move]) on a bazar opened by `opener`; each must be allowed.
function bazarAfter(opener, moves) {
  const bazar = new Bazar(opener);
  for (const [seat, move] of moves) {
    assert.equal(bazar.check(seat, move), null, `${seat} ${JSON.stringify(move)}`);
    bazar.apply(seat, move);
  }
  return bazar;
}
const bid = (value, suit, capout = false) => ({ kind: 'bid', value, suit, capout });
const PASS = { kind: 'pass' };
const CONTRA = { kind: 'contra' };
const RECONTRA = { kind: 'recontra' };

test('bazar: which moves are allowed', async (t) => {
  const cases = [
    ['a first bid of 8', [], 0, bid(8, 0), null],
    ['a bid of 63 in no trump', [], 0, bid(63, 4), null],
    ['below 8', [], 0, bid(7, 0), /outside 8..63/],
    ['above 63', [], 0, bid(64, 0), /outside 8..63/],
    ['suit 5', [], 0, bid(8, 5), /suit 5/],
    ['out of turn', [], 1, bid(8, 0), /not this seat's turn/],
    ['pass out of turn', [], 2, PASS, /not this seat's turn/],
    ['not above the last', [[0, bid(10, 1)]], 1, bid(10, 2), /not above 10/],
    ['above the last, in any suit', [[0, bid(10, 1)]], 1, bid(11, 1), null],
    ['capout below 25', [], 0, bid(24, 0, true), /capout bid starts at 25/],
    ['capout at 25', [], 0, bid(25, 0, true), null],
    ['plain after capout', [[0, bid(25, 0, true)]], 1, bid(30, 1), /every bid is capout/],
    ['capout after capout', [[0, bid(25, 0, true)]], 1, bid(26, 1, true), null],
    ['contra with no bid', [], 1, CONTRA, /no bid/],
    ['contra by the partner', [[0, bid(9, 0)]], 2, CONTRA, /opponents/],
    ['contra by the bidder', [[0, bid(9, 0)]], 0, CONTRA, /opponents/],
    ['contra out of turn by an opponent', [[0, bid(9, 0)], [1, PASS]], 3, CONTRA, null],
    ['contra to the last bid after passes', [[0, bid(9, 0)], [1, bid(10, 1)], [2, PASS]], 0, CONTRA, null],
    ['a second contra', [[0, bid(9, 0)], [1, CONTRA]], 3, CONTRA, /contra was said/],
    ['recontra without contra', [[0, bid(9, 0)]], 0, RECONTRA, /no contra/],
    ['recontra by the bidder', [[0, bid(9, 0)], [1, CONTRA]], 0, RECONTRA, null],
    ['recontra by the bidder\'s partner', [[0, bid(9, 0)], [1, CONTRA]], 2, RECONTRA, null],
    ['recontra by the contra side', [[0, bid(9, 0)], [1, CONTRA]], 3, RECONTRA, /bidding pair/],
    ['a bid after a contra', [[0, bid(9, 0)], [1, CONTRA]], 2, bid(10, 0), /no bids after a contra/],
    ['a pass of the contra side after a contra', [[0, bid(9, 0)], [1, CONTRA]], 1, PASS, /no contra to answer/],
    ['anything once over', [[0, bid(9, 0)], [1, PASS], [2, PASS], [3, PASS]], 0, bid(10, 0), /over/],
  ];
  for (const [name, history, seat, move, expected] of cases) {
    await t.test(name, () => {
      const result = bazarAfter(0, history).check(seat, move);
      if (expected === null) assert.equal(result, null);
      else assert.match(result, expected);
    });
  }
});

test('bazar: how it ends', async (t) => {
  await t.test('three passes after a bid fix the contract', () => {
    const bazar = bazarAfter(1, [[1, PASS], [2, bid(9, 2)], [3, PASS], [0, PASS]]);
    assert.equal(bazar.finished, false);
    assert.deepEqual(bazar.speakers(), [1]);
    bazar.apply(1, PASS);
    assert.equal(bazar.finished, true);
    assert.equal(bazar.fourPass, false);
    assert.deepEqual(bazar.contract, { seat: 2, value: 9, suit: 2, capout: false });
  });
  await t.test('a seat that passed may bid again while the bazar runs', () => {
    const bazar = bazarAfter(0, [[0, PASS], [1, bid(8, 0)], [2, PASS], [3, PASS], [0, bid(9, 1)]]);
    assert.equal(bazar.contract.seat, 0);
  });
  await t.test('four passes end it without a contract', () => {
    const bazar = bazarAfter(3, [[3, PASS], [0, PASS], [1, PASS]]);
    assert.equal(bazar.finished, false);
    bazar.apply(2, PASS);
    assert.equal(bazar.fourPass, true);
  });
  await t.test('contra: both of the bidding pair answer; two passes end it with the contra', () => {
    const bazar = bazarAfter(0, [[0, bid(9, 0)], [3, CONTRA]]);
    assert.deepEqual(bazar.speakers(), [0, 2]);
    bazar.apply(2, PASS);
    assert.deepEqual(bazar.speakers(), [0]);
    assert.equal(bazar.finished, false);
    bazar.apply(0, PASS);
    assert.equal(bazar.finished, true);
    assert.deepEqual([bazar.contraSeat, bazar.recontraSeat], [3, null]);
  });
  await t.test('recontra ends it at once', () => {
    const bazar = bazarAfter(0, [[0, bid(9, 0)], [1, CONTRA], [2, RECONTRA]]);
    assert.equal(bazar.finished, true);
    assert.deepEqual([bazar.contraSeat, bazar.recontraSeat], [1, 2]);
  });
});

test('trick play: the cards a seat may play (trump hearts unless said)', async (t) => {
  const cases = [
    ['leading: any card', [], 0, ['a', 'i', 'q'], HEARTS, ['a', 'i', 'q']],
    ['follow the suit led', plays([0, 'p']), 1, ['i', 'l', 'a', 'q'], HEARTS, ['i', 'l']],
    ['void: trump', plays([0, 'p']), 1, ['a', 'c', 'q'], HEARTS, ['a', 'c']],
    ['void: beat the trump played', plays([0, 'p'], [1, 'c']), 2, ['a', 'e', 'q'], HEARTS, ['e']],
    ['void and cannot beat it: a lower trump', plays([0, 'p'], [1, 'e']), 2, ['a', 'c', 'q'], HEARTS, ['a', 'c']],
    ['void, the partner wins: any card', plays([0, 'p'], [1, 'i']), 2, ['a', 'q'], HEARTS, ['a', 'q']],
    ['void, no trump in the hand: any card', plays([0, 'p']), 1, ['q', 'y'], HEARTS, ['q', 'y']],
    ['trump led: beat it if possible', plays([0, 'd']), 1, ['a', 'e', 'q'], HEARTS, ['e']],
    ['trump led, cannot beat it: any trump', plays([0, 'd']), 1, ['a', 'b', 'q'], HEARTS, ['a', 'b']],
    ['trump led, the partner wins: still beat it', plays([0, 'c'], [1, 'a']), 2, ['d', 'e'], HEARTS, ['e']],
    ['trump led, void in trumps: any card', plays([0, 'd']), 1, ['q', 'y'], HEARTS, ['q', 'y']],
    ['no trump, void: any card', plays([0, 'p']), 1, ['a', 'q'], NO_TRUMP, ['a', 'q']],
    ['no trump, follow the suit', plays([0, 'p']), 1, ['i', 'a'], NO_TRUMP, ['i']],
  ];
  for (const [name, trick, seat, hand, trump, expected] of cases) {
    await t.test(name, () => assert.deepEqual(legalCards(hand, trick, trump, seat).sort(), [...expected].sort()));
  }
});

test('trick play: who wins the trick', async (t) => {
  const cases = [
    ['the highest of the suit led', plays([0, 'l'], [1, 'p'], [2, 'i'], [3, 'o']), SPADES, 1],
    ['a card of another suit does not win', plays([0, 'i'], [1, 'x'], [2, 'j'], [3, 'F']), HEARTS, 2],
    ['a trump wins', plays([0, 'p'], [1, 'a'], [2, 'o'], [3, 'l']), HEARTS, 1],
    ['the highest trump wins: J over 9 over A', plays([0, 'h'], [1, 'c'], [2, 'e'], [3, 'd']), HEARTS, 2],
    ['plain order A 10 K Q J 9', plays([0, 'e'], [1, 'g'], [2, 'd'], [3, 'f']), SPADES, 2],
    ['no trump: the highest of the suit led', plays([0, 'i'], [1, 'h'], [2, 'l'], [3, 'x']), NO_TRUMP, 2],
  ];
  for (const [name, trick, trump, winner] of cases) {
    await t.test(name, () => assert.equal(trick[winningPlay(trick, trump)].seat, winner));
  }
});

test('announcements found in a hand', async (t) => {
  const types = (hand) => combinations(hand).map((c) => `${c.type}:${c.cards.join('')}`).sort();
  await t.test('tierce and quarte in two suits', () => assert.deepEqual(types(['a', 'b', 'c', 'l', 'm', 'n', 'o', 'F']), ['quarte:lmno', 'tierce:abc']));
  await t.test('a run of six is one quint', () => assert.deepEqual(types(['q', 'r', 's', 't', 'u', 'v', 'a', 'i']), ['quint:qrstuv']));
  await t.test('two runs in one suit', () => assert.deepEqual(types(['a', 'b', 'c', 'e', 'f', 'g', 'i', 'q']), ['tierce:abc', 'tierce:efg']));
  await t.test('four jacks and four nines; no four eights', () => {
    assert.deepEqual(types(['e', 'm', 'u', 'C', 'c', 'k', 's', 'A']), ['4x:cksA', '4x:emuC']);
    assert.deepEqual(types(['b', 'j', 'r', 'z', 'a', 'l', 'w', 'F']), []);
  });
  await t.test('values in tens', () => {
    const byType = Object.fromEntries(combinations(['a', 'b', 'c', 'i', 'j', 'k', 'l', 'e']).map((c) => [c.type, c.value]));
    assert.deepEqual(byType, { tierce: 2, quarte: 5 });
    assert.equal(combinations(['e', 'm', 'u', 'C']).find((c) => c.type === '4x').value, 20);
    assert.equal(combinations(['c', 'k', 's', 'A']).find((c) => c.type === '4x').value, 14);
    assert.equal(combinations(['h', 'p', 'x', 'F']).find((c) => c.type === '4x').value, 10);
  });
  await t.test('blot: the trump K and Q', () => {
    assert.equal(hasBlot(['f', 'g', 'a'], HEARTS), true);
    assert.equal(hasBlot(['f', 'g'], SPADES), false);
    assert.equal(hasBlot(['f', 'g'], NO_TRUMP), false);
    assert.equal(hasBlot(['g'], HEARTS), false);
  });
});

test('announcements: only the team with the best run scores its runs, fours apart', async (t) => {
  const declared = (entries) => new Map(entries.map(([seat, hand]) => [seat, combinations(hand)]));
  await t.test('a quarte beats a tierce; the winner\'s partner scores too', () => {
    const { bySeat, teamValue } = scoredAnnouncements(declared([[0, ['f', 'g', 'h']], [1, ['i', 'j', 'k', 'l']], [3, ['q', 'r', 's']]]), HEARTS, 0);
    assert.deepEqual([...bySeat.keys()].sort(), [1, 3]);
    assert.deepEqual(teamValue, [0, 5 + 2]);
  });
  await t.test('equal runs: the higher top card', () => {
    const { teamValue } = scoredAnnouncements(declared([[0, ['a', 'b', 'c']], [1, ['j', 'k', 'l']]]), SPADES, 0);
    assert.deepEqual(teamValue, [0, 2]);
  });
  await t.test('equal runs: trump beats plain', () => {
    const { teamValue } = scoredAnnouncements(declared([[0, ['a', 'b', 'c']], [1, ['i', 'j', 'k']]]), DIAMONDS, 0);
    assert.deepEqual(teamValue, [0, 2]);
  });
  await t.test('equal plain runs: the seat nearer the leader', () => {
    const runs = declared([[1, ['a', 'b', 'c']], [2, ['i', 'j', 'k']]]);
    assert.deepEqual(scoredAnnouncements(runs, SPADES, 2).teamValue, [2, 0]);
    assert.deepEqual(scoredAnnouncements(runs, SPADES, 1).teamValue, [0, 2]);
  });
  await t.test('runs and fours are compared apart', () => {
    const { teamValue } = scoredAnnouncements(declared([[0, ['a', 'b', 'c']], [1, ['e', 'm', 'u', 'C']]]), SPADES, 0);
    assert.deepEqual(teamValue, [2, 20]);
  });
  await t.test('the stronger four of a kind', () => {
    const { teamValue } = scoredAnnouncements(declared([[0, ['c', 'k', 's', 'A']], [1, ['h', 'p', 'x', 'F']]]), SPADES, 0);
    assert.deepEqual(teamValue, [14, 0]);
  });
});

test('round scores', async (t) => {
  const none = { bySeat: new Map(), teamValue: [0, 0] };
  const round = (over) => ({
    contract: { seat: 0, value: 9, suit: HEARTS, capout: false }, contraSeat: null, recontraSeat: null,
    points: [100, 62], tricksWon: [5, 3], announcements: none, blots: [0, 0], ...over,
  });
  const cases = [
    ['made', round({}), { made: true, roundScore: [19, 6], collected: [10, 6, 100, 62], factor: 1, cases: ['YOU WON', 'THEY WON'], ribbons: ['yellow', 'red'] }],
    ['failed', round({ points: [80, 82] }), { made: false, roundScore: [0, 25], collected: [8, 8, 80, 82], factor: 1, cases: ['YOU LOSE', 'THEY LOSE'], ribbons: ['red', 'yellow'] }],
    ['made with the bidders\' announcements', round({ points: [80, 82], announcements: { bySeat: new Map([[2, [{ type: 'tierce', value: 2 }]]]), teamValue: [2, 0] } }),
      { made: true, roundScore: [19, 8], collected: [8, 8, 80, 82], factor: 1 }],
    ['contra, made', round({ contraSeat: 1 }), { made: true, roundScore: [34, 0], factor: 2, cases: ['CONTRA LOSE', 'CONTRA LOSE'], ribbons: ['brown', 'brown'], flags: [false, true, false] }],
    ['recontra, failed', round({ contraSeat: 1, recontraSeat: 2, points: [70, 92] }), { made: false, roundScore: [0, 52], factor: 4, cases: ['CONTRA WON', 'CONTRA WON'], flags: [false, true, true] }],
    ['capout, all tricks', round({ contract: { seat: 1, value: 25, suit: SPADES, capout: true }, points: [0, 162], tricksWon: [0, 8] }),
      { made: true, roundScore: [0, 66], factor: 2, flags: [true, false, false] }],
    ['capout, one trick lost', round({ contract: { seat: 1, value: 25, suit: SPADES, capout: true }, points: [10, 152], tricksWon: [1, 7] }),
      { made: false, roundScore: [66, 0], factor: 2 }],
    ['failed: the blot stays with its holder', round({ contract: { seat: 0, value: 12, suit: HEARTS, capout: false }, points: [70, 92], blots: [1, 0] }),
      { made: false, roundScore: [2, 28], extra: [[{ type: 'blot', value: 2 }], []] }],
    // The bidders' sheet lists the tierce they declared and their blot, yet their total is the blot
    // alone: a failed contract hands every scored announcement to the defenders.
    ['failed: the bidders\' tierce goes to the defenders, their blot stays', round({ contract: { seat: 0, value: 12, suit: HEARTS, capout: false },
      points: [70, 92], announcements: { bySeat: new Map([[0, [{ type: 'tierce', value: 2 }]]]), teamValue: [2, 0] }, blots: [1, 0] }),
      { made: false, roundScore: [2, 12 + 16 + 2], cases: ['YOU LOSE', 'THEY LOSE'], extra: [[{ type: 'tierce', value: 2 }, { type: 'blot', value: 2 }], []] }],
    ['contra, failed: the same with the doubled order', round({ contract: { seat: 0, value: 12, suit: HEARTS, capout: false }, contraSeat: 1,
      points: [70, 92], announcements: { bySeat: new Map([[0, [{ type: 'tierce', value: 2 }]]]), teamValue: [2, 0] }, blots: [1, 0] }),
      { made: false, roundScore: [2, 24 + 16 + 2], factor: 2, cases: ['CONTRA WON', 'CONTRA WON'] }],
    ['made by the announcements alone', round({ contract: { seat: 0, value: 12, suit: HEARTS, capout: false },
      points: [90, 72], announcements: { bySeat: new Map([[0, [{ type: 'tierce', value: 2 }]]]), teamValue: [2, 0] }, blots: [1, 0] }),
      { made: true, roundScore: [12 + 9 + 4, 7], collected: [9, 7, 90, 72] }],
    ['no trump: 13 to share, halves up for the defenders', round({ contract: { seat: 0, value: 8, suit: NO_TRUMP, capout: false }, points: [85, 45] }),
      { made: true, roundScore: [16, 5], collected: [8, 5, 85, 45] }],
  ];
  for (const [name, input, expected] of cases) {
    await t.test(name, () => {
      const sheet = scoreRound(input);
      assert.equal(sheet.made, expected.made);
      assert.deepEqual(sheet.roundScore, expected.roundScore);
      if (expected.collected) assert.deepEqual(sheet.collectedScore, expected.collected);
      if (expected.factor) assert.equal(sheet.multiplyFactor, expected.factor);
      if (expected.cases) assert.deepEqual([sheet.cases[0].case, sheet.cases[1].case], expected.cases);
      if (expected.ribbons) assert.deepEqual([sheet.cases[0].ribbon, sheet.cases[1].ribbon], expected.ribbons);
      if (expected.flags) {
        const f = sheet.multiplyFactors;
        assert.deepEqual([f.orderX2, f.contraX2, f.contraX4], expected.flags);
      }
      if (expected.extra) assert.deepEqual(sheet.extraScore, expected.extra);
      assert.equal(sheet.contractTeam, input.contract.seat % 2);
      assert.equal(sheet.contractValue, input.contract.value);
    });
  }
});

test('the game ends at the target; the higher team wins; a tie plays on', () => {
  assert.equal(gameWinner([150, 20], 151), null);
  assert.equal(gameWinner([151, 20], 151), 0);
  assert.equal(gameWinner([160, 170], 151), 1);
  assert.equal(gameWinner([160, 160], 151), null);
});
