'use strict';
// The real-card gift form's server side, beside the hot offers (which reach the client as user
// popups of type 1, set per player through POST /account {fields: {popups: [...]}}).
//
//   POST /api/getUserDetails/  {"userId": N} with the player's jwt
//       -> {"status": true, fullName, email, country, city, address, zipCode, phone} once the player
//          has sent a form, else {"status": false}
//   POST /api/giveGiftCards/   {"userId": N, the seven fields as strings} with the player's jwt
//       -> {"status": true} when every field is a non-empty string (the details are kept for the
//          player), {"status": false} otherwise or when the control forces it
// A jwt of another player, or none: 401. A body that is not a JSON object: 400.
//
// Control: POST /gift-cards {answer?: "normal" | "refuse", userId?, details?} (details: kept as the
// player's saved details, null forgets them), GET /gift-cards (the submissions in order, each
// {userId, complete}, and the saved details by player). The details are kept in memory only and
// never written to the log.

const { parseFields } = require('./http-api');

const FIELDS = ['fullName', 'email', 'country', 'city', 'address', 'zipCode', 'phone'];
const ANSWERS = ['normal', 'refuse'];

const fail = (text) => { throw Object.assign(new Error(text), { status: 400 }); };

class GiftCardService {
  constructor({ tokens }) {
    this.tokens = tokens;
    this.reset();
  }

  reset() {
    this.saved = new Map();    // userId -> details
    this.submissions = [];     // {userId, complete}
    this.answer = 'normal';
  }

  // The player a request names, checked against its jwt; or the answer to send instead.
  player(ctx) {
    const body = parseFields(ctx.headers['content-type'], ctx.body);
    if (!body) return { error: { status: 400, json: { error: 'the body is not a JSON object' } } };
    const userId = Number(body.userId);
    if (!Number.isSafeInteger(userId) || userId <= 0) return { error: { status: 400, json: { error: 'missing userId' } } };
    if (this.tokens.userIdOf(ctx.headers.jwt) !== userId) {
      return { error: { status: 401, json: { error: 'the token is not the player\'s' } } };
    }
    return { userId, body };
  }

  details(ctx) {
    const { userId, error } = this.player(ctx);
    if (error) return error;
    const saved = this.saved.get(userId);
    return { status: 200, json: saved ? { status: true, ...saved } : { status: false } };
  }

  submit(ctx) {
    const { userId, body, error } = this.player(ctx);
    if (error) return error;
    const complete = FIELDS.every((f) => typeof body[f] === 'string' && body[f].trim() !== '');
    this.submissions.push({ userId, complete });
    if (!complete || this.answer === 'refuse') return { status: 200, json: { status: false } };
    this.saved.set(userId, Object.fromEntries(FIELDS.map((f) => [f, body[f]])));
    return { status: 200, json: { status: true } };
  }

  routes() {
    return [
      ['POST /api/getUserDetails/', (ctx) => this.details(ctx)],
      ['POST /api/giveGiftCards/', (ctx) => this.submit(ctx)],
    ];
  }

  set({ answer, userId, details }) {
    if (answer !== undefined) {
      if (!ANSWERS.includes(answer)) fail(`"answer" must be one of ${ANSWERS.join(', ')}`);
      this.answer = answer;
    }
    if (details !== undefined) {
      if (!Number.isSafeInteger(userId) || userId <= 0) fail('"userId" must be a positive integer');
      if (details === null) {
        this.saved.delete(userId);
      } else {
        if (typeof details !== 'object' || Array.isArray(details)) fail('"details" must be an object or null');
        for (const [k, v] of Object.entries(details)) {
          if (!FIELDS.includes(k)) fail(`unknown field "${k}"`);
          if (typeof v !== 'string') fail(`"${k}" must be a string`);
        }
        this.saved.set(userId, { ...details });
      }
    }
    return this.state();
  }

  state() {
    return { answer: this.answer, submissions: [...this.submissions], saved: Object.fromEntries(this.saved) };
  }
}

module.exports = { GiftCardService, FIELDS };
