'use strict';
// Starting and stopping: the certificate modes, the ping form, and the server ending with its parent.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const https = require('https');
const { spawn } = require('child_process');
const path = require('path');
const { startServer, FrameClient } = require('./helpers');

test('--untrusted serves a certificate that the test CA does not verify', async () => {
  const server = await startServer(['--untrusted']);
  try {
    const attempt = (ca) => new Promise((resolve) => {
      https.get({ host: '127.0.0.1', port: server.port, path: '/api/tournament/v2/list/', ca }, (res) => {
        res.resume();
        resolve('ok');
      }).on('error', (error) => resolve(error.code));
    });
    assert.equal(await attempt(server.ca), 'UNABLE_TO_VERIFY_LEAF_SIGNATURE');
    assert.equal(await attempt(fs.readFileSync(server.untrustedCaFile)), 'ok');
  } finally {
    await server.stop();
  }
});

test('--time-scale and --turn-timeout are the game settings a reset goes back to', async () => {
  const server = await startServer(['--time-scale', '0.25', '--turn-timeout', '4000']);
  try {
    const start = (await server.control('POST', '/game/settings', {})).settings;
    assert.equal(start.timeScale, 0.25);
    assert.equal(start.turnTimeoutMs, 4000);
    await server.control('POST', '/game/settings', { timeScale: 1, turnTimeoutMs: 9000 });
    await server.control('POST', '/reset', {});
    const after = (await server.control('POST', '/game/settings', {})).settings;
    assert.deepEqual([after.timeScale, after.turnTimeoutMs], [0.25, 4000]);
  } finally {
    await server.stop();
  }
});

test('protocol version 2 pings with an empty frame', async () => {
  const server = await startServer(['--protocol-version', '2', '--ping-interval', '30']);
  try {
    const token = (await server.control('POST', '/mint', { userId: 1 })).token;
    const client = await FrameClient.connect(server, token);
    await client.signOn();
    assert.equal(await client.next((f) => f === '' || f === '#1'), '');
    client.close();
  } finally {
    await server.stop();
  }
});

function waitForExit(pid) {
  return new Promise((resolve) => {
    const check = setInterval(() => {
      try {
        process.kill(pid, 0);
      } catch {
        clearInterval(check);
        resolve();
      }
    }, 20);
  });
}

test('the server stops when stdin closes', async () => {
  const server = await startServer();
  const exited = new Promise((r) => server.child.once('exit', (code) => r(code)));
  server.child.stdin.end();
  assert.equal(await exited, 0);
});

test('the server stops when its parent dies, and removes the certificates it made', async () => {
  // A shell starts the server in the background and prints its ready line; then the shell is killed.
  const script = `node ${JSON.stringify(path.join(__dirname, '..', 'server.js'))} --port 0 --control-port 0 & wait`;
  const shell = spawn('bash', ['-c', script], { stdio: ['ignore', 'pipe', 'inherit'] });
  const ready = await new Promise((resolve) => shell.stdout.once('data', (d) => resolve(JSON.parse(d.toString()))));
  shell.kill('SIGKILL');
  await waitForExit(ready.pid);
  assert.equal(fs.existsSync(path.dirname(ready.caFile)), false);
});
