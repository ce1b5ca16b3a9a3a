'use strict';
// The test server's players: one store in memory for the whole run, filled with a few seeded players
// and with every guest that signs in. Every reply about a player (sign-in, welcome, user info, the
// game configuration's locks) is built from the same record, so the numbers agree across routes.
//
// A guest account is identified by the e-mail of its game-services identity ("playerId") and bound
// to that identity's token on its first sign-in: a later sign-in with the same e-mail and another
// token (or none) is refused, so knowing an e-mail address does not open someone's account.

const BADGE_IDS = Object.freeze([
  'napoleon', 'chiefAccountant', 'godOfMars', 'kingOfCapot', 'luckyThree', 'pensioner', 'hasher',
  'fourWarriors', 'superBlot', 'sniper', 'opposition', 'butcher', 'shadowAttack', 'don', 'greateVictory',
  'playTournament', 'playBig', 'playProf', 'winTournament', 'noTrump',
]);

// Experience needed to leave each level: the edge grows with the level.
function edgeOf(level) {
  return 100 + (level - 1) * 150;
}

function badgesFor(userId, level) {
  return BADGE_IDS.map((bage, i) => {
    const earned = Math.min(5, Math.floor(((userId + i * 7) % 11) * level / 25));
    const record = { count: (userId * 3 + i * 5) % 9, bage, level: earned };
    if (earned < 5) {
      record.nextLevel = earned + 1;
      record.nextLevelCount = 10 * (earned + 1);
      record.nextLevelReward = [{ chip: 250 * (earned + 1), type: 'red' }, { chip: earned + 1, type: 'yellow' }];
    }
    return record;
  });
}

class AccountStore {
  constructor() {
    this.reset();
  }

  reset() {
    this.byId = new Map();
    this.byPlayerId = new Map();
    this.bySocial = new Map();  // "network:subject" -> account
    this.nextUserId = 1001;
    // Players who exist before anyone signs in: the other seats of a table, and accounts tests use.
    this.add({ userId: 501, fullName: 'Aram', gender: 0, level: 24, red: 48200, green: 35, yellow: 120, vip: true });
    this.add({ userId: 502, fullName: 'Anahit', gender: 1, level: 57, red: 212000, green: 140, yellow: 610 });
    this.add({ userId: 503, fullName: 'Davit', gender: 0, level: 8, red: 6300, green: 0, yellow: 15 });
  }

  // A new record with the defaults of a fresh player; `fields` override them.
  add(fields) {
    const userId = fields.userId ?? this.nextUserId++;
    const level = fields.level ?? 1;
    const account = {
      userId,
      playerId: null,
      identityToken: null,
      deviceId: null,
      fullName: `Player ${userId}`,
      gender: 0,
      avatar: 'server',  // 'server': a picture this server draws; '': none; else an address
      out: 0,
      total: 0,
      rate: 0,
      red: 5000,
      green: 0,
      yellow: 10,
      edge: edgeOf(level),
      points: Math.round(edgeOf(level) * 0.4),
      level,
      bestScore: 0,
      vip: false,
      vipDt: 0,
      bagesLevel: Math.floor(level / 20),
      friendsGamePass: '',
      friendsGameTimer: 0,
      friendsGameEndsAt: 0,  // ms since the epoch at which the friends-game ticket runs out
      isDeveloper: false,
      wheelAllowed: true,
      pendingLevelUp: null,  // the "bonus" list of the next level-up check, when a level was reached
      popups: [],            // the user popups of the lobby (after an empty offers list)
      registrationRequired: false,  // the registration check asks for the registration screen
      registered: null,      // { email } or { phone } once registered (with a hash of the password)
      lastPurchaseAt: 0,     // ms since the epoch of the last purchase (0: none); tournaments for paying players read it
      ...fields,
    };
    account.userId = userId;
    if (fields.level !== undefined && fields.edge === undefined) {
      account.edge = edgeOf(level);
      account.points = Math.min(account.points, account.edge - 1);
    }
    if (fields.total === undefined && level > 1) {
      account.total = level * 9;
      account.out = Math.round(account.total * 0.04);
      account.rate = Math.round(0.47 * 100) / 100;
    }
    this.byId.set(userId, account);
    if (account.playerId) this.byPlayerId.set(account.playerId, account);
    return account;
  }

  // The player with that id; a user the store has never seen (a token minted by a test) gets a
  // fresh record, so every route answers about him consistently.
  get(userId) {
    const id = Number(userId);
    if (!Number.isSafeInteger(id)) return null;
    return this.byId.get(id) ?? this.add({ userId: id });
  }

  has(userId) {
    return this.byId.has(Number(userId));
  }

