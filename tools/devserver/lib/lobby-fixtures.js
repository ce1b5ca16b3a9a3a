'use strict';
// The lobby's data as the test server hands it out: the game configuration with every room type,
// the festivals, gifts, the fortune wheel and the rewarded-video answers. Each function returns a fresh object, safe to modify.

// The rooms with their stakes (amount + rake is the table's stake, 2 x amount its win), score
// targets and minimum levels. "rich" is switched off by the server; the minimum levels lock the
// bigger tables for new players.
function rooms() {
  return {
    fast: { amount: 90, rake: 10, minLevel: 0, disabled: false, scoreEnd: 51 },
    micro: { amount: 180, rake: 20, minLevel: 0, disabled: false, scoreEnd: 151 },
    big: { amount: 900, rake: 100, minLevel: 5, disabled: false, scoreEnd: 301 },
    professional: { amount: 4500, rake: 500, minLevel: 50, disabled: false, scoreEnd: 301 },
    classic: { amount: 450, rake: 50, minLevel: 10, disabled: false, scoreEnd: 301 },
    rich: { amount: 45000, rake: 5000, minLevel: 20, disabled: true, scoreEnd: 501 },
    friends: { amount: 450, rake: 50, minLevel: 3, disabled: false, scoreEnd: 301, price: { amount: 5, chipType: 'yellow' } },
    bonus: { amount: 100, minLevel: 0, disabled: false, scoreEnd: 151 },
    training: { scoreEnd: 51 },
    tournaments: { minLevel: 5 },
  };
}

function gameConfig() {
  return {
    rooms: rooms(),
    tournaments: { minLevel: 5 },
    fastGameTime: 3 * 60 * 60 * 1000,
    packs: { chips: [{ giftCards: false }, { giftCards: false }], hotOfferType: 1, endDateTime: 0 },
    vipPacks: [
      { id: 1, show: true, type: 'week', giftCards: false, bonus: [{ type: 'red', amount: 20000 }, { type: 'yellow', amount: 50 }] },
      { id: 2, show: true, type: 'month', giftCards: false, bonus: [{ type: 'red', amount: 100000 }, { type: 'yellow', amount: 250 }] },
      { id: 3, show: true, type: 'year', giftCards: true, bonus: [{ type: 'red', amount: 1500000 }, { type: 'yellow', amount: 500 }, { type: 'green', amount: 100 }] },
    ],
    freeChips: [{ type: 'watch', amount: 500 }, { type: 'watch_gold', amount: 5 }],
    videoAddsData: ['admob', 'unityAdds', 'chartboost', 'yandex'],
  };
}

function festivals() {
  return [{ title: 'Spring_Cup' }];
}

const GIFTS = [
  ['rose', 5, false, 3], ['champagne', 20, false, 1], ['cake', 10, false, 2], ['crown', 150, true, 6],
  ['diamond', 90, true, 5], ['teddy', 30, false, 4], ['coal', 1, false, 7],
];

function gifts(origin) {
  return {
    gifts: GIFTS.map(([name, price, vip, order], i) => ({
      name, currency: 'yellow', price, id: i + 1, inGameGift: true, show: name !== 'coal', vip, order,
      src: `${origin}/gifts/${name}.png`,
    })),
  };
}

function giftIndex(name) {
  return GIFTS.findIndex(([n]) => n === name);
}

// Twelve sectors; the winning one is chosen by the player id so repeated runs agree.
function wheelData(userId, allowed) {
  if (!allowed) return { allowed: false };
  const data = [
    { kind: 'red', text: '500' }, { kind: 'yellow', text: '5' }, { kind: 'red', text: '1000' },
    { kind: 'discount', text: 'x2', type: 2, date: 3600000 }, { kind: 'red', text: '2500' },
    { kind: 'green', text: '2' }, { kind: 'red', text: '750' }, { kind: 'yellow', text: '10' },
    { kind: 'red', text: '5000' }, { kind: 'discount', text: 'x3', type: 3, date: 1800000 },
    { kind: 'red', text: '1500' }, { kind: 'yellow', text: '25' },
  ];
  return { allowed: true, segment: userId % 12, data };
}

function fastGameData() {
  return { game: { allowed: false, willBeAvailableIn: 0 }, video: { allowed: true } };
}

module.exports = {
  rooms, gameConfig, festivals, gifts, giftIndex, wheelData, fastGameData,
};
