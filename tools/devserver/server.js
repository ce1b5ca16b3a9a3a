#!/usr/bin/env node
'use strict';
// The loopback test game server. Usage:
//   node server.js [--port N] [--control-port N] [--proxy-port N] [--cert-dir DIR] [--untrusted]
//                  [--protocol-version 1|2] [--ping-interval MS] [--time-scale X] [--turn-timeout MS]
//                  [--watch-stdin]
// Port 0 picks a free port. When ready it prints one JSON line on stdout:
//   {"ready":true,"port":..,"controlPort":..,"proxyPort":..,"caFile":..,"pid":..}
// It stops on SIGTERM/SIGINT, when its parent process dies, and (with --watch-stdin) when stdin ends.

const fs = require('fs');
const os = require('os');
const path = require('path');
const https = require('https');
const { execFileSync } = require('child_process');

const config = require('./lib/config');
const log = require('./lib/log');
const { TokenService } = require('./lib/auth');
const { SocketHub } = require('./lib/socket-hub');
const { HttpApi } = require('./lib/http-api');
const { AccountStore } = require('./lib/accounts');
const { FriendsGames } = require('./lib/friends');
const lobbyFixtures = require('./lib/lobby-fixtures');
const { ControlServer } = require('./lib/control');
const { ConnectProxy } = require('./lib/proxy');
const { TableService } = require('./lib/tables');
const { FastGameService } = require('./lib/fast-game');
const { TeamService } = require('./lib/teams');
const { BattleService } = require('./lib/battles');
const { TeamCreation } = require('./lib/team_create');
const { TeamChat } = require('./lib/team-chat');
const { TeamMemberService } = require('./lib/team_members');
const { TournamentService } = require('./lib/tournaments');
const { StoreService } = require('./lib/store');
const { VideoService, StandInAds } = require('./lib/videos');
const { OfferService } = require('./lib/offers');
const { GiftCardService } = require('./lib/hot_offers');
const { WheelService } = require('./lib/wheel');
const { BadgeService } = require('./lib/badges');
const { GrantService } = require('./lib/grants');
const { GiftService } = require('./lib/gifts');

function parseArgs(argv) {
  const args = { port: 0, controlPort: 0, proxyPort: null, certDir: null, untrusted: false, protocolVersion: 1, pingIntervalMs: null, timeScale: 1, turnTimeoutMs: null, watchStdin: false };
  const intOf = (name, value) => {
    const n = Number(value);
    if (!Number.isInteger(n) || n < 0) throw new Error(`${name} needs a non-negative integer, got ${value}`);
    return n;
  };
  const scaleOf = (name, value) => {
    const n = Number(value);
    if (value.trim() === '' || !Number.isFinite(n) || n < 0) throw new Error(`${name} needs a number >= 0, got ${value}`);
    return n;
  };
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i];
    const next = () => {
      if (i + 1 >= argv.length) throw new Error(`${arg} needs a value`);
      return argv[++i];
    };
    switch (arg) {
      case '--port': args.port = intOf(arg, next()); break;
      case '--control-port': args.controlPort = intOf(arg, next()); break;
      case '--proxy-port': args.proxyPort = intOf(arg, next()); break;
      case '--cert-dir': args.certDir = next(); break;
      case '--untrusted': args.untrusted = true; break;
      case '--protocol-version': args.protocolVersion = intOf(arg, next()); break;
      case '--ping-interval': args.pingIntervalMs = intOf(arg, next()); break;
      case '--time-scale': args.timeScale = scaleOf(arg, next()); break;
      case '--turn-timeout': {
        args.turnTimeoutMs = intOf(arg, next());
        if (args.turnTimeoutMs < 1) throw new Error(`${arg} needs a positive number of milliseconds`);
        break;
      }
      case '--watch-stdin': args.watchStdin = true; break;
      default: throw new Error(`unknown argument ${arg}`);
    }
  }
  if (args.protocolVersion !== 1 && args.protocolVersion !== 2) throw new Error('--protocol-version must be 1 or 2');
  return args;
}

