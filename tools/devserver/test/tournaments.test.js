'use strict';
// Tournaments: the join rules and their codes, the standings with their ties, the leaderboard's
// window at the top, in the middle and at the bottom, the first places in one reply, a game that
// moves a member up, a leave, the end of a tournament with event 57; then the routes over HTTPS
// (token, form or JSON) and a tournament table over the socket whose end carries every seat's points.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { TournamentService, REFUSAL, TOURNAMENT_SEARCH_REFUSED, LEAVE_POINTS, POINTS, FIRST_SEEDED_ID, rewardTexts } = require('../lib/tournaments');
const { AccountStore } = require('../lib/accounts');
const { makeRoom, PLAYER } = require('./game-helpers');
const { startServer, httpsRequest } = require('./helpers');
const { TablePlayer, told, playToTheEnd } = require('./table-player');

const DAY = 24 * 60 * 60 * 1000;

function service() {
  const accounts = new AccountStore();
  const published = [];
  let now = Date.UTC(2030, 0, 10, 12);
  const tournaments = new TournamentService({ accounts, publishToAll: (p) => published.push(p), now: () => now, watchIntervalMs: 0 });
  return { tournaments, accounts, published, advance: (ms) => { now += ms; } };
}

test('joining: running tournaments at the player\'s level, idempotent, with the refusal codes', () => {
  const { tournaments, accounts } = service();
  accounts.add({ userId: 1, level: 3 });
  accounts.add({ userId: 2, level: 40 });
  accounts.add({ userId: 3, level: 40, lastPurchaseAt: tournaments.now() - 2 * DAY });
  accounts.add({ userId: 4, level: 40, lastPurchaseAt: tournaments.now() - 31 * DAY });
  const cases = [
    [1, 'spring-cup', { success: false, message: REFUSAL.LEVEL }, 'under the minimum level'],
    [2, 'spring-cup', { success: true }, 'running, level enough'],
    [2, 'spring-cup', { success: true }, 'a second join changes nothing'],
    [2, 'summer-open', { success: false, message: REFUSAL.NOT_RUNNING }, 'upcoming'],
    [2, 'winter-final', { success: false, message: REFUSAL.NOT_RUNNING }, 'ended'],
    [2, 'no-such', { success: false, message: REFUSAL.UNKNOWN }, 'unknown'],
    [2, 'masters', { success: false, message: REFUSAL.PAYING_ONLY }, 'no purchase at all'],
    [4, 'masters', { success: false, message: REFUSAL.PAYING_ONLY }, 'a purchase more than 30 days ago'],
    [3, 'masters', { success: true }, 'a purchase two days ago'],
    [1, 'masters', { success: false, message: REFUSAL.LEVEL }, 'the level comes first'],
  ];
  for (const [userId, tourId, expected, why] of cases) assert.deepEqual(tournaments.join(userId, tourId, 'Me'), expected, why);
  assert.equal(tournaments.standingOf('spring-cup', 2).members, 5001, 'one new member among the seeded 5000');
  assert.deepEqual(tournaments.standingOf('spring-cup', 2).scores, []);
});

