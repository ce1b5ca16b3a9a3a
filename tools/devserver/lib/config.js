'use strict';
// Defaults of the test server. None of these is a real secret: they exist only on loopback test runs.

module.exports = {
  host: '127.0.0.1',
  socketPath: '/socket/socketcluster/',
  // HS256 key of the session tokens minted here and accepted in "?token=" and the "jwt" header.
  tokenSecret: 'tessarine-devserver-test-secret',
  tokenExpirySeconds: 24 * 60 * 60,
  // The error-log access key expected in the "Secret" header (32 lower-case hex digits).
  errorLogSecret: '0123456789abcdef0123456789abcdef',
  // The server's "#1" ping comes this often; the client's watchdog fires after 7 s of silence.
  pingIntervalMs: 5000,
  // A client that sends no "#2" for this long is dropped.
  pingTimeoutMs: 30000,
  // Body size limit of HTTPS requests and control commands.
  maxBodyBytes: 1024 * 1024,
};
