'use strict';
// Gifts at the table: a gift the server accepts is paid once in gold and told to the sender and to
// every seat; each refusal leaves the gold and the lists alone; the seats' gift lists of later
// tables; the catalogue a test sets and the pictures by id.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { makeRoom, PLAYER, PARTNER } = require('./game-helpers');
const { startServer, httpsRequest } = require('./helpers');
const { AccountStore } = require('../lib/accounts');
const { GiftService } = require('../lib/gifts');
const { TableService } = require('../lib/tables');
const { FriendsGames } = require('../lib/friends');

const CATALOGUE = [
  { name: 'rose', currency: 'yellow', price: 5, id: 1, inGameGift: true, show: true, vip: false, order: 2, src: '{origin}/gifts/1.png' },
  { name: 'crown', currency: 'yellow', price: 150, id: 2, inGameGift: true, show: true, vip: true, order: 1, src: '{origin}/gifts/2.png' },
  { name: 'coal', currency: 'yellow', price: 1, id: 3, inGameGift: true, show: false, vip: false, order: 3, src: '{origin}/gifts/3.png' },
];

function setUp() {
  const accounts = new AccountStore();
  accounts.add({ userId: PLAYER, yellow: 12, vip: false });
  accounts.add({ userId: PARTNER, yellow: 500, vip: true });
  const gifts = new GiftService({ accounts });
  gifts.set({ gifts: CATALOGUE });
  const g = makeRoom({ timeScale: 0, partner: true });
  for (const seat of g.room.seats) seat.info.gifts = [];
  g.room.start();
  g.timers.advance(0);
  return { accounts, gifts, g };
}

test('gifts: an accepted gift is paid once and told to the sender and to every seat', () => {
  const { accounts, gifts, g } = setUp();
  const before = g.sent.length;
  gifts.onGift(g.room, PLAYER, { event: 25, giftId: 1, receiverId: PARTNER });
  assert.equal(accounts.get(PLAYER).yellow, 7, 'the price of 5 left the gold of 12');
  assert.deepEqual(g.sent.slice(before).map((e) => [e.to, e.payload]), [
    [PLAYER, { event: 25, success: true, giftId: 1 }],
    ['room', { event: 26, userId: PLAYER, giftId: 1, receiverId: PARTNER }],
  ]);
  gifts.onGift(g.room, PLAYER, { event: 25, giftId: 1, receiverId: 202 });
  assert.equal(accounts.get(PLAYER).yellow, 2, 'a second gift (to a bot seat) is paid again');
  assert.deepEqual(gifts.state().ledger.map((e) => [e.senderId, e.receiverId, e.giftId, e.price, e.yellowAfter]), [
    [PLAYER, PARTNER, 1, 5, 7],
    [PLAYER, 202, 1, 5, 2],
  ]);
  assert.deepEqual(gifts.giftIds(PARTNER), [1]);
  assert.deepEqual(g.room.seatOf(PARTNER).info.gifts, [{ id: 1 }], "the table's own players' info lists it too");
});

