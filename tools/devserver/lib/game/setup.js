'use strict';
// A test's description of the table its player's next search sits at, checked and turned into
// what a Room plays out:
//   seat      the player's seat 0..3 (else drawn)
//   dealer    the first dealer 0..3 (else drawn; the seat after the dealer opens the bazar and leads)
//   deals     the first deals, each four hands of eight letters in seat order (later ones shuffled)
//   scores    the game score [team 0, team 1] before the first round
//   scoreEnd  the score target, instead of the room type's
//   contract  { seat, value, suit, capout?, contra?, recontra? }: a bazar that ends in this contract
//             (the seats before the bidder pass, the bidder bids, the others pass; with contra the
//             next seat says it and the pair passes, or the bidder says recontra)
//   moves     moves played at once after the deal, after the contract's: { seat, bid: { value, suit,
//             capout? } } | { seat, pass: true } | { seat, contra: true } | { seat, recontra: true }
//             | { seat, card: letter } | { seat, announce: boolean }
//   autoCards that many more cards played at once by the bots' choice for every seat
// Until the moves and automatic cards are played the room does not wait for animations.

const { checkHands } = require('./deck');

class SetupError extends Error {
  constructor(message) {
    super(message);
    this.status = 400;
  }
}

const isSeat = (v) => Number.isInteger(v) && v >= 0 && v <= 3;

function optionalSeat(body, key) {
  if (body[key] === undefined || body[key] === null) return undefined;
  if (!isSeat(body[key])) throw new SetupError(`"${key}" must be a seat 0..3`);
  return body[key];
}

function readMove(raw, index) {
  const where = `move ${index}`;
  if (raw === null || typeof raw !== 'object' || Array.isArray(raw)) throw new SetupError(`${where} must be an object`);
  if (!isSeat(raw.seat)) throw new SetupError(`${where}: "seat" must be 0..3`);
  const kinds = ['bid', 'pass', 'contra', 'recontra', 'card', 'announce'].filter((k) => raw[k] !== undefined);
  if (kinds.length !== 1) throw new SetupError(`${where} needs exactly one of bid, pass, contra, recontra, card, announce`);
  const kind = kinds[0];
  const seat = raw.seat;
  switch (kind) {
    case 'bid': {
      const { value, suit, capout } = raw.bid || {};
      if (!Number.isInteger(value) || !Number.isInteger(suit)) throw new SetupError(`${where}: a bid needs integer "value" and "suit"`);
      return { seat, kind, value, suit, capout: capout === true };
    }
    case 'card':
      if (typeof raw.card !== 'string') throw new SetupError(`${where}: "card" must be a letter`);
      return { seat, kind, card: raw.card };
    case 'announce':
      if (typeof raw.announce !== 'boolean') throw new SetupError(`${where}: "announce" must be a boolean`);
      return { seat, kind, declare: raw.announce };
    default:
      if (raw[kind] !== true) throw new SetupError(`${where}: "${kind}" must be true`);
      return { seat, kind };
  }
}

// The bazar moves that end in `contract` when `opener` speaks first.
function contractMoves(contract, opener) {
  const { seat, value, suit } = contract;
  const moves = [];
  for (let s = opener; s !== seat; s = (s + 1) % 4) moves.push({ seat: s, kind: 'pass' });
  moves.push({ seat, kind: 'bid', value, suit, capout: contract.capout === true });
  if (contract.contra || contract.recontra) {
    moves.push({ seat: (seat + 1) % 4, kind: 'contra' });
    if (contract.recontra) moves.push({ seat, kind: 'recontra' });
    else moves.push({ seat, kind: 'pass' }, { seat: (seat + 2) % 4, kind: 'pass' });
  } else {
    for (let i = 1; i <= 3; i++) moves.push({ seat: (seat + i) % 4, kind: 'pass' });
  }
  return moves;
}

function readSetup(body) {
  const setup = { seat: optionalSeat(body, 'seat'), dealer: optionalSeat(body, 'dealer') };
  if (body.deals !== undefined) {
    if (!Array.isArray(body.deals)) throw new SetupError('"deals" must be a list of deals');
    body.deals.forEach((hands, i) => {
      const problem = checkHands(hands);
      if (problem) throw new SetupError(`deal ${i}: ${problem}`);
    });
    setup.deals = body.deals.map((hands) => hands.map((h) => [...h]));
  }
  if (body.scores !== undefined) {
    if (!Array.isArray(body.scores) || body.scores.length !== 2 || !body.scores.every((v) => Number.isInteger(v) && v >= 0)) {
      throw new SetupError('"scores" must be two non-negative integers');
    }
    setup.scores = [...body.scores];
  }
  if (body.scoreEnd !== undefined) {
    if (!Number.isInteger(body.scoreEnd) || body.scoreEnd < 1) throw new SetupError('"scoreEnd" must be a positive integer');
    setup.scoreEnd = body.scoreEnd;
  }
  if (body.autoCards !== undefined) {
    if (!Number.isInteger(body.autoCards) || body.autoCards < 0) throw new SetupError('"autoCards" must be a non-negative integer');
    setup.autoCards = body.autoCards;
  }
  if (body.moves !== undefined && !Array.isArray(body.moves)) throw new SetupError('"moves" must be a list');
  const moves = (body.moves || []).map(readMove);
  if (body.contract !== undefined) {
    const c = body.contract;
    if (c === null || typeof c !== 'object' || !isSeat(c.seat) || !Number.isInteger(c.value) || !Number.isInteger(c.suit)) {
      throw new SetupError('"contract" needs "seat" 0..3 and integer "value" and "suit"');
    }
    // The bidder opens unless the test fixed the dealer.
    if (setup.dealer === undefined) setup.dealer = (c.seat + 3) % 4;
    moves.unshift(...contractMoves(c, (setup.dealer + 1) % 4));
  }
  setup.moves = moves;
  return setup;
}

module.exports = { readSetup, contractMoves, SetupError };
