'use strict';
// The official socketcluster-client (protocol version 1) on the same round trips as the C++
// client: acknowledged publications to the test server, one at a time and 256 in flight.
// Usage: node official_client.js <port> <caFile> <token> <sequentialCount> <inFlightCount>
// Prints one JSON line: {"p50Us", "p99Us", "eventsPerSecond", "cpuUsPer100k"}.

const fs = require('fs');
const path = require('path');

const devserver = path.join(__dirname, '..', '..', 'tools', 'devserver');
const scc = require(path.join(devserver, 'node_modules', 'socketcluster-client'));

const [port, caFile, token, sequentialArg, inFlightArg] = process.argv.slice(2);
const sequentialCount = Number(sequentialArg);
const inFlightCount = Number(inFlightArg);
const WINDOW = 256;

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

async function main() {
  const socket = scc.create({
    hostname: '127.0.0.1',
    port: Number(port),
    secure: true,
    path: '/socket/socketcluster/',
    query: { token },
    protocolVersion: 1,
    autoReconnect: false,
    ackTimeout: 30000,
    wsOptions: { ca: fs.readFileSync(caFile) },
  });
  await socket.listener('connect').once(10000);

  const payload = (n) => ({ event: 4, n, cards: ['a', 'c', 'k', 'q'], state: 12 });

  const latencies = [];
  for (let i = 0; i < sequentialCount; i++) {
    const t0 = process.hrtime.bigint();
    await socket.invokePublish('bench_roundtrip', payload(i));
    latencies.push(Number(process.hrtime.bigint() - t0) / 1000);
  }
  latencies.sort((a, b) => a - b);

  let sent = 0;
  const cpu0 = process.cpuUsage();
  const t0 = process.hrtime.bigint();
  async function lane() {
    while (sent < inFlightCount) {
      const n = sent++;
      await socket.invokePublish('bench_roundtrip', payload(n));
    }
  }
  await Promise.all(Array.from({ length: WINDOW }, lane));
  const seconds = Number(process.hrtime.bigint() - t0) / 1e9;
  const cpu = process.cpuUsage(cpu0);
  const cpuUs = cpu.user + cpu.system;

  socket.disconnect();
  process.stdout.write(JSON.stringify({
    p50Us: percentile(latencies, 0.5),
    p99Us: percentile(latencies, 0.99),
    eventsPerSecond: inFlightCount / seconds,
    cpuUsPer100k: (cpuUs * 100000) / inFlightCount,
  }) + '\n');
  process.exit(0);
}

main().catch((error) => {
  process.stderr.write(`official client failed: ${error.stack || error}\n`);
  process.exit(1);
});