test('standings: points high to low, then fewer games, then the lower id; the player\'s tournaments', () => {
  const { tournaments } = service();
  tournaments.put({ _id: 'tie', rooms: ['micro'] });
  for (const [userId, scores] of [[12, [10, 10]], [11, [20]], [10, [5, 15]], [13, [30]], [9, [-5]]]) {
    tournaments.setMember({ tourId: 'tie', userId, scores });
  }
  assert.deepEqual(tournaments.standings('tie').map((r) => [r.userId, r.position, r.score]),
    [[13, 1, 30], [11, 2, 20], [10, 3, 20], [12, 4, 20], [9, 5, -5]]);
  assert.deepEqual(tournaments.positionOf('tie', 10), { position: 3, score: 20 });
  assert.deepEqual(tournaments.positionOf('tie', 77), { position: 0, score: 0 }, 'no member');

  tournaments.setMember({ tourId: 'spring-cup', userId: 11, scores: [7] });
  const user = tournaments.getUser(11, 'https://x');
  assert.deepEqual(user.tournaments.map((t) => t._id), ['spring-cup', 'tie']);
  assert.deepEqual(user.toursGameScores.map((s) => s.tourId), ['tie', 'spring-cup'], 'scores in another order than the tournaments');
  assert.deepEqual(user.toursGameScores[1].scores, [{ score: 7 }]);
  assert.equal(user.globalScore, 27);
  assert.equal(user.tournaments[0].image, 'https://x/tournament-images/spring/cup.png');
  assert.equal(user.tournaments[0].rooms, undefined, 'the server\'s own fields stay out of the record');
});

test('the leaderboard: fifty rows around the player, at the top, the middle and the bottom; the first places', () => {
  const { tournaments } = service();
  const rows = tournaments.standings('spring-cup');
  assert.equal(rows.length, 5000);
  const at = (position) => rows[position - 1].userId;
  // His row is the 26th, unless the list's top or bottom is nearer.
  const windows = [[3, 1], [2500, 2475], [4990, 4951], [5000, 4951]];
  for (const [position, start] of windows) {
    const board = tournaments.leaderboard('spring-cup', at(position));
    assert.equal(board.userPosition, position);
    assert.equal(board.startPosition, start, `place ${position}`);
    assert.equal(board.leaderboard.length, 50);
    assert.equal(board.leaderboard[position - start].userId, at(position), 'his row is where its place says');
  }
  const stranger = tournaments.leaderboard('spring-cup', 42);
  assert.deepEqual([stranger.userPosition, stranger.startPosition, stranger.leaderboard.length], [0, 1, 50]);

  const top = tournaments.top('spring-cup', 0, 0);
  assert.equal(top.length, 100, 'limit 0 means 100');
  assert.deepEqual(Object.keys(top[0]).sort(), ['gameCount', 'score', 'userId', 'userName', 'username']);
  assert.equal(top[0].username, top[0].userName);
  assert.deepEqual(tournaments.top('spring-cup', 4998, 10).map((r) => r.userId), [at(4999), at(5000)]);
  for (let i = 1; i < top.length; i++) assert.ok(top[i - 1].score >= top[i].score, 'ranked by points');
  assert.equal(rewardTexts().length, 100);
  assert.equal(rewardTexts().filter((r) => r === '5000').length, 90);
});

