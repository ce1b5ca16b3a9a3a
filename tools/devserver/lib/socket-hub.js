'use strict';
// The game server's websocket side: socketcluster-server on the HTTPS server, the token handshake,
// "listen", the welcome, pings under test control, and a record of every frame each client sent.

const { EventEmitter } = require('events');
const socketClusterServer = require('socketcluster-server');
const { QueryTokenAuthEngine, queryToken } = require('./auth');
const { handleClientMessage } = require('./client-messages');
const log = require('./log');

const now = () => performance.timeOrigin + performance.now();

class SocketHub {
  constructor({ httpsServer, tokens, config, protocolVersion, accounts, origin, friends }) {
    this.tokens = tokens;
    this.friends = friends;
    this.accounts = accounts;
    this.origin = origin;
    this.config = config;
    this.protocolVersion = protocolVersion;
    this.pingText = protocolVersion === 1 ? '#1' : '';
    this.pongText = protocolVersion === 1 ? '#2' : '';
    this.settings = {
      sendPings: true,
      answerWebSocketPings: true,
      pingIntervalMs: config.pingIntervalMs,
      pingTimeoutMs: config.pingTimeoutMs,
      sendListen: true,
      answerWelcome: true,
    };
    this.welcomeGames = new Map();  // userId -> "data" of the welcome (a running game)
    // How a search for a table is answered: "table" (the tables below answer), "wait" (no answer at
    // all), or "refuse" with `code`.
    this.roomSearch = { mode: 'table', code: 0, blockedUntil: null };
    this.searches = [];             // every search for a table, in order
    this.stopWaitings = [];         // every stop-waiting message
    this.connections = new Map();   // socket id -> live connection
    this.records = [];              // every connection ever made, in order
    this.nextConnectionNumber = 1;
    this.events = new EventEmitter();  // 'subscribe' { userId, channel } once a client subscribed

    this.server = socketClusterServer.attach(httpsServer, {
      path: config.socketPath,
      protocolVersion,
      authEngine: new QueryTokenAuthEngine(tokens),
      // Pings are sent and timed here, so tests can stop and resume them; the handshake reply still
      // announces the ping timeout enforced here.
      pingTimeoutDisabled: true,
      pingTimeout: config.pingTimeoutMs,
      wsEngineServerOptions: { autoPong: false },
    });
    this.server.setMiddleware(this.server.MIDDLEWARE_HANDSHAKE, (stream) => this.checkHandshakes(stream));
    this.server.setMiddleware(this.server.MIDDLEWARE_INBOUND, (stream) => this.watchInbound(stream));
    this.consume('handshake', ({ socket }) => this.onHandshake(socket));
    this.consume('connection', ({ socket }) => this.onConnection(socket));
    this.consume('error', ({ error }) => log.warn('socket server error:', error.message));
    this.consume('warning', ({ warning }) => log.warn('socket server warning:', warning.message));
  }

  consume(eventName, fn) {
    (async () => {
      for await (const event of this.server.listener(eventName)) fn(event);
    })();
  }

  // Refuses the websocket upgrade unless "?token=" holds a valid session token.
  async checkHandshakes(stream) {
    for await (const action of stream) {
      if (action.type === action.HANDSHAKE_WS) {
        const userId = this.tokens.userIdOf(queryToken(action.request.url));
        if (userId == null) {
          log.warn('websocket refused: missing or invalid session token');
          action.block(new Error('Invalid session token'));
          continue;
        }
      }
      action.allow();
    }
  }

  async watchInbound(stream) {
    for await (const action of stream) {
      const conn0 = this.connections.get(action.socket.id);
      if (this.teams && conn0 && this.refusedByTeams(action, conn0.userId)) continue;
      action.allow();
      if (action.type === action.PUBLISH_IN) {
        const conn = this.connections.get(action.socket.id);
        const { channel, data } = action;
        // After the publish itself has gone through, so replies follow it.
        if (conn) setImmediate(() => handleClientMessage(this, conn, channel, data));
      }
    }
  }

  // The team rules (lib/teams.js): only a team's members subscribe its client channel, no client
  // publishes on a "_client" channel, and a member's line on his team's server channel is its chat.
  refusedByTeams(action, userId) {
    if (action.type === action.SUBSCRIBE && !this.teams.maySubscribe(userId, action.channel)) {
      log.warn(`user ${userId} may not subscribe ${action.channel}`);
      action.block(new Error('Not a member of this team'));
      return true;
    }
    if (action.type === action.PUBLISH_IN && /_client$/.test(action.channel)) {
      log.warn(`user ${userId} may not publish on ${action.channel}`);
      action.block(new Error('Clients do not publish on client channels'));
      return true;
    }
    if (action.type === action.PUBLISH_IN && this.teams.onPublish(userId, action.channel, action.data)) {
      action.allow();
      return true;
    }
    return false;
  }

  // A websocket was accepted: start its record before its first frame (the handshake) arrives.
  onHandshake(agSocket) {
    const userId = this.tokens.userIdOf(queryToken(agSocket.request && agSocket.request.url));
    const record = {
      connection: this.nextConnectionNumber++,
      socketId: agSocket.id,
      userId,
      openedAt: now(),
      closedAt: null,
      closeCode: null,
      frames: [],
    };
    this.records.push(record);
    const conn = { agSocket, ws: agSocket.socket, userId, record, mobileAuths: 0, pingTimer: null, pongTimer: null };
    this.connections.set(agSocket.id, conn);

    conn.ws.on('message', (buffer, isBinary) => {
      record.frames.push({ t: now(), binary: isBinary, text: isBinary ? buffer.toString('base64') : buffer.toString() });
      this.resetPongTimeout(conn);
    });
    conn.ws.on('ping', (data) => {
      if (this.settings.answerWebSocketPings) conn.ws.pong(data);
    });
    conn.ws.on('close', (code) => {
      record.closedAt = now();
      record.closeCode = code;
      this.stopPings(conn);
      this.connections.delete(agSocket.id);
      // A friend whose last connection closed has left his friends table.
      if (this.friends && !this.connectionsOf(userId).length) this.friends.leave(userId);
      log.info(`client disconnected: user ${userId}, connection ${record.connection}, code ${code}`);
    });
    this.startPings(conn);
  }

