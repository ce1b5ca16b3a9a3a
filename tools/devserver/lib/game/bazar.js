'use strict';
// The bazar (the bidding): numbers 8..63 with a suit 0..4 (4 = no trump), each above the last;
// capout bids from 25, and once the contract is capout every later bid is capout; contra by either
// opponent of the last number bidder at any time, then recontra (or pass) by the bidding pair.
// It ends with three passes after a number bid, with a recontra, or when both of the pair have
// passed after a contra; four passes without a bid end it without a contract.

const { NO_TRUMP } = require('./cards');
const { partnerOf, teamOf } = require('./tricks');

const MIN_BID = 8;
const MAX_BID = 63;
const MIN_CAPOUT = 25;

class Bazar {
  constructor(opener) {
    this.opener = opener;
    this.turn = opener;          // seat to bid while bidding
    this.phase = 'bidding';      // 'bidding' | 'recontra' | 'done'
    this.contract = null;        // { seat, value, suit, capout }
    this.contraSeat = null;
    this.recontraSeat = null;
    this.passesInRow = 0;
    this.answering = [];         // seats of the bidding pair that may still answer a contra
    this.history = [];           // { seat, move }
  }

  get finished() { return this.phase === 'done'; }
  get fourPass() { return this.finished && this.contract === null; }

  // Seats that may make a move now (contra aside, which an opponent may say at any time).
  speakers() {
    if (this.phase === 'bidding') return [this.turn];
    if (this.phase === 'recontra') return [...this.answering];
    return [];
  }

  // Why `seat` may not make `move` now, or null when it may.
  // move: { kind: 'bid', value, suit, capout } | { kind: 'pass' } | { kind: 'contra' } | { kind: 'recontra' }
  check(seat, move) {
    if (this.finished) return 'the bazar is over';
    switch (move.kind) {
      case 'bid': {
        if (this.phase !== 'bidding') return 'no bids after a contra';
        if (seat !== this.turn) return 'not this seat\'s turn to bid';
        const { value, suit, capout } = move;
        if (!Number.isInteger(value) || value < MIN_BID || value > MAX_BID) return `bid ${value} is outside ${MIN_BID}..${MAX_BID}`;
        if (!Number.isInteger(suit) || suit < 0 || suit > NO_TRUMP) return `suit ${suit} is outside 0..4`;
        if (capout && value < MIN_CAPOUT) return `a capout bid starts at ${MIN_CAPOUT}`;
        if (this.contract) {
          if (value <= this.contract.value) return `bid ${value} is not above ${this.contract.value}`;
          if (this.contract.capout && !capout) return 'after a capout bid every bid is capout';
        }
        return null;
      }
      case 'pass':
        if (this.phase === 'bidding') return seat === this.turn ? null : 'not this seat\'s turn to bid';
        return this.answering.includes(seat) ? null : 'this seat has no contra to answer';
      case 'contra':
        if (this.phase !== 'bidding' || this.contraSeat !== null) return 'contra was said already';
        if (!this.contract) return 'no bid to say contra to';
        if (teamOf(seat) === teamOf(this.contract.seat)) return 'contra is for the opponents of the bidder';
        return null;
      case 'recontra':
        if (this.phase !== 'recontra') return 'no contra to answer';
        return this.answering.includes(seat) ? null : 'recontra is for the bidding pair';
      default:
        return `unknown move ${move.kind}`;
    }
  }

  // Applies a move that check() allowed.
  apply(seat, move) {
    this.history.push({ seat, move: { ...move } });
    switch (move.kind) {
      case 'bid':
        this.contract = { seat, value: move.value, suit: move.suit, capout: move.capout === true };
        this.passesInRow = 0;
        this.turn = (seat + 1) % 4;
        break;
      case 'pass':
        if (this.phase === 'recontra') {
          this.answering = this.answering.filter((s) => s !== seat);
          if (this.answering.length === 0) this.phase = 'done';
          break;
        }
        this.passesInRow += 1;
        this.turn = (seat + 1) % 4;
        if (this.passesInRow === (this.contract ? 3 : 4)) this.phase = 'done';
        break;
      case 'contra':
        this.contraSeat = seat;
        this.phase = 'recontra';
        this.answering = [this.contract.seat, partnerOf(this.contract.seat)];
        break;
      case 'recontra':
        this.recontraSeat = seat;
        this.answering = [];
        this.phase = 'done';
        break;
      default:
        throw new Error(`unknown move ${move.kind}`);
    }
  }
}

module.exports = { Bazar, MIN_BID, MAX_BID, MIN_CAPOUT };
