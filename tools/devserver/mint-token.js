#!/usr/bin/env node
'use strict';
// Prints a session token for a user id, signed with the test server's secret:
//   node tools/devserver/mint-token.js 42 [lifetime-seconds]

const config = require('./lib/config');
const { TokenService } = require('./lib/auth');

const [userArg, lifetimeArg] = process.argv.slice(2);
const userId = Number(userArg);
const lifetime = lifetimeArg === undefined ? undefined : Number(lifetimeArg);
if (!Number.isSafeInteger(userId) || (lifetime !== undefined && !Number.isSafeInteger(lifetime))) {
  process.stderr.write('usage: mint-token.js USER_ID [LIFETIME_SECONDS]\n');
  process.exit(2);
}
const tokens = new TokenService({ secret: config.tokenSecret, expirySeconds: config.tokenExpirySeconds });
process.stdout.write(tokens.mint(userId, { expiresInSeconds: lifetime }) + '\n');