  // The handshake has been answered: set the socket's token; "listen" follows the client's answer.
  onConnection(agSocket) {
    const conn = this.connections.get(agSocket.id);
    if (!conn) return;
    log.info(`client connected: user ${conn.userId}, connection ${conn.record.connection}`);
    this.watchMobileAuth(conn);
    this.watchSubscriptions(conn);
    agSocket.setAuthToken({ userId: conn.userId }).catch((error) => log.warn('setAuthToken failed:', error.message));
  }

  // "listen" follows the second "MobileAuth" event, as the client's token handshake expects.
  async watchMobileAuth(conn) {
    for await (const _data of conn.agSocket.receiver('MobileAuth')) {
      conn.mobileAuths += 1;
      if (conn.mobileAuths === 2 && this.settings.sendListen) conn.agSocket.transmit('listen');
    }
  }

  // Told after the subscription is in place, so a publication that follows reaches the client.
  async watchSubscriptions(conn) {
    for await (const { channel } of conn.agSocket.listener('subscribe')) {
      this.events.emit('subscribe', { userId: conn.userId, channel });
    }
  }

  isSubscribed(userId, channel) {
    return this.connectionsOf(userId).some((c) => c.agSocket.isSubscribed(channel));
  }

  startPings(conn) {
    this.stopPings(conn);
    conn.pingTimer = setInterval(() => {
      if (this.settings.sendPings && conn.ws.readyState === conn.ws.OPEN) conn.ws.send(this.pingText);
    }, this.settings.pingIntervalMs);
    this.resetPongTimeout(conn);
  }

  stopPings(conn) {
    clearInterval(conn.pingTimer);
    clearTimeout(conn.pongTimer);
  }

  // Any frame from the client counts as alive; silence longer than the ping timeout drops it.
  resetPongTimeout(conn) {
    clearTimeout(conn.pongTimer);
    if (!this.settings.sendPings) return;  // the client cannot answer pings it never gets
    conn.pongTimer = setTimeout(() => {
      log.warn(`client of user ${conn.userId} sent nothing for ${this.settings.pingTimeoutMs} ms: dropped`);
      conn.agSocket.disconnect(4001, 'Server ping timed out');
    }, this.settings.pingTimeoutMs);
  }

  setPings({ send, answerWebSocketPings, intervalMs, timeoutMs }) {
    if (typeof send === 'boolean') this.settings.sendPings = send;
    if (typeof answerWebSocketPings === 'boolean') this.settings.answerWebSocketPings = answerWebSocketPings;
    if (Number.isInteger(intervalMs) && intervalMs > 0) this.settings.pingIntervalMs = intervalMs;
    if (Number.isInteger(timeoutMs) && timeoutMs > 0) {
      this.settings.pingTimeoutMs = timeoutMs;
      this.server.pingTimeout = timeoutMs;  // what the next handshake replies announce
    }
    for (const conn of this.connections.values()) this.startPings(conn);
  }

  connectionsOf(userId) {
    const all = [...this.connections.values()];
    return userId == null ? all : all.filter((c) => c.userId === userId);
  }

  // A plain event: {"event": name, "data": data}.
  emit(event, data, userId) {
    const targets = this.connectionsOf(userId);
    for (const conn of targets) conn.agSocket.transmit(event, data);
    return targets.length;
  }

  // A publication through the broker: reaches the sockets subscribed to the channel.
  publish(channel, data) {
    this.server.exchange.transmitPublish(channel, data);
  }

  sendRaw(text, userId) {
    const targets = this.connectionsOf(userId);
    for (const conn of targets) conn.ws.send(text);
    return targets.length;
  }

  // Closes every client: with a close frame (code), or at once without one (terminate).
  dropAll({ code = 4000, terminate = false } = {}) {
    const sockets = [...Object.values(this.server.clients), ...Object.values(this.server.pendingClients)];
    for (const s of sockets) {
      if (terminate) s.terminate();
      else s.disconnect(code, 'Dropped by the test server');
    }
    return sockets.length;
  }

  // The player's data for the welcome, from the account store.
  playerRecord(userId) {
    return this.accounts.record(this.accounts.get(userId), this.origin());
  }

  setRoomSearch({ mode, code, blockedUntil }) {
    if (!['table', 'wait', 'refuse'].includes(mode)) throw new Error('"mode" must be table, wait or refuse');
    if (mode === 'refuse' && !Number.isInteger(code)) throw new Error('a refusal needs an integer "code"');
    this.roomSearch = { mode, code: mode === 'refuse' ? code : 0, blockedUntil: blockedUntil ?? null };
  }

  received(userId) {
    return userId == null ? this.records : this.records.filter((r) => r.userId === userId);
  }

  reset() {
    this.records = this.records.filter((r) => r.closedAt === null);
    for (const r of this.records) r.frames = [];
    this.welcomeGames.clear();
    this.roomSearch = { mode: 'table', code: 0, blockedUntil: null };
    this.searches = [];
    this.stopWaitings = [];
  }
}

module.exports = { SocketHub };