function prepareCertificates(certDir) {
  if (!fs.existsSync(path.join(certDir, 'ca.pem')) || !fs.existsSync(path.join(certDir, 'untrusted-server.pem'))) {
    execFileSync(path.join(__dirname, 'make-certs.sh'), [certDir], { stdio: ['ignore', 'ignore', 'inherit'] });
  }
  return {
    caFile: path.join(certDir, 'ca.pem'),
    untrustedCaFile: path.join(certDir, 'untrusted-ca.pem'),
  };
}

class App {
  constructor(args) {
    this.args = args;
    this.ownCertDir = args.certDir === null;
    this.certDir = args.certDir || fs.mkdtempSync(path.join(os.tmpdir(), 'tessarine-devserver-'));
    this.certs = prepareCertificates(this.certDir);
    const serverName = args.untrusted ? 'untrusted-server' : 'server';
    this.tokens = new TokenService({ secret: config.tokenSecret, expirySeconds: config.tokenExpirySeconds });
    this.accounts = new AccountStore();
    this.friends = new FriendsGames({
      accounts: this.accounts,
      publish: (channel, payload) => this.sockets.publish(channel, payload),
      startGame: (roomId, seats) => this.tables.startFriendsRoom(roomId, seats),
      price: lobbyFixtures.gameConfig().rooms.friends.price,
    });
    this.http = new HttpApi({ tokens: this.tokens, config, accounts: this.accounts, friends: this.friends });
    this.httpsServer = https.createServer({
      key: fs.readFileSync(path.join(this.certDir, `${serverName}.key`)),
      cert: fs.readFileSync(path.join(this.certDir, `${serverName}.pem`)),
    }, (req, res) => this.http.handle(req, res).catch((error) => {
      log.error('request failed:', error.message);
      if (!res.headersSent) res.writeHead(500);
      res.end();
    }));
    this.httpsServer.on('tlsClientError', (error) => log.warn('TLS client error:', error.code || error.message));
    this.sockets = new SocketHub({
      httpsServer: this.httpsServer,
      tokens: this.tokens,
      config: { ...config, pingIntervalMs: args.pingIntervalMs || config.pingIntervalMs },
      protocolVersion: args.protocolVersion,
      accounts: this.accounts,
      origin: () => `https://${config.host}:${this.port}`,
      friends: this.friends,
    });
    // The game: the hub hands it the searches for a table and the rooms' messages.
    this.tables = new TableService({ hub: this.sockets, settings: { timeScale: args.timeScale, turnTimeoutMs: args.turnTimeoutMs ?? undefined } });
    this.sockets.tables = this.tables;
    // The fast room's videos: its HTTPS paths, and the search for a fast table uses a watched video up.
    this.fastGame = new FastGameService();
    for (const [route, handler] of this.fastGame.routes()) this.http.routes.set(route, handler);
    this.tables.fastGame = this.fastGame;
    this.teams = new TeamService({ accounts: this.accounts, publish: (channel, data) => this.sockets.publish(channel, data) });
    this.teams.register(this);
    this.teamChat = new TeamChat({ teams: this.teams, publish: (channel, data) => this.sockets.publish(channel, data) });
    for (const [route, handler] of this.teamChat.routes(this.teams.guards())) this.http.routes.set(route, handler);
    this.battles = new BattleService({ teams: this.teams, publish: (channel, data) => this.sockets.publish(channel, data) });
    for (const [route, handler] of this.battles.routes(this.teams.guards())) this.http.routes.set(route, handler);
    this.tables.teams = this.teams;
    this.tables.battles = this.battles;
    this.tournaments = new TournamentService({
      accounts: this.accounts,
      publishToAll: (payload) => {
        for (const userId of new Set(this.sockets.connectionsOf().map((c) => c.userId))) {
          this.sockets.publish(`user_${userId}_client`, payload);
        }
      },
    });
    for (const [route, handler] of this.tournaments.routes(this.http)) this.http.routes.set(route, handler);
    this.http.pictures.push((pathname) => this.tournaments.picture(pathname));
    this.tables.tournaments = this.tournaments;
    // The stand-in store and the buy-chips request that credits its receipts.
    this.store = new StoreService({
      accounts: this.accounts,
      tokens: this.tokens,
      vipBonus: (packId) => (this.http.gameConfig().vipPacks.find((p) => p.id === packId) || { bonus: [] }).bonus,
    });
    for (const [route, handler] of this.store.routes()) this.http.routes.set(route, handler);
    // Rewarded videos for chips, and the stand-in ad networks that play them.
    this.videos = new VideoService({
      accounts: this.accounts,
      tokens: this.tokens,
      payouts: () => {
        const entries = this.http.gameConfig().freeChips || [];
        const amount = (type) => (entries.find((e) => e && e.type === type) || { amount: 0 }).amount;
        return { red: amount('watch'), gold: amount('watch_gold') };
      },
    });
    for (const [route, handler] of this.videos.routes()) this.http.routes.set(route, handler);
    // The real-card gift form: the saved delivery details and the submissions.
    this.giftCards = new GiftCardService({ tokens: this.tokens });
    for (const [route, handler] of this.giftCards.routes()) this.http.routes.set(route, handler);
    this.ads = new StandInAds();
    for (const [route, handler] of this.ads.routes()) this.http.routes.set(route, handler);
    // The fortune wheel: each player's sectors and the roll report that credits them once.
    this.wheel = new WheelService({ accounts: this.accounts, tokens: this.tokens });
    for (const [route, handler] of this.wheel.routes()) this.http.routes.set(route, handler);
    // The badges: each player's badge state and the badge levels reached, reported once.
    this.badges = new BadgeService({ accounts: this.accounts, tokens: this.tokens });
    for (const [route, handler] of this.badges.routes((ctx, fn) => this.http.withJwt(ctx, fn))) this.http.routes.set(route, handler);
    // The offers, their pages and the VIP requests.
    this.offers = new OfferService({ accounts: this.accounts, tokens: this.tokens });
    this.offers.register(this.http);
    this.control = new ControlServer({ app: this, config });
    for (const [command, fn] of this.offers.commands()) this.control.commands.set(command, fn);
    for (const [command, fn] of this.teams.commands()) this.control.commands.set(command, fn);
    for (const [command, fn] of this.battles.commands()) this.control.commands.set(command, fn);
    new TeamCreation({ teams: this.teams, accounts: this.accounts }).register(this);
    // Grants of chips and VIP: event 36 or the next sign-in's notifications.
    this.grants = new GrantService({
      accounts: this.accounts,
      publish: (channel, data) => this.sockets.publish(channel, data),
      vipBonus: (packId) => (this.http.gameConfig().vipPacks.find((p) => p.id === packId) || { bonus: null }).bonus,
    });
    this.http.signInGrants = (userId) => this.grants.takeAtSignIn(userId);
    for (const [command, fn] of this.grants.commands()) this.control.commands.set(command, fn);
    for (const [command, fn] of this.teamChat.commands()) this.control.commands.set(command, fn);
    new TeamMemberService({ accounts: this.accounts, teams: this.teams, publish: (channel, data) => this.sockets.publish(channel, data) }).register(this);
    // Gifts at the table: the catalogue, the pictures, the gift message paid in gold.
    (this.gifts = new GiftService({ accounts: this.accounts })).register(this);
    this.proxy = args.proxyPort === null ? null : new ConnectProxy();
    this.port = null;
    this.listening = false;
  }

