'use strict';
// A player at a table over the real socket, for the game's tests: the events of its channels in
// arrival order, and the client's messages with the room id and the state it was last told.

const assert = require('node:assert/strict');
const { FrameClient } = require('./helpers');

// A player's connection: the events of its channels in arrival order, and the client's messages.
class TablePlayer {
  // Connects, signs on and asks for the welcome (kept in `welcome`).
  static async join(server, userId) {
    const token = (await server.control('POST', '/mint', { userId })).token;
    const client = await FrameClient.connect(server, token);
    await client.signOn();
    const welcome = await client.welcome(userId);
    return new TablePlayer(server, userId, client, welcome.data.data);
  }

  constructor(server, userId, client, welcome) {
    this.server = server;
    this.userId = userId;
    this.welcome = welcome;
    this.client = client;
    this.cid = 100;
    this.state = 0;
    this.roomId = null;
  }

  async request(event, data) {
    const cid = ++this.cid;
    this.client.send({ event, data, cid });
    await this.client.nextJson((f) => f.rid === cid);
  }

  publish(channel, data) {
    return this.request('#publish', { channel, data });
  }

  search(roomType = 'test') {
    return this.publish(`user_${this.userId}_server`, { event: 1, tournament: false, battle: false, roomType });
  }

  // The next event of the user's or the room's client channel: { channel, payload }. The state
  // carried by NEXT, TALK and PLAYED_CARD is kept, as the client keeps it.
  async nextEvent() {
    const frame = await this.client.nextJson((f) => f.event === '#publish' && /_client$/.test(f.data.channel));
    const payload = frame.data.data;
    for (const key of ['bazarState', 'playState', 'state']) if (Number.isInteger(payload[key])) this.state = payload[key];
    return { channel: frame.data.channel, payload };
  }

  async expect(code) {
    const e = await this.nextEvent();
    assert.equal(e.payload.event, code, `expected event ${code}, got ${JSON.stringify(e.payload)}`);
    return e;
  }

  // The moves carry the room id and the state last received, "event" last.
  move(fields, event) {
    return this.publish(`room_${this.roomId}_server`, { ...fields, roomId: this.roomId, state: this.state, event });
  }

  async enterRoom() {
    const allow = await this.expect(21);
    const join = await this.expect(2);
    for (const e of [allow, join]) assert.equal(e.channel, `user_${this.userId}_client`);
    this.roomId = join.payload.roomId;
    await this.request('#subscribe', { channel: `room_${this.roomId}_client` });
    return { allow: allow.payload, join: join.payload };
  }

  table() {
    return this.server.control('GET', `/game/state?userId=${this.userId}`).then((r) => r.table);
  }

  close() {
    this.client.close();
  }
}


// What a player has been told of his table, kept from the events as a client keeps it: the seats, his hand,
// the current trick, this round's closed tricks (`tricksBefore` of them closed before he was
// told, when he came back to the table), the round's running score and the deals.
function told({ users, hand = [], board = [], tricksBefore = 0, score = [0, 0], dealt = 0 }) {
  return { users: [...users], hand: [...hand], board: [...board], tricks: [], tricksBefore, score: [...score], dealt, bidSeen: false };
}

// Plays the table to the end of the game as the server leads it, and checks at every card the
// player is asked for that the server's record is what he was told. The player bids 8 in no trump
// when nobody has bid yet, else passes; he plays the last of the cards he may play. Events the
// player asked for go on his own channel, every other on the room channel, but for the events
// that follow the welcome of a player coming back (`catchingUp`), which are his own until the
// first event of the room channel. Returns the game's last UPDATE_GLOBAL_SCORE.
async function playToTheEnd(player, t, { catchingUp = false } = {}) {
  const me = player.userId;
  const userChannel = `user_${me}_client`;
  const privateCodes = new Set([4, 5]);
  let actedAt = null;  // the state at the player's last card: a repeated VALID_CARDS is not a new turn
  // The state at the player's last word in the bazar. One turn of his is named twice, by the bid
  // before it (its next users) and by the turn event; the server's record can still show the turn
  // after he has spoken, as his move and the record's request travel on different connections.
  let spokeAt = null;
  // A bazar event that names the player: he speaks when the server's record says it is his turn,
  // and his alone. A turn he shares (a contra offered to both opponents) is left to the bot beside
  // him, who answers at once: a word of his would race the bot's and be refused as stale. An event
  // names him again when the turn comes back to him alone.
  const bazarTurn = async () => {
    if (player.state === spokeAt) return;
    const table = await player.table();
    if (!table.turn || table.turn.userIds.length !== 1 || table.turn.userIds[0] !== me || table.state !== player.state) return;
    const bazarInfo = table.turn.kind === 'recontra' || t.bidSeen ? { Pass: true } : { talkNumber: 8, cardType: 4 };
    spokeAt = player.state;
    await player.move({ bazarInfo }, 12);
  };
  for (;;) {
    const { channel, payload } = await player.nextEvent();
    if (channel !== userChannel) catchingUp = false;
    const expected = privateCodes.has(payload.event) || catchingUp ? userChannel : `room_${player.roomId}_client`;
    assert.equal(channel, expected, `event ${payload.event}`);
    switch (payload.event) {
      case 4:
        assert.equal(payload.cards.length, 8);
        Object.assign(t, told({ users: t.users, hand: payload.cards, dealt: t.dealt + 1 }));
        break;
      case 30:
        if (payload.bazarState !== undefined && payload.userId === me) await bazarTurn();
        break;
      case 12:
        if (payload.value !== undefined) t.bidSeen = true;
        if (!payload.bazarFinish && payload.nextUsers.includes(me)) await bazarTurn();
        break;
      case 5: {
        if (player.state === actedAt) break;
        // The server waits for this player now: its record must be what the client was told.
        const table = await player.table();
        assert.equal(table.round, t.dealt, 'the deal');
        assert.deepEqual(table.seats.find((s) => s.userId === me).hand, t.hand, 'the hand');
        assert.deepEqual(table.board.map((p) => p.card), t.board, 'the board');
        assert.deepEqual(table.tricks.slice(t.tricksBefore).map((tr) => [tr.cards, tr.winnerUser]), t.tricks, 'the tricks');
        assert.deepEqual(table.roundPoints.map((p) => Math.round(p / 10)), t.score, 'the round score');
        assert.deepEqual(table.turn.userIds, [me]);
        assert.deepEqual([...payload.cards].sort(), [...table.turn.validCards].sort(), 'the valid cards');
        assert.ok(payload.cards.length > 0 && payload.cards.every((c) => t.hand.includes(c)), 'only cards of the hand');
        actedAt = player.state;
        await player.move({ card: payload.cards.at(-1) }, 8);
        break;
      }
      case 7:
        assert.ok(t.users.includes(payload.users[0]), 'the next player is seated');
        if (payload.userId === me) t.hand.splice(t.hand.indexOf(payload.card), 1);
        t.board.push(payload.card);
        if (payload.hand) {
          assert.deepEqual(payload.hand.cards, t.board);
          t.tricks.push([payload.hand.cards, payload.hand.winnerUser]);
          t.board = [];
          t.score = payload.score;
        }
        break;
      case 6: {
        assert.equal(t.tricksBefore + t.tricks.length, 8);
        const table = await player.table();
        assert.deepEqual(payload.score, table.scores, 'the game score');
        assert.deepEqual(payload.roundScore, table.rounds.at(-1).roundScore);
        if (payload.gameEnded) return payload;
        break;
      }
      default:
    }
  }
}

module.exports = { TablePlayer, told, playToTheEnd };