test('a game\'s points come from its facts and move the member up at once; leaving counts -5', () => {
  const { tournaments, accounts } = service();
  accounts.add({ userId: PLAYER, level: 10 });
  assert.deepEqual(tournaments.join(PLAYER, 'spring-cup', 'Me'), { success: true });
  assert.equal(tournaments.refusal(PLAYER, 'spring-cup', 'micro'), null);
  assert.equal(tournaments.refusal(PLAYER, 'spring-cup', 'big'), TOURNAMENT_SEARCH_REFUSED, 'not a room of the cup');
  assert.equal(tournaments.refusal(PLAYER, 'triple-crown', 'micro'), TOURNAMENT_SEARCH_REFUSED, 'not joined');
  const before = tournaments.positionOf('spring-cup', PLAYER);

  // Team 0 (seats 0 and 2) wins a big-room game: a made capout round, a contra against team 1 that
  // team 1 lost, a four-pass deal, and seat 3 left during the game.
  const seats = [PLAYER, 201, 202, 203].map((userId, seat) => ({ seat, userId, bot: seat !== 0, left: seat === 3 }));
  const sheet = (roundScore, contractTeam, made, factors) => ({ roundScore, contractTeam, made, multiplyFactors: { orderX2: false, contraX2: false, contraX4: false, ...factors } });
  const room = {
    tournament: 'spring-cup', winnerTeam: 0, type: { name: 'big' }, seats,
    rounds: [{ sheet: sheet([25, 0], 0, true, { orderX2: true }) }, { sheet: sheet([0, 18], 1, false, { contraX2: true }) }, { fourPass: true }],
  };
  const result = tournaments.gameEnded(room);
  const team0 = POINTS.win + POINTS.roundWin + POINTS.capot + POINTS.contraWon + POINTS.opponentLeave + POINTS.bigRoom;
  const team1 = POINTS.roundWin + POINTS.bigRoom;
  assert.deepEqual(result, [
    { userId: PLAYER, score: { score: team0 } }, { userId: 201, score: { score: team1 } },
    { userId: 202, score: { score: team0 } }, { userId: 203, score: { score: team1 } },
  ]);
  const after = tournaments.positionOf('spring-cup', PLAYER);
  assert.equal(after.score, before.score + team0);
  assert.ok(after.position < before.position, `${before.position} -> ${after.position}`);

  tournaments.left({ tournament: 'spring-cup' }, PLAYER);
  assert.deepEqual(tournaments.standingOf('spring-cup', PLAYER).scores, [team0, LEAVE_POINTS]);

  // A real game of the test room: an entry per seat.
  const t = makeRoom({ type: 'test', timeScale: 0 });
  t.room.tournament = 'triple-crown';
  t.room.start();
  t.run(() => t.room.phase === 'ended');
  assert.equal(tournaments.gamePoints(t.room).length, 4);

  tournaments.setMember({ tourId: 'triple-crown', userId: PLAYER, scores: [1, 2, 3] });
  assert.equal(tournaments.refusal(PLAYER, 'triple-crown', 'big'), TOURNAMENT_SEARCH_REFUSED, 'no games left');
});

test('a tournament that starts or ends sends event 57 to everyone; an ended one is history', () => {
  const { tournaments, accounts, published, advance } = service();
  accounts.add({ userId: PLAYER, level: 10 });
  tournaments.join(PLAYER, 'spring-cup', 'Me');
  assert.equal(published.length, 0);
  advance(2 * 60 * 60 * 1000 + 1);
  tournaments.checkPhases();
  assert.deepEqual(published, [{ event: 57 }], 'the upcoming tournament started');
  assert.equal(tournaments.join(PLAYER, 'summer-open', 'Me').success, true);
  tournaments.shift(5 * DAY);
  assert.equal(published.length, 2, 'the cup, the crown and the open ended: one event for one check');
  assert.equal(tournaments.refusal(PLAYER, 'spring-cup', 'micro'), TOURNAMENT_SEARCH_REFUSED, 'ended');
  assert.equal(tournaments.list('').find((x) => x._id === 'spring-cup').isFinished, true);
  const history = tournaments.history(PLAYER, '');
  assert.deepEqual(history.map((h) => h.tourId._id), ['spring-cup', 'summer-open']);
  assert.deepEqual(history[0].tourId.name, ['Գարնանային գավաթ', 'Весенний кубок', 'Spring Cup']);
  assert.equal(history[0].tourId.endDate, tournaments.tournaments.get('spring-cup').endDate);
  assert.ok(history[0].position > 100, 'below the seeded members who scored');
  assert.equal(history[0].reward, '', 'no reward beyond the rewarded places');
  assert.equal(tournaments.list('').find((x) => x._id === 'masters').isFinished, false);
});