  async start() {
    this.port = await this.listenHttps(this.args.port);
    this.controlPort = await this.control.listen(this.args.controlPort, config.host);
    this.proxyPort = this.proxy ? await this.proxy.listen(this.args.proxyPort, config.host) : null;
  }

  listenHttps(port) {
    return new Promise((resolve, reject) => {
      const onError = (error) => reject(error);
      this.httpsServer.once('error', onError);
      this.httpsServer.listen(port, config.host, () => {
        this.httpsServer.off('error', onError);
        this.listening = true;
        resolve(this.httpsServer.address().port);
      });
    });
  }

  // The server "goes away": no new connections, and every open one is cut.
  async stopListening() {
    if (!this.listening) return;
    this.listening = false;
    const closed = new Promise((resolve) => this.httpsServer.close(() => resolve()));
    this.sockets.dropAll({ terminate: true });
    this.httpsServer.closeAllConnections();
    await closed;
    log.info('stopped listening');
  }

  // ... and comes back on the same port.
  async startListening() {
    if (this.listening) return;
    await this.listenHttps(this.port);
    log.info(`listening again on ${this.port}`);
  }

  status() {
    return {
      listening: this.listening,
      port: this.port,
      connections: this.sockets.connections.size,
      proxyTunnels: this.proxy ? this.proxy.tunnels : 0,
      proxyRefused: this.proxy ? this.proxy.refused : 0,
      settings: this.sockets.settings,
    };
  }