test('gifts: each refusal tells the sender why and leaves the gold and the lists alone', async (t) => {
  const cases = [
    ['not enough gold', PLAYER, { giftId: 1, receiverId: PARTNER }, 'notEnough', (a) => a.update(PLAYER, { yellow: 4 })],
    ['a VIP-only gift from a player without VIP', PLAYER, { giftId: 2, receiverId: PARTNER }, 'vipOnly'],
    ['a gift not offered', PLAYER, { giftId: 3, receiverId: PARTNER }, 'unknownGift'],
    ['an unknown gift', PLAYER, { giftId: 99, receiverId: PARTNER }, 'unknownGift'],
    ['a receiver at another table', PLAYER, { giftId: 1, receiverId: 777 }, 'notSeated'],
    ['a gift to oneself', PLAYER, { giftId: 1, receiverId: PLAYER }, 'notSeated'],
    ['a sender who is not seated', 888, { giftId: 1, receiverId: PARTNER }, 'notSeated'],
    ['a gift id as text', PLAYER, { giftId: '1', receiverId: PARTNER }, 'badMessage'],
    ['no receiver', PLAYER, { giftId: 1 }, 'badMessage'],
  ];
  for (const [name, sender, message, error, prepare] of cases) {
    await t.test(name, () => {
      const { accounts, gifts, g } = setUp();
      if (prepare) prepare(accounts);
      const gold = accounts.get(sender).yellow;
      const before = g.sent.length;
      gifts.onGift(g.room, sender, { event: 25, ...message });
      assert.deepEqual(g.sent.slice(before).map((e) => [e.to, e.payload]), [[sender, { event: 25, success: false, error }]]);
      assert.equal(accounts.get(sender).yellow, gold);
      assert.deepEqual(gifts.state().ledger, []);
      assert.deepEqual(gifts.state().received, {});
      assert.equal(gifts.state().refusals.at(-1).error, error);
    });
  }
  await t.test('a VIP player may send a VIP-only gift', () => {
    const { accounts, gifts, g } = setUp();
    gifts.onGift(g.room, PARTNER, { event: 25, giftId: 2, receiverId: PLAYER });
    assert.equal(accounts.get(PARTNER).yellow, 350);
    assert.deepEqual(gifts.giftIds(PLAYER), [2]);
  });
});

test("gifts: later tables list the seats' gifts in the order received", () => {
  const accounts = new AccountStore();
  const gifts = new GiftService({ accounts });
  gifts.set({ received: { 502: [4, 2] } });
  const hub = { events: { on() {} }, playerRecord: (id) => ({ ...accounts.get(id) }), publish() {} };
  const tables = new TableService({ hub });
  const friends = new FriendsGames({ accounts, publish() {}, startGame() {}, price: 5 });
  tables.gifts = gifts;
  friends.gifts = gifts;
  assert.deepEqual(tables.playerInfo(502).gifts, [{ id: 4 }, { id: 2 }]);
  assert.deepEqual(tables.playerInfo(503).gifts, []);
  assert.deepEqual(friends.userInfo(502).gifts, [4, 2], 'the friends events carry the ids alone');
  tables.reset();
});

test('gifts: the catalogue a test sets, the pictures by id and the ledger over the server', async () => {
  const server = await startServer();
  try {
    const fixtures = JSON.parse((await httpsRequest(server, { method: 'POST', path: '/api/getAllGifts/', body: 'gameVersion=1' })).body);
    assert.ok(fixtures.gifts.length > 0, "the fixtures' catalogue until one is set");
    const set = await server.control('POST', '/gifts', { gifts: CATALOGUE });
    assert.equal(set.ok, true);
    const reply = await httpsRequest(server, { method: 'POST', path: '/api/getAllGifts/', body: 'gameVersion=1' });
    const catalogue = JSON.parse(reply.body);
    assert.equal(catalogue.gifts.length, 3);
    assert.equal(catalogue.gifts[0].src, `https://127.0.0.1:${server.port}/gifts/1.png`);
    const picture = await httpsRequest(server, { path: '/gifts/2.png' });
    assert.equal(picture.status, 200);
    assert.equal(picture.type, 'image/png');
    assert.equal((await httpsRequest(server, { path: '/gifts/42.png' })).status, 404, 'no gift of that id');
    const broken = await httpsRequest(server, { path: '/gifts/not-an-image.png' });
    assert.equal(broken.status, 200);
    assert.doesNotMatch(broken.body, /PNG/);
    const ledger = await server.control('GET', '/gifts/ledger');
    assert.deepEqual([ledger.ledger, ledger.refusals, ledger.received], [[], [], {}]);
    assert.equal((await server.control('POST', '/gifts', { gifts: 3 })).ok, false);
    await server.control('POST', '/reset', {});
    const again = JSON.parse((await httpsRequest(server, { method: 'POST', path: '/api/getAllGifts/', body: '' })).body);
    assert.deepEqual(again.gifts.map((g) => g.name), fixtures.gifts.map((g) => g.name), 'reset brings the fixtures back');
  } finally {
    await server.stop();
  }
});
