'use strict';
// Session tokens: HS256 JWTs with the user id in "userId", signed with the test secret.
// The socket's auth engine reads the token of the "?token=" query when the handshake carries none.

const jwt = require('jsonwebtoken');

class TokenService {
  constructor({ secret, expirySeconds }) {
    this.secret = secret;
    this.expirySeconds = expirySeconds;
  }

  mint(userId, { expiresInSeconds } = {}) {
    return jwt.sign({ userId }, this.secret, {
      algorithm: 'HS256',
      expiresIn: expiresInSeconds ?? this.expirySeconds,
    });
  }

  // The user id of a valid token, or null for a missing, forged, expired or malformed one.
  userIdOf(token) {
    if (typeof token !== 'string' || token.length === 0) return null;
    try {
      const payload = jwt.verify(token, this.secret, { algorithms: ['HS256'] });
      return Number.isSafeInteger(payload.userId) ? payload.userId : null;
    } catch {
      return null;
    }
  }
}

function queryToken(requestUrl) {
  if (typeof requestUrl !== 'string') return null;
  try {
    return new URL(requestUrl, 'https://127.0.0.1').searchParams.get('token');
  } catch {
    return null;
  }
}

// The socketcluster-server auth engine: verifyToken/signToken with the test secret.
class QueryTokenAuthEngine {
  constructor(tokens) {
    this.tokens = tokens;
  }

  async verifyToken(signedToken, _key, options = {}) {
    let token = signedToken;
    if (token == null && options.socket && options.socket.request) {
      token = queryToken(options.socket.request.url);
    }
    const userId = this.tokens.userIdOf(token);
    if (userId == null) {
      const error = new Error('Invalid session token');
      error.name = 'AuthTokenInvalidError';
      throw error;
    }
    return { userId };
  }

  async signToken(payload, _key, options = {}) {
    return jwt.sign({ userId: payload.userId }, this.tokens.secret, {
      algorithm: 'HS256',
      expiresIn: options.expiresIn ?? this.tokens.expirySeconds,
    });
  }
}

module.exports = { TokenService, QueryTokenAuthEngine, queryToken };
