'use strict';
// Test helpers: start a server process, call its control interface, and a raw websocket client
// that speaks the frames by hand so the tests see exactly what goes over the wire.

const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const https = require('https');
const path = require('path');
const readline = require('readline');
const WebSocket = require('ws');

const SERVER = path.join(__dirname, '..', 'server.js');

async function startServer(extraArgs = []) {
  const child = spawn(process.execPath, [SERVER, '--port', '0', '--control-port', '0', '--watch-stdin', ...extraArgs], {
    stdio: ['pipe', 'pipe', 'inherit'],
  });
  const lines = readline.createInterface({ input: child.stdout });
  const ready = await new Promise((resolve, reject) => {
    child.once('exit', (code) => reject(new Error(`server exited with ${code}`)));
    lines.once('line', (line) => resolve(JSON.parse(line)));
  });
  const server = {
    ...ready,
    child,
    ca: fs.readFileSync(ready.caFile),
    control: (method, route, body) => control(ready.controlPort, method, route, body),
    async stop() {
      if (child.exitCode !== null) return;
      const exited = new Promise((r) => child.once('exit', r));
      child.kill('SIGTERM');
      await exited;
    },
  };
  return server;
}

function control(port, method, route, body) {
  return new Promise((resolve, reject) => {
    const text = body === undefined ? '' : JSON.stringify(body);
    const req = http.request({ host: '127.0.0.1', port, method, path: route, headers: { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(text) } }, (res) => {
      let data = '';
      res.on('data', (c) => { data += c; });
      res.on('end', () => resolve({ status: res.statusCode, ...JSON.parse(data) }));
    });
    req.on('error', reject);
    req.end(text);
  });
}

function httpsRequest(server, { method = 'GET', path: route, headers = {}, body = '' }) {
  return new Promise((resolve, reject) => {
    const req = https.request({ host: '127.0.0.1', port: server.port, method, path: route, ca: server.ca, headers: { 'Content-Length': Buffer.byteLength(body), ...headers } }, (res) => {
      let data = '';
      res.on('data', (c) => { data += c; });
      res.on('end', () => resolve({ status: res.statusCode, body: data, type: res.headers['content-type'], headers: res.headers }));
    });
    req.on('error', reject);
    req.end(body);
  });
}

// Frames arrive into a queue; next() takes the first frame that matches, waiting when none has.
class FrameClient {
  constructor(ws) {
    this.ws = ws;
    this.frames = [];
    this.waiters = [];
    this.closed = new Promise((resolve) => ws.on('close', (code) => resolve(code)));
    ws.on('message', (data) => {
      this.frames.push(data.toString());
      this.flush();
    });
  }

  static connect(server, token, options = {}) {
    const url = `wss://127.0.0.1:${server.port}/socket/socketcluster/?token=${token}`;
    const ws = new WebSocket(url, { ca: server.ca, ...options });
    return new Promise((resolve, reject) => {
      ws.once('open', () => resolve(new FrameClient(ws)));
      ws.once('unexpected-response', (_req, res) => reject(new Error(`HTTP ${res.statusCode}`)));
      ws.once('error', reject);
    });
  }

  flush() {
    this.waiters = this.waiters.filter((w) => {
      const i = this.frames.findIndex(w.match);
      if (i < 0) return true;
      w.resolve(this.frames.splice(i, 1)[0]);
      return false;
    });
  }

  next(match = () => true) {
    return new Promise((resolve) => {
      this.waiters.push({ match, resolve });
      this.flush();
    });
  }

  async nextJson(match) {
    return JSON.parse(await this.next((f) => {
      try { return match(JSON.parse(f)); } catch { return false; }
    }));
  }

  send(value) {
    this.ws.send(typeof value === 'string' ? value : JSON.stringify(value, null, 2));
  }

  // The client's half of the opening: handshake, token answer with the two "MobileAuth" events,
  // then "listen". Returns the handshake reply and the token the server set.
  async signOn() {
    this.send({ event: '#handshake', data: { authToken: null }, cid: 1 });
    const reply = await this.nextJson((f) => f.rid === 1);
    const setToken = await this.nextJson((f) => f.event === '#setAuthToken');
    this.send({ event: 'MobileAuth', data: 1 });
    this.send({ event: 'MobileAuth', data: { device_version: 'test', device_type: 'android', device_model: 'x', game_version: '1.0', onesignalId: '' } });
    await this.nextJson((f) => f.event === 'listen');
    return { reply, token: setToken.data.token };
  }

  // Subscribes the player's client channel and sends the welcome request; returns the welcome.
  async welcome(userId) {
    this.send({ event: '#subscribe', data: { channel: `user_${userId}_client` }, cid: 2 });
    await this.nextJson((f) => f.rid === 2);
    this.send({ event: '#publish', data: { channel: `user_${userId}_server`, data: { event: 0 } }, cid: 3 });
    const publication = await this.nextJson((f) => f.event === '#publish' && f.data.data.event === 14);
    return publication;
  }

  close() {
    this.ws.terminate();
  }
}

module.exports = { startServer, control, httpsRequest, FrameClient };
