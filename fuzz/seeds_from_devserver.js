'use strict';
// Writes the seed corpora of the fuzz targets that read the game server's replies, from what the
// test server (tools/devserver) really sends: a whole game and a rejoin as a player sees them (the
// table's events), the sign-in, user-info and registration-check replies, the game configuration,
// and a picture it serves.
//   node fuzz/seeds_from_devserver.js
// Needs tools/devserver/node_modules (scripts/setup). Replaces the files it writes and nothing else.

const fs = require('fs');
const path = require('path');

const devserver = path.join(__dirname, '..', 'tools', 'devserver');
const { startServer, httpsRequest } = require(path.join(devserver, 'test', 'helpers'));
const { TablePlayer, told, playToTheEnd } = require(path.join(devserver, 'test', 'table-player'));

// The local player of every table seed; the table_events target signs in as him.
const kPlayer = 701;

const corpus = (target) => {
  const folder = path.join(__dirname, 'corpus', target);
  fs.mkdirSync(folder, { recursive: true });
  return folder;
};
const write = (target, name, text) => fs.writeFileSync(path.join(corpus(target), name), text);

// The table's events as the table_events target reads them: one "<code> <payload>" line each.
const eventLine = (payload) => `${payload.event} ${JSON.stringify(payload)}`;

// Records every event a player is told, in arrival order, as he plays.
function recording(player) {
  const seen = [];
  const next = player.nextEvent.bind(player);
  player.nextEvent = async () => {
    const e = await next();
    seen.push(e.payload);
    return e;
  };
  return seen;
}

// Reads events until none comes for `ms`.
async function quietFor(player, ms) {
  for (;;) {
    const e = await Promise.race([player.nextEvent(), new Promise((r) => setTimeout(() => r(null), ms))]);
    if (!e) return;
  }
}

async function wholeGame(server, userId, seed) {
  await server.control('POST', '/game/settings', { seed });
  const player = await TablePlayer.join(server, userId);
  const seen = recording(player);
  try {
    await player.search('test');
    await player.enterRoom();
    const seating = await player.expect(16);
    await playToTheEnd(player, told({ users: seating.payload.data.users }));
    // Emoji and a phrase, then leaving the table.
    await player.move({ emojiId: 3, chat: false }, 34);
    await player.move({ emojiId: 2, chat: true }, 34);
    await quietFor(player, 300);
    await player.move({ partnerId: seating.payload.data.users[0] }, 24);
    await quietFor(player, 300);
  } finally {
    player.close();
  }
  return seen;
}

// Splits a game into files a fuzzer takes (64 KB at most): the seating first in each, then one
// round of events (a round ends with its score, event 6).
function rounds(events) {
  const head = events.filter((p) => [21, 2, 16].includes(p.event));
  const files = [];
  let round = [];
  for (const p of events) {
    if ([21, 2, 16].includes(p.event)) continue;
    round.push(p);
    if (p.event === 6) {
      files.push([...head, ...round]);
      round = [];
    }
  }
  if (round.length) files.push([...head, ...round]);
  return files;
}

async function tableEvents(server) {
  let n = 0;
  for (const seed of [1234, 77]) {
    const events = await wholeGame(server, kPlayer, seed);
    for (const file of rounds(events)) {
      write('table_events', `game_${seed}_${String(++n).padStart(2, '0')}`, file.map(eventLine).join('\n'));
    }
  }
  // A player who comes back to his table mid-trick: the welcome with the running game.
  const userId = kPlayer;
  const deal = [
    ['a', 'b', 'c', 'j', 'r', 'z', 'l', 't'],
    ['d', 'e', 'h', 'i', 'm', 'q', 'u', 'y'],
    ['f', 'g', 'k', 'o', 's', 'w', 'C', 'D'],
    ['n', 'p', 'v', 'x', 'A', 'B', 'E', 'F'],
  ];
  await server.control('POST', '/game/setup', {
    userId, seat: 1, dealer: 3, deals: [deal], contract: { seat: 0, value: 8, suit: 0 }, moves: [{ seat: 0, card: 'j' }],
  });
  const first = await TablePlayer.join(server, userId);
  await first.search('test');
  await first.enterRoom();
  first.close();
  await new Promise((r) => setTimeout(r, 300));
  const back = await TablePlayer.join(server, userId);
  back.close();
  if (!back.welcome || !back.welcome.data) throw new Error('the rejoin welcome carries no game');
  write('table_events', 'rejoin_welcome', eventLine(back.welcome));
}

