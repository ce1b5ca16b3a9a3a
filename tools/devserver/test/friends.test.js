'use strict';
// Friends games over the real socket with two players: the ticket bought with its price (and
// refused without the chips), a table created with it, a wrong password refused, a friend joining
// by password, the partner chosen on the table's channel and the seating that starts the game, and
// the master's leaving closing the table for everyone.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, httpsRequest, FrameClient } = require('./helpers');

let server;
before(async () => { server = await startServer(); });
after(async () => { await server.stop(); });

const form = (path, fields) => httpsRequest(server, {
  method: 'POST', path, headers: { 'Content-Type': 'application/x-www-form-urlencoded' }, body: new URLSearchParams(fields).toString(),
});
const json = (reply) => { assert.equal(reply.status, 200, reply.body); return JSON.parse(reply.body); };

// A signed-on player with his own channel subscribed; publishes on his channels, waits for events.
async function player(userId) {
  const { token } = await server.control('POST', '/mint', { userId });
  const client = await FrameClient.connect(server, token);
  await client.signOn();
  await client.welcome(userId);
  let cid = 100;
  return {
    client,
    async publish(channel, data) {
      const n = ++cid;
      client.send({ event: '#publish', data: { channel, data }, cid: n });
      await client.nextJson((f) => f.rid === n);
    },
    async subscribe(channel) {
      const n = ++cid;
      client.send({ event: '#subscribe', data: { channel }, cid: n });
      await client.nextJson((f) => f.rid === n);
    },
    event(code, channel = `user_${userId}_client`) {
      return client.nextJson((f) => f.event === '#publish' && f.data.channel === channel && f.data.data.event === code)
        .then((f) => f.data.data);
    },
  };
}

test('a ticket, a table, a friend by password, the partner and the start of the game', async () => {
  await server.control('POST', '/account', { userId: 503, fields: { yellow: 2 } });
  assert.deepEqual(json(await form('/api/getFriendsGamePassword/', { userId: '503' })), { success: false, error: true, code: -1 },
    'not enough gold for a ticket');

  await server.control('POST', '/account', { userId: 501, fields: { yellow: 120 } });
  const ticket = json(await form('/api/getFriendsGamePassword/', { userId: '501' }));
  assert.equal(ticket.success, true);
  assert.match(ticket.friendsGamePass, /^[A-Z2-9]{6}$/);
  assert.equal(ticket.friendsGameTimer, 24 * 3600 * 1000);
  assert.equal(ticket.yellow, 115, 'the balance after the purchase, in the ticket currency');

  const master = await player(501);
  const friend = await player(502);
  const third = await player(503);
  try {
    await master.publish('user_501_server', { event: 63 });
    assert.deepEqual(await master.event(58), { event: 58, allowPlay: true });
    const joined = await master.event(2);
    assert.match(joined.roomId, /^friends-\d+$/);
    const room = joined.roomId;
    await master.subscribe(`room_${room}_client`);

    await third.publish('user_503_server', { event: 63 });
    assert.deepEqual(await third.event(58), { event: 58, allowPlay: false }, 'no ticket, no table');

    await friend.publish('user_502_server', { event: 64, password: 'WRONG1' });
    assert.deepEqual(await friend.event(59), { event: 59, allowPlay: false, message: 1 });
    await friend.publish('user_502_server', { event: 64, password: ticket.friendsGamePass });
    assert.deepEqual(await friend.event(59), { event: 59, allowPlay: true });
    assert.equal((await friend.event(2)).roomId, room);
    await friend.subscribe(`room_${room}_client`);
    const arrived = await master.event(61);
    assert.equal(arrived.userInfo.userId, 502);
    assert.equal(arrived.userInfo.name, 'Anahit');

    // Only the master chooses, and only among those who joined.
    await friend.publish(`room_${room}_server`, { event: 65, userId: 502, partnerId: 501 });
    await master.publish(`room_${room}_server`, { event: 65, userId: 501, partnerId: 503 });
    assert.equal((await server.control('GET', '/friends')).tables[0].started, false);
    await master.publish(`room_${room}_server`, { event: 65, userId: 501, partnerId: 502 });
    const chosen = await master.event(60);
    assert.deepEqual(chosen.users.map((u) => u.userId), [501, 502]);
    const seating = await friend.event(16, `room_${room}_client`);
    assert.equal(seating.data.users.length, 4);
    assert.equal(seating.data.users[0], 501);
    assert.equal(seating.data.users[2], 502, 'the partner sits opposite the master');
    assert.equal(seating.data.usersInfo[1].isBot, true);
    const state = (await server.control('GET', '/friends')).tables[0];
    assert.equal(state.started, true);
    assert.equal('password' in state, false, 'the control interface never shows a password');

    // The game master leaves: everyone is told, the table is gone.
    await master.publish('user_501_server', { event: 27 });
    assert.deepEqual(await friend.event(62), { event: 62, userId: 501, partner: false, master: true });
    assert.deepEqual((await server.control('GET', '/friends')).tables, []);
  } finally {
    for (const p of [master, friend, third]) p.client.close();
  }
});
