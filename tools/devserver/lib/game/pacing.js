'use strict';
// How long the server waits between the steps of a game, so that each event arrives when the
// client's animation for the last one is over. Every wait is multiplied by the time scale
// (0: no waits at all); the turn time-out is not, since it is the players' time.

const PACE = Object.freeze({
  playersInfo: 1600,      // ALLOW_PLAY -> PLAYERS_INFO: the lobby's fade into the table (1 s + 0.6 s)
  deal: 2000,             // PLAYERS_INFO -> GET_CARDS: the greetings (four clouds 0.2 s apart)
  bazar: 7000,            // GET_CARDS -> the first NEXT: the deal animation (6.775 s)
  play: 1500,             // the contract -> NEXT of the play: the contract sign (1 s + 0.4 s)
  redeal: 2500,           // four passes -> the next deal: the last "Pass" is read
  afterTrick: 1300,       // a closed trick -> the next lead (a bot's card, a player's valid cards):
                          // the client's collection (0.75 s + 0.5 s flight)
  showAnnouncement: 2000, // each announcement a seat shows before that seat plays
  roundEnd: 2000,         // the last card -> the round's score: the last collection
  nextDeal: 7000,         // the round's score -> the next deal: the sheet and the score counter (7 s)
  thinkMin: 800,          // a bot's thinking time, drawn in [thinkMin, thinkMax]
  thinkMax: 1500,
});

const DEFAULT_TURN_TIMEOUT_MS = 15000;

// Timers on the real clock.
const realTimers = {
  after: (ms, fn) => setTimeout(fn, ms),
  cancel: (handle) => clearTimeout(handle),
  now: () => Date.now(),
};

module.exports = { PACE, DEFAULT_TURN_TIMEOUT_MS, realTimers };
