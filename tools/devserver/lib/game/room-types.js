'use strict';
// The room types with their stakes and score targets: the values of the game configuration the
// lobby reads (amount + rake is a player's stake, the winners get 2 x amount back). "test" is a
// room for automated games, played to a low target.

const ROOM_TYPES = Object.freeze({
  fast: { amount: 90, rake: 10, chip: 'red', scoreEnd: 51 },
  micro: { amount: 180, rake: 20, chip: 'red', scoreEnd: 151 },
  big: { amount: 900, rake: 100, chip: 'red', scoreEnd: 301 },
  professional: { amount: 4500, rake: 500, chip: 'red', scoreEnd: 301 },
  classic: { amount: 450, rake: 50, chip: 'red', scoreEnd: 301 },
  rich: { amount: 45000, rake: 5000, chip: 'red', scoreEnd: 501, disabled: true },
  friends: { amount: 450, rake: 50, chip: 'red', scoreEnd: 301 },
  bonus: { amount: 100, rake: 0, chip: 'green', scoreEnd: 151 },
  training: { amount: 0, rake: 0, chip: 'red', scoreEnd: 51 },
  test: { amount: 10, rake: 0, chip: 'red', scoreEnd: 21 },
});

// Experience for a game: the winners' and the losers'.
const EXPERIENCE = { win: 20, loss: 5 };

function roomType(name) {
  return Object.prototype.hasOwnProperty.call(ROOM_TYPES, name) ? { name, ...ROOM_TYPES[name] } : null;
}

module.exports = { ROOM_TYPES, EXPERIENCE, roomType };