  // Records and behaviours are forgotten; the players stay unless `accounts` is asked for too.
  reset({ accounts = false } = {}) {
    if (accounts) this.accounts.reset();
    if (accounts) this.teams.reset();
    this.friends.reset();
    this.sockets.reset();
    this.http.reset();
    this.tables.reset({ accountsReset: accounts });
    this.fastGame.reset();
    this.tournaments.reset();
    this.store.reset();
    this.offers.reset();
    this.videos.reset();
    this.giftCards.reset();
    this.ads.reset();
    this.wheel.reset();
    this.badges.reset();
    this.grants.reset();
    this.gifts.reset();
    if (this.proxy) {
      this.proxy.tunnels = 0;
      this.proxy.refused = 0;
    }
  }

  cleanUp() {
    if (this.ownCertDir) fs.rmSync(this.certDir, { recursive: true, force: true });
  }
}

async function main() {
  let args;
  try {
    args = parseArgs(process.argv.slice(2));
  } catch (error) {
    log.error(error.message);
    process.exit(2);
  }
  const app = new App(args);
  let stopping = false;
  const stop = (why) => {
    if (stopping) return;
    stopping = true;
    log.info(`stopping: ${why}`);
    app.cleanUp();
    process.exit(0);
  };
  process.on('SIGTERM', () => stop('SIGTERM'));
  process.on('SIGINT', () => stop('SIGINT'));
  process.on('uncaughtException', (error) => {
    log.error('uncaught:', error.stack || error.message);
    app.cleanUp();
    process.exit(1);
  });

  // A test that crashed must not leave its server behind.
  const parent = process.ppid;
  setInterval(() => {
    if (process.ppid !== parent) stop('parent process is gone');
  }, 500).unref();
  if (args.watchStdin) {
    process.stdin.on('end', () => stop('stdin closed'));
    process.stdin.on('error', () => stop('stdin closed'));
    process.stdin.resume();
  }

  try {
    await app.start();
  } catch (error) {
    log.error('cannot start:', error.message);
    app.cleanUp();
    process.exit(1);
  }
  log.info(`ready: https/wss on ${config.host}:${app.port}, control on ${app.controlPort}` +
    (app.proxyPort ? `, proxy on ${app.proxyPort}` : '') + (args.untrusted ? ' (untrusted certificate)' : ''));
  process.stdout.write(JSON.stringify({
    ready: true,
    port: app.port,
    controlPort: app.controlPort,
    proxyPort: app.proxyPort,
    caFile: app.certs.caFile,
    untrustedCaFile: app.certs.untrustedCaFile,
    pid: process.pid,
  }) + '\n');
}

main();