  // The guest sign-in form: { playerId, deviceId, name, gender, identityToken, ... }. Returns
  // { account } or { error }.
  guestSignIn(fields) {
    if (!fields || !fields.playerId || !fields.deviceId) return { error: 'missing playerId or deviceId' };
    if (typeof fields.identityToken !== 'string' || fields.identityToken.length < 16) {
      return { error: 'missing identity token' };
    }
    let account = this.byPlayerId.get(fields.playerId);
    if (account && account.identityToken !== fields.identityToken) return { error: 'identity check failed' };
    // The default sign-in of a returning guest sends the name "default": the stored name stays.
    const chosenName = typeof fields.name === 'string' && fields.name !== '' && fields.name !== 'default' ? fields.name : null;
    if (!account) {
      account = this.add({
        playerId: fields.playerId,
        identityToken: fields.identityToken,
        fullName: chosenName ?? 'Guest',
        gender: fields.gender === '1' ? 1 : 0,
      });
      if (!chosenName) account.fullName = `Guest ${account.userId}`;
    }
    account.deviceId = fields.deviceId;
    return { account };
  }

  // The player of a social network's stand-in account, made on its first sign-in.
  socialSignIn(network, subject, deviceId) {
    const key = `${network}:${subject}`;
    let account = this.bySocial.get(key);
    if (!account || !this.byId.has(account.userId)) {
      account = this.add({ gender: 0 });
      account.fullName = `${network.toUpperCase()} Player ${account.userId}`;
      this.bySocial.set(key, account);
    }
    account.deviceId = deviceId ?? account.deviceId;
    return account;
  }

  // Changes a player's values (the control interface); unknown keys are refused.
  update(userId, fields) {
    const account = this.get(userId);
    if (!account) throw new Error('no such user');
    for (const [key, value] of Object.entries(fields)) {
      if (!(key in account) || key === 'userId') throw new Error(`unknown account field "${key}"`);
    }
    // A new game-services identity moves the binding: a seeded player can be signed in as.
    if (fields.playerId !== undefined && fields.playerId !== account.playerId) {
      if (account.playerId) this.byPlayerId.delete(account.playerId);
      const holder = fields.playerId ? this.byPlayerId.get(fields.playerId) : null;
      if (holder && holder !== account) holder.playerId = null;
      if (fields.playerId) this.byPlayerId.set(fields.playerId, account);
    }
    for (const [key, value] of Object.entries(fields)) account[key] = value;
    if (fields.level !== undefined && fields.edge === undefined) account.edge = edgeOf(account.level);
    return account;
  }

  // Deletes the player: his record and the binding of his game-services identity are forgotten, so
  // the same identity signs in as a new player afterwards.
  remove(userId) {
    const account = this.byId.get(Number(userId));
    if (!account) return false;
    this.byId.delete(account.userId);
    if (account.playerId) this.byPlayerId.delete(account.playerId);
    return true;
  }

  // The registration of an e-mail address or a phone number: { phone, email, password } with exactly
  // one of the first two. Returns null, or the reason it is refused.
  register(userId, fields) {
    const account = this.get(userId);
    const { phone, email, password } = fields || {};
    const given = [phone, email].filter((v) => v !== null && v !== undefined);
    if (given.length !== 1 || typeof given[0] !== 'string') return 'exactly one of phone and email';
    if (typeof password !== 'string' || !/^[a-zA-Z0-9]{8,}$/.test(password)) return 'bad password';
    if (email !== null && email !== undefined && !/^[^@\s]+@[^@\s]+\.[^@\s]+$/.test(email)) return 'bad email';
    if (phone !== null && phone !== undefined && !/^[0-9]{11}$/.test(phone)) return 'bad phone';
    const key = email != null ? { email: email.toLowerCase() } : { phone };
    for (const other of this.byId.values()) {
      if (other === account || !other.registered) continue;
      if ((key.email && other.registered.email === key.email) || (key.phone && other.registered.phone === key.phone)) {
        return 'already registered';
      }
    }
    const passwordHash = require('crypto').createHash('sha256').update(password).digest('hex');
    account.registered = { ...key, passwordHash };
    return null;
  }

  // The badge service answers for its players once it is attached (badgeSource).
  badges(userId) {
    const account = this.get(userId);
    if (this.badgeSource) return this.badgeSource(account.userId);
    return badgesFor(account.userId, account.level);
  }

  // The picture address of a player for a client that reached this server as `origin`.
  avatarUrl(account, origin) {
    if (account.avatar === 'server') return `${origin}/avatars/${account.userId}.png`;
    return account.avatar;
  }

  // The player's data as the sign-in reply, the welcome and the user info carry it.
  record(account, origin) {
    return {
      userId: account.userId,
      fullName: account.fullName,
      avatar: this.avatarUrl(account, origin),
      gender: account.gender,
      out: account.out,
      total: account.total,
      rate: account.rate,
      red: account.red,
      green: account.green,
      yellow: account.yellow,
      edge: account.edge,
      points: account.points,
      level: account.level,
      bestScore: account.bestScore,
      vip: account.vip,
      vipDt: account.vipDt,
      bagesLevel: account.bagesLevel,
      bages: this.badges(account.userId),
      friendsGamePass: account.friendsGameEndsAt > Date.now() ? account.friendsGamePass : '',
      friendsGameTimer: Math.max(0, account.friendsGameEndsAt - Date.now()),
      isDeveloper: account.isDeveloper,
    };
  }
}

module.exports = { AccountStore, BADGE_IDS, badgesFor, edgeOf };
