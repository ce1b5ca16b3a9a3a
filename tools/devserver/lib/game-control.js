'use strict';
// The control commands of the tables (lib/tables.js), merged into the control interface's table.
// Each entry is [method and path, (body, query) -> reply fields].

function userIdOf(value, where) {
  if (!Number.isSafeInteger(value)) throw Object.assign(new Error(`"userId" ${where} must be an integer`), { status: 400 });
  return value;
}

// The table named by "?userId=" (the user's latest) or "?roomId=".
function tableOf(tables, query) {
  if (query.has('roomId')) return tables.findTable({ roomId: query.get('roomId') });
  if (!query.has('userId')) throw Object.assign(new Error('name the table by "?userId=" or "?roomId="'), { status: 400 });
  return tables.findTable({ userId: userIdOf(Number(query.get('userId')), 'in the query') });
}

function gameCommands(app) {
  const tables = () => app.tables;
  return [
    ['POST /game/settings', (b) => ({ settings: tables().setSettings(b) })],
    ['POST /game/setup', (b) => { tables().setSetup(userIdOf(b.userId, 'of the setup'), b); return {}; }],
    ['POST /game/inject', (b) => { tables().inject({ ...b, userId: userIdOf(b.userId, 'of the event') }); return {}; }],
    ['POST /game/replace-card', (b) => { tables().replaceNextCard(userIdOf(b.userId, 'of the card'), b.card); return {}; }],
    ['GET /game/state', (_b, q) => ({ table: tableOf(tables(), q).snapshot() })],
    ['GET /game/events', (_b, q) => ({ events: tableOf(tables(), q).events })],
    ['POST /fast-game', (b) => ({ fastGame: app.fastGame.set(b) })],
    ['GET /fast-game', (_b, q) => ({ fastGame: app.fastGame.state(userIdOf(q.has('userId') ? Number(q.get('userId')) : NaN, 'in the query')) })],
  ];
}

module.exports = { gameCommands };
