'use strict';
// A loopback HTTP CONNECT proxy that counts the tunnels it made. It only opens tunnels to loopback
// addresses: the test machine reaches nothing else.

const http = require('http');
const net = require('net');
const log = require('./log');

function isLoopback(host) {
  return host === 'localhost' || host === '::1' || host === '[::1]' || (net.isIPv4(host) && host.startsWith('127.'));
}

function splitTarget(target) {
  const at = target.lastIndexOf(':');
  if (at <= 0) return null;
  const port = Number(target.slice(at + 1));
  if (!Number.isInteger(port) || port <= 0 || port > 65535) return null;
  return { host: target.slice(0, at), port };
}

class ConnectProxy {
  constructor() {
    this.tunnels = 0;
    this.refused = 0;
    this.server = http.createServer((req, res) => {
      res.writeHead(405, { 'Content-Type': 'text/plain' });
      res.end('CONNECT only\n');
    });
    this.server.on('connect', (req, clientSocket, head) => this.onConnect(req, clientSocket, head));
  }

  onConnect(req, clientSocket, head) {
    const target = splitTarget(req.url || '');
    if (!target || !isLoopback(target.host)) {
      this.refused += 1;
      log.warn(`proxy refused a tunnel to ${req.url}`);
      clientSocket.end('HTTP/1.1 403 Forbidden\r\n\r\n');
      return;
    }
    const upstream = net.connect(target.port, target.host === '[::1]' ? '::1' : target.host, () => {
      this.tunnels += 1;
      clientSocket.write('HTTP/1.1 200 Connection Established\r\n\r\n');
      if (head && head.length) upstream.write(head);
      upstream.pipe(clientSocket);
      clientSocket.pipe(upstream);
    });
    upstream.on('error', () => {
      if (!clientSocket.writableEnded) clientSocket.end('HTTP/1.1 502 Bad Gateway\r\n\r\n');
    });
    // A side that closes cleanly lets the other side's queued bytes (a websocket close frame, say)
    // reach the peer before its end; only a broken side tears the other down at once.
    clientSocket.on('error', () => upstream.destroy());
    clientSocket.on('close', (hadError) => (hadError ? upstream.destroy() : upstream.end()));
    upstream.on('close', (hadError) => (hadError ? clientSocket.destroy() : clientSocket.end()));
  }

  listen(port, host) {
    return new Promise((resolve, reject) => {
      this.server.once('error', reject);
      this.server.listen(port, host, () => resolve(this.server.address().port));
    });
  }
}

module.exports = { ConnectProxy, isLoopback };