test('the control starts a tournament in 10 s: upcoming before, running at the start instant, ended at the end instant', () => {
  const { tournaments, accounts, published } = service();
  accounts.add({ userId: PLAYER, level: 10 });
  const t = tournaments.startIn('autumn-dash', 10000);
  assert.equal(t.startDate, tournaments.now() + 10000);
  assert.deepEqual(published, [{ event: 57 }], 'the changed list is announced');
  const phase = (ms) => {
    tournaments.offsetMs = 0;
    tournaments.shift(ms);
    return tournaments.phaseOf(tournaments.tournaments.get('autumn-dash'));
  };
  assert.equal(phase(9999), 'upcoming');
  assert.equal(phase(10000), 'running');
  assert.equal(tournaments.join(PLAYER, 'autumn-dash', 'Me').success, true);
  assert.equal(phase(t.endDate - tournaments.realNow() - 1), 'running');
  assert.equal(phase(t.endDate - tournaments.realNow()), 'ended');
  assert.throws(() => tournaments.startIn('nowhere', 10), /no tournament/);
});

test('an unlisted tournament is left out of the list and stays among the player\'s own', () => {
  const { tournaments, accounts } = service();
  accounts.add({ userId: PLAYER, level: 10 });
  tournaments.put({ _id: 'hidden-cup', unlisted: true, name: ['h', 'h', 'Hidden'] });
  tournaments.setMember({ tourId: 'hidden-cup', userId: PLAYER, scores: [12] });
  assert.ok(!tournaments.list('').some((t) => t._id === 'hidden-cup'));
  const user = tournaments.getUser(PLAYER, '');
  assert.deepEqual(user.tournaments.map((t) => t._id), ['hidden-cup']);
  assert.equal('unlisted' in user.tournaments[0], false);
});

let server;
before(async () => { server = await startServer(['--time-scale', '0']); });
after(async () => { await server.stop(); });

const post = (path, body, headers = {}) => httpsRequest(server, {
  method: 'POST', path, headers: { 'Content-Type': 'application/json', ...headers }, body,
});

test('over HTTPS: the token names the player, forms and JSON alike; the pictures', async () => {
  await server.control('POST', '/reset', {});
  const token = (await server.control('POST', '/mint', { userId: 1701 })).token;
  await server.control('POST', '/account', { userId: 1701, fields: { level: 12 } });
  const jwt = { jwt: token };
  for (const path of ['/api/tournament/join/', '/api/tournament/getUser/', '/api/tournament/userPosition/', '/api/tournament/history/']) {
    assert.equal((await post(path, JSON.stringify({ userId: 1701, tourId: 'spring-cup' }))).status, 401, `${path} without a token`);
    assert.equal((await post(path, JSON.stringify({ userId: 1702, tourId: 'spring-cup' }), jwt)).status, 401, `${path} for another player`);
  }
  const joined = await post('/api/tournament/join/', 'userId=1701&tourId=spring-cup&name=Me', jwt);
  assert.deepEqual(JSON.parse(joined.body), { success: true }, 'a form labelled JSON');
  const user = JSON.parse((await post('/api/tournament/getUser/', JSON.stringify({ userId: 1701, gameVersion: '1' }), jwt)).body);
  assert.deepEqual(user.toursGameScores, [{ tourId: 'spring-cup', scores: [] }]);
  const place = JSON.parse((await post('/api/tournament/userPosition/', JSON.stringify({ userId: '1701', tourId: 'spring-cup' }), jwt)).body);
  assert.ok(place.position > 0);
  await server.control('POST', '/tournament/member', { tourId: 'winter-final', userId: 1701, scores: [60, 60, 60] });
  for (const body of ['userId=1701&gameVersion=1', JSON.stringify({ userId: 1701, gameVersion: '1' })]) {
    const history = JSON.parse((await post('/api/tournament/history/', body, jwt)).body);
    assert.deepEqual(history.map((h) => h.tourId._id), ['winter-final'], body);
    assert.equal(history[0].tourId.name[2], 'Winter Final');
    assert.ok(history[0].position > 0);
  }
  const top = JSON.parse((await post('/api/tournament/top/', 'tourId=spring-cup&skip=0&limit=0')).body);
  assert.equal(top.length, 100);
  const board = await httpsRequest(server, { path: '/api/tournament/leaderboard?tournamentId=spring-cup', headers: jwt });
  assert.equal(JSON.parse(board.body).userPosition, place.position);
  const rooms = await httpsRequest(server, { path: '/api/tournament/room?id=triple-crown', headers: jwt });
  assert.deepEqual(JSON.parse(rooms.body).rooms.map((r) => r.roomType), ['micro', 'big', 'professional']);
  const points = await httpsRequest(server, { path: '/api/tournament/calculation-points/' });
  assert.deepEqual(Object.keys(JSON.parse(points.body)).slice(0, 3), ['opponentLeave', 'capot', 'win']);

  const list = JSON.parse((await post('/api/tournament/v2/list/', 'gameVersion=1&userId=1701&platform=android')).body);
  assert.equal(list.length, 7);
  const images = list.map((t) => new URL(t.image).pathname);
  assert.equal(images[0].split('/').pop(), images[1].split('/').pop(), 'two pictures share their last segment');
  const picture = await httpsRequest(server, { path: images[0] });
  assert.equal(picture.status, 200);
  assert.equal(picture.type, 'image/png');
  assert.equal((await httpsRequest(server, { path: '/tournament-images/spring/nope.png' })).status, 404);

  const control = await server.control('POST', '/tournament/member', { tourId: 'spring-cup', userId: 1701, scores: [100, 90] });
  assert.deepEqual(control.standing.scores, [100, 90]);
  const standing = await server.control('GET', '/tournament/standings?tourId=spring-cup&userId=1701');
  assert.equal(standing.standing.row.score, 190);
  const added = await server.control('POST', '/tournaments', { tournament: { _id: 'late-cup', name: ['Ուշ', 'Поздний', 'Late'], rooms: ['micro'] } });
  assert.equal(added.tournament._id, 'late-cup');
  assert.equal((await server.control('POST', '/tournaments', { tournament: { _id: 'bad', gameCount: 'x' } })).status, 400);
});