// The table events this test server never sends on its own: two from its own builders, the rest
// written here with the keys the client reads.
function otherEvents() {
  const wire = require(path.join(devserver, 'lib', 'game', 'wire'));
  const lines = [
    wire.forceLeaveUser(),
    wire.partnerLeave(900001),
    { event: 11, roundScore: [12, 6] },
    { event: 19, userId: 900002, isBlot: 'blot', declareAnnouncementWords: ['tierce', 'quarte'] },
    { event: 23, userId: 900003, value: 9, suit: 4, isCapout: false, isContra: { status: true, userId: 701 },
      isRecontra: { status: false } },
    { event: 25, success: true, giftId: 4 },
    { event: 25, success: false, error: 'not enough chips' },
    { event: 26, userId: 900001, giftId: 4, receiverId: 701 },
  ];
  write('table_events', 'other_events', lines.map(eventLine).join('\n'));
}

async function signInReplies(server) {
  const form = (fields) => new URLSearchParams(fields).toString();
  const post = (route, body, headers = {}) =>
    httpsRequest(server, { method: 'POST', path: route, body, headers: { 'Content-Type': 'application/x-www-form-urlencoded', ...headers } });
  const guest = {
    playerId: 'seeds@example.test', deviceId: 'seed-device', name: 'Ani Seed', gender: '1', allowNotifications: '1',
    identityToken: 'seed-identity-token-0123456789', device_version: '13', device_type: 'android',
    device_model: 'Pixel', game_version: '1.0.0', onesignalId: '', firebaseToken: '', newLvlupRequired: 'true',
  };
  const signedIn = await post('/api/auth/native/', form(guest));
  write('sign_in_replies', 'guest', signedIn.body);
  const reply = JSON.parse(signedIn.body);
  await server.control('POST', '/account', {
    userId: reply.userId, fields: { red: 123456, yellow: 7, level: 12, registrationRequired: true, friendsGamePass: 'k3y' },
  });
  write('sign_in_replies', 'guest_again', (await post('/api/auth/native/', form(guest))).body);
  write('sign_in_replies', 'refused', (await post('/api/auth/native/', form({ ...guest, identityToken: 'someone-else-entirely' }))).body);
  write('sign_in_replies', 'user_info', (await post('/api/userUpdates/', form({ userId: reply.userId, platform: 'android' }))).body);
  const check = await post('/api/auth/standard-check/', '{}', { 'Content-Type': 'application/json', jwt: reply.jwt });
  write('sign_in_replies', 'registration_check', check.body);

  const config = await httpsRequest(server, { path: `/api/getGameConfig/?userId=${reply.userId}&zone=Native&platform=android` });
  write('game_config', 'devserver', config.body);
}

async function pictures(server) {
  const png = await new Promise((resolve, reject) => {
    const https = require('https');
    https.get({ host: '127.0.0.1', port: server.port, path: '/avatars/7.png', ca: server.ca }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve(Buffer.concat(chunks)));
    }).on('error', reject);
  });
  // The target's first byte picks the caps: 0 the defaults, 3 small ones.
  write('picture_decode', 'avatar_png', Buffer.concat([Buffer.from([0]), png]));
  write('picture_decode', 'avatar_png_small_caps', Buffer.concat([Buffer.from([3]), png]));
}

async function main() {
  const server = await startServer(['--time-scale', '0']);
  try {
    await tableEvents(server);
    otherEvents();
    await signInReplies(server);
    await pictures(server);
  } finally {
    await server.stop();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
