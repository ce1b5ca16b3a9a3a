'use strict';
// Chips and VIP the server grants outside a purchase: credited at once, then told to the client
// either as event 36 (the client fetches them with checkNotifications) or, for a grant made while
// the player is away, in the next sign-in's "notificationPrize".
//
// Control:
//   POST /grant {userId, notifications: [...], atSignIn?}: each notification
//        {type: "chip", amount, chips: "red" | "green" | "yellow"} credits that amount (a positive
//        integer; anything else is passed on as it is and credits nothing, so the client's reading
//        of a bad entry can be tested); {type: "vip", vipId, days?} extends VIP by `days` (30 when
//        absent) from the later of now and its end and credits that VIP pack's bonus. Without
//        atSignIn the notifications wait for checkNotifications and {"event": 36} goes to
//        user_<id>_client; with it they wait for the player's next sign-in.
//   GET  /grants?userId=: {"grants": [...]} the ledger of credited grants (all players without it).

const DAY_MS = 24 * 60 * 60 * 1000;
const COLOURS = ['red', 'green', 'yellow'];

class GrantError extends Error {
  constructor(message) {
    super(message);
    this.status = 400;
  }
}

class GrantService {
  // `vipBonus(packId)`: the bonus list [{type, amount}] of a VIP pack of the game configuration, or
  // null for a pack the configuration has not; `publish(channel, data)` sends on a socket channel.
  constructor({ accounts, publish, vipBonus, now = () => Date.now() }) {
    this.accounts = accounts;
    this.publish = publish;
    this.vipBonus = vipBonus;
    this.now = now;
    this.reset();
  }

  reset() {
    this.ledger = [];
    this.atSignIn = new Map();  // userId -> notifications for the next sign-in
  }

  grant(body) {
    const userId = Number(body && body.userId);
    if (!Number.isSafeInteger(userId) || userId <= 0) throw new GrantError('"userId" must be a positive integer');
    const notifications = body.notifications;
    if (!Array.isArray(notifications)) throw new GrantError('"notifications" must be a list');
    if (body.atSignIn !== undefined && typeof body.atSignIn !== 'boolean') throw new GrantError('"atSignIn" must be a boolean');
    const account = this.accounts.get(userId);
    const credited = { red: 0, green: 0, yellow: 0 };
    for (const n of notifications) {
      if (!n || typeof n !== 'object') continue;
      if (n.type === 'chip' && COLOURS.includes(n.chips) && Number.isSafeInteger(n.amount) && n.amount > 0) {
        account[n.chips] += n.amount;
        credited[n.chips] += n.amount;
      } else if (n.type === 'vip' && Number.isSafeInteger(n.vipId)) {
        const bonus = this.vipBonus(n.vipId);
        if (!bonus) continue;
        const days = Number.isSafeInteger(n.days) && n.days > 0 ? n.days : 30;
        account.vipDt = Math.max(this.now(), account.vipDt || 0) + days * DAY_MS;
        account.vip = true;
        for (const { type, amount } of bonus) {
          if (COLOURS.includes(type) && Number.isSafeInteger(amount) && amount > 0) {
            account[type] += amount;
            credited[type] += amount;
          }
        }
      }
    }
    this.ledger.push({ userId, credited, notifications, atSignIn: body.atSignIn === true });
    if (body.atSignIn === true) {
      this.atSignIn.set(userId, [...(this.atSignIn.get(userId) || []), ...notifications]);
    } else {
      account.grants = [...(account.grants || []), ...notifications];
      this.publish(`user_${userId}_client`, { event: 36 });
    }
    return { credited, balances: { red: account.red, green: account.green, yellow: account.yellow } };
  }

  // The notifications of grants made for the next sign-in, handed out once.
  takeAtSignIn(userId) {
    const list = this.atSignIn.get(userId) || [];
    this.atSignIn.delete(userId);
    return list;
  }

  state(userId) {
    return { grants: userId === undefined ? this.ledger : this.ledger.filter((g) => g.userId === userId) };
  }

  commands() {
    return [
      ['POST /grant', (b) => this.grant(b)],
      ['GET /grants', (_b, q) => {
        const raw = q.get('userId');
        return this.state(raw === null ? undefined : Number(raw));
      }],
    ];
  }
}

module.exports = { GrantService };
