'use strict';
// The stand-in provider of the social networks (OK, Facebook, VK) for the client's stand-in SDKs,
// and the checks of the access tokens it hands out. A client's stand-in SDK posts the form
// { network, subject } to /standin/oauth/token, where "subject" is that device's stand-in account
// of the network; the provider answers like the network's SDK would: a token
// ({ status, access_token }, VK adds user_id), a cancellation or an error, as the test set it with
// the control command /standin. The social sign-in routes (/api/auth/ok/, fb/, vk/) then accept
// only a token this provider handed out for that network (and, for VK, that user id).

const crypto = require('crypto');

const NETWORKS = Object.freeze(['ok', 'fb', 'vk']);
// "invalid": a token that the social sign-in refuses (the server's "error" reply).
const ANSWERS = Object.freeze(['token', 'empty', 'cancel', 'error', 'invalid']);

class StandInSocial {
  constructor() {
    this.reset();
  }

  reset() {
    this.answers = new Map(NETWORKS.map((n) => [n, 'token']));
    this.tokens = new Map();  // access token -> { network, subject, vkUserId }
    this.vkUserIds = new Map();  // subject -> VK user id
    this.nextVkUserId = 7001;
  }

  // How the provider answers a network's next sign-ins: "token", "empty", "cancel", "error" or
  // "invalid".
  setAnswer(network, answer) {
    if (!NETWORKS.includes(network)) throw new Error('"network" must be ok, fb or vk');
    if (!ANSWERS.includes(answer)) throw new Error('"answer" must be token, empty, cancel, error or invalid');
    this.answers.set(network, answer);
  }

  // The provider's answer to { network, subject }: { status, json }.
  token(fields) {
    const network = fields && fields.network;
    const subject = fields && fields.subject;
    if (!NETWORKS.includes(network) || typeof subject !== 'string' || !/^[0-9a-f]{16}$/.test(subject)) {
      return { status: 400, json: { error: 'bad stand-in request' } };
    }
    const answer = this.answers.get(network);
    if (answer === 'cancel') return { status: 200, json: { status: 0, cancelled: true } };
    if (answer === 'error') return { status: 200, json: { status: 0, error: `${network} sign-in failed` } };
    const accessToken = answer === 'empty' ? '' : `${network}-${crypto.randomBytes(12).toString('hex')}`;
    const json = { status: 1, access_token: accessToken };
    let vkUserId = null;
    if (network === 'vk') {
      if (!this.vkUserIds.has(subject)) this.vkUserIds.set(subject, this.nextVkUserId++);
      vkUserId = this.vkUserIds.get(subject);
      json.user_id = vkUserId;
    }
    if (accessToken && answer !== 'invalid') this.tokens.set(accessToken, { network, subject, vkUserId });
    return { status: 200, json };
  }

  // The stand-in account behind a social sign-in form, or the reason it is refused.
  check(network, fields) {
    const token = fields && fields.access_token;
    const entry = typeof token === 'string' ? this.tokens.get(token) : undefined;
    if (!entry || entry.network !== network || fields.zone !== network) return { error: 'invalid access token' };
    if (network === 'vk' && String(entry.vkUserId) !== String(fields.userId)) return { error: 'user id does not match the token' };
    return { subject: entry.subject };
  }
}

module.exports = { StandInSocial, NETWORKS };