test('over the socket: a tournament table only for members with games left; its end carries every seat\'s points', async () => {
  await server.control('POST', '/reset', {});
  await server.control('POST', '/account', { userId: 1801, fields: { level: 12 } });
  const player = await TablePlayer.join(server, 1801);
  try {
    const find = (tournament) => player.publish('user_1801_server', { event: 1, tournament, battle: false, roomType: 'test' });
    await server.control('POST', '/tournaments', { tournament: { _id: 'test-cup', rooms: ['test'], gameCount: 1 } });
    assert.deepEqual((await player.nextEvent()).payload, { event: 57 }, 'a new tournament');
    await find('test-cup');
    assert.deepEqual((await player.expect(21)).payload, { event: 21, allowPlay: false, message: TOURNAMENT_SEARCH_REFUSED }, 'not a member');

    await server.control('POST', '/tournament/member', { tourId: 'test-cup', userId: 1801 });
    await find('test-cup');
    await player.enterRoom();
    const seating = await player.expect(16);
    const end = await playToTheEnd(player, told({ users: seating.payload.data.users }));
    const result = end.usersInfo.tournamentResult;
    assert.equal(result.length, 4);
    const mine = result.find((r) => r.userId === 1801);
    assert.ok(Number.isInteger(mine.score.score));
    const standing = (await server.control('GET', '/tournament/standings?tourId=test-cup&userId=1801')).standing;
    assert.deepEqual(standing.scores, [mine.score.score], 'the standings changed at once');
    assert.equal((await server.control('GET', '/searches')).searches.at(-1).tournament, 'test-cup');

    await find('test-cup');
    assert.equal((await player.expect(21)).payload.message, TOURNAMENT_SEARCH_REFUSED, 'no games left');

    const notified = await server.control('POST', '/tournament/notify', {});
    assert.ok(notified.notifications >= 1);
    const event = await player.nextEvent();
    assert.deepEqual(event, { channel: 'user_1801_client', payload: { event: 57 } });
  } finally {
    player.close();
  }
});
