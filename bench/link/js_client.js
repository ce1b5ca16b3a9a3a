'use strict';
// The JavaScript socketcluster-client (protocol version 1) on the same round trips as the C++
// client: acknowledged publications to the test server, one at a time and 256 in flight.
// Usage: node js_client.js <port> <caFile> <token> <sequentialCount> <inFlightCount>
//        [<warmupInFlight> <warmupSequential>]
// The warm-up (256 in flight, then one at a time) runs first on the same socket, unmeasured, as the
// C++ client's does.
// Prints one JSON line: {"p50Us", "p99Us", "eventsPerSecond", "cpuUsPer100k"}.

const fs = require('fs');
const path = require('path');

const devserver = path.join(__dirname, '..', '..', 'tools', 'devserver');
const scc = require(path.join(devserver, 'node_modules', 'socketcluster-client'));

const [port, caFile, token, sequentialArg, inFlightArg, warmupInFlightArg, warmupSequentialArg] =
  process.argv.slice(2);
const sequentialCount = Number(sequentialArg);
const inFlightCount = Number(inFlightArg);
const warmupInFlight = Number(warmupInFlightArg || 0);
const warmupSequential = Number(warmupSequentialArg || 0);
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

  async function oneAtATime(count) {
    const latencies = [];
    for (let i = 0; i < count; i++) {
      const t0 = process.hrtime.bigint();
      await socket.invokePublish('bench_roundtrip', payload(i));
      latencies.push(Number(process.hrtime.bigint() - t0) / 1000);
    }
    return latencies;
  }

  async function inFlight(total) {
    let sent = 0;
    async function lane() {
      while (sent < total) {
        const n = sent++;
        await socket.invokePublish('bench_roundtrip', payload(n));
      }
    }
    await Promise.all(Array.from({ length: WINDOW }, lane));
  }

  await inFlight(warmupInFlight);
  await oneAtATime(warmupSequential);

  const latencies = await oneAtATime(sequentialCount);
  latencies.sort((a, b) => a - b);

  const cpu0 = process.cpuUsage();
  const t0 = process.hrtime.bigint();
  await inFlight(inFlightCount);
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
  process.stderr.write(`JavaScript client failed: ${error.stack || error}\n`);
  process.exit(1);
});
