'use strict';
// The live side of the community: presence to friends, friend requests and
// friendships, private and syndicate chat, friend challenges up to the room of their match, the
// activity meter and avatar changes. Who acts is always the session's player: a name in a payload
// is only checked against it. Who is a friend and who belongs to a syndicate are the server's own
// records.
const { quote } = require('../logline');
const { text } = require('../input');
const { relayedSkins } = require('./skins');
const { rateBound } = require('./guard');

// Characters (code points, as the client's field counts them: an emoji is one) in a chat line.
const MAX_MESSAGE = 500;
// Chat lines one player may send in a second, private and syndicate together: more than anyone
// types; the rest are dropped, with a line a second in the log.
const CHAT_PER_SECOND = 3;
const MAX_NAMES = 500;
const MAX_CARDS_TEXT = 2000;
const MAX_AVATAR = 999;

const smallInteger = (value, max) => {
  const n = typeof value === 'number' ? value : (/^\d{1,9}$/.test(text(value)) ? Number(value) : NaN);
  return Number.isSafeInteger(n) && n >= 0 && n <= max ? n : undefined;
};

// One per server: the prepared statements and the challenges under way (by each player's name).
const shared = new WeakMap();
function sharedFor(context) {
  let s = shared.get(context);
  if (s) return s;
  const { db } = context;
  s = {
    challenges: new Map(),
    q: {
      account: db.prepare('SELECT * FROM accounts WHERE id = ?'),
      byName: db.prepare('SELECT id, username FROM accounts WHERE username = ?'),
      friends: db.prepare('SELECT a.username FROM friendships f JOIN accounts a ON a.id = f.friend_id WHERE f.account_id = ?'),
      friendByName: db.prepare(`SELECT a.id, a.username FROM friendships f JOIN accounts a ON a.id = f.friend_id
        WHERE f.account_id = ? AND a.username = ?`),
      setAvatar: db.prepare('UPDATE accounts SET selected_avatar = ? WHERE id = ?'),
      membership: db.prepare(`SELECT s.id, s.name, s.tag FROM syndicate_members m JOIN syndicates s ON s.id = m.syndicate_id
        WHERE m.account_id = ?`),
    },
  };
  shared.set(context, s);
  return s;
}

function register(socket, context) {
  const { log, rooms, friendNotices } = context;
  const { challenges, q } = sharedFor(context);
  const account = socket.data.account;
  const name = account.username;

  const online = (username) => {
    const other = rooms.online.get(username);
    return other && other !== socket && other.connected ? other : undefined;
  };
  const statusOf = (other) => {
    if (!other) return 'Offline';
    return other.data.status === 'InMatch' ? 'InMatch' : 'Online';
  };
  const friendNamed = (username) => (typeof username === 'string' ? q.friendByName.get(account.id, username) : undefined);
  const tellFriends = (event, ...args) => {
    for (const { username } of q.friends.all(account.id)) online(username)?.emit(event, ...args);
  };
  // The avatar the account's record holds ("set player avatar" stores it), never a payload's claim.
  const avatarNow = () => q.account.get(account.id).selected_avatar;
  // A payload naming the local player must name this session's player.
  const ownPayload = (event, data) => {
    if (data && typeof data === 'object' && data.localPlayer === name && typeof data.friend === 'string') return true;
    log(`refused ${quote(event)} from ${name}: it names another player`);
    return false;
  };

  // ---- Presence
  tellFriends('set other player status', name, 'Online');

  socket.on('get all friends status', (list) => {
    const names = text(list).split('/').filter(Boolean).slice(0, MAX_NAMES);
    // Strangers read as offline: presence is for friends only.
    const statuses = names.map((n) => (friendNamed(n) ? statusOf(online(friendNamed(n).username)) : 'Offline'));
    socket.emit('get all friends status', names.join('/'), statuses.join('/'));
  });

  socket.on('get activity meter', () => {
    const players = rooms.online.size;
    socket.emit('get activity meter', players >= 50 ? 3 : players >= 10 ? 2 : players >= 2 ? 1 : 0);
  });

  socket.on('set player avatar', (data) => {
    const avatar = smallInteger(data?.avatar, MAX_AVATAR);
    if (avatar === undefined) {
      log(`refused "set player avatar" with ${quote(data?.avatar)} from ${name}`);
      return;
    }
    q.setAvatar.run(avatar, account.id);
    tellFriends('set other player avatar', name, avatar);
  });

  // ---- Friend requests and friendships: recorded over REST (rest/friendlists.js); these events
  // only tell the other player, once per recorded change.
  const told = (event, kind, data) => {
    if (!ownPayload(event, data)) return undefined;
    const other = q.byName.get(data.friend);
    if (!other || !friendNotices.take(kind, name, other.username)) {
      log(`refused ${quote(event)} from ${name} about ${quote(data.friend)}: nothing recorded to tell`);
      return undefined;
    }
    return other;
  };

  socket.on('send friend request', (data) => {
    const other = told('send friend request', 'request', data);
    if (other) online(other.username)?.emit('other player added you', name);
  });

  socket.on('accept friend', (data) => {
    const other = told('accept friend', 'accept', data);
    if (!other) return;
    const friend = online(other.username);
    friend?.emit('new friendship', name, 'true');
    // The accepting player's row of the new friend comes with the same event.
    socket.emit('new friendship', other.username, friend ? 'true' : 'false');
  });

  socket.on('delete friend', (data) => {
    const other = told('delete friend', 'delete', data);
    if (other) online(other.username)?.emit('other player deleted you', name);
  });

  // ---- Chat
  const message = (data) => {
    const m = data && typeof data === 'object' ? data.message : undefined;
    return typeof m === 'string' && m.length > 0 && [...m].length <= MAX_MESSAGE ? m : undefined;
  };
  const clock = context.options.clock ?? { now: Date.now };
  const chatBound = rateBound(CHAT_PER_SECOND, () => log(`dropped chat of ${name}: more than ${CHAT_PER_SECOND} lines in a second`), clock.now);

  socket.on('send chat message', (data) => {
    const friend = friendNamed(data?.friend);
    const m = message(data);
    if (!friend || m === undefined) {
      log(`refused "send chat message" from ${name}: not to a friend, or no message of at most ${MAX_MESSAGE} characters`);
      return;
    }
    if (!chatBound()) return;
    const other = online(friend.username);
    if (other) other.emit('receive chat message', name, m);
    else log(`chat message of ${name} not delivered: ${friend.username} is offline`);
  });

  const syndicateRoom = (id) => `syndicate:${id}`;
  socket.on('join syndicate chat', (data) => {
    const member = q.membership.get(account.id);
    if (!member || !data || member.id !== data.SyndicateID) {
      log(`refused "join syndicate chat" from ${name}: not a member of ${quote(data?.SyndicateID)}`);
      return;
    }
    if (socket.data.syndicate !== undefined) socket.leave(syndicateRoom(socket.data.syndicate));
    socket.data.syndicate = member.id;
    socket.join(syndicateRoom(member.id));
  });

  socket.on('send syndicate message', (data) => {
    const member = q.membership.get(account.id);
    const m = message(data);
    // Membership is read again: a player who left the syndicate no longer speaks in it.
    if (!member || member.id !== socket.data.syndicate || m === undefined) {
      log(`refused "send syndicate message" from ${name}`);
      return;
    }
    if (!chatBound()) return;
    socket.to(syndicateRoom(member.id)).emit('receive syndicate message', name, String(avatarNow()), m);
  });

  // ---- Friend challenges: invited -> accepted -> each player's deck -> "start friend match"
  const challengeOf = (username) => challenges.get(username);
  const peerOf = (c) => (c.challenger === name ? c.invited : c.challenger);
  const endChallenge = (c) => {
    for (const n of [c.challenger, c.invited]) if (challenges.get(n) === c) challenges.delete(n);
  };
  const busy = (player) => Boolean(challengeOf(player.data.account.username) || player.data.room || player.data.status === 'InMatch');
  const { leaveQueue } = rooms;

  socket.on('send friend challenge request', (friendName) => {
    const friend = friendNamed(friendName);
    const other = friend && online(friend.username);
    if (!other || busy(other) || busy(socket)) {
      socket.emit('friend cant receive challenges');
      return;
    }
    const c = { challenger: name, invited: friend.username, accepted: false, decks: new Map() };
    challenges.set(name, c);
    challenges.set(friend.username, c);
    other.emit('friend challenge request', name);
  });

  // The challenge of this player with the named other player, at the given role.
  const challengeWith = (other, role) => {
    const c = challengeOf(name);
    return c && c[role] === name && peerOf(c) === other ? c : undefined;
  };

  socket.on('accept friend challenge', (challengerName) => {
    const c = challengeWith(challengerName, 'invited');
    if (!c || c.accepted) {
      log(`refused "accept friend challenge" from ${name}: no challenge of ${quote(challengerName)}`);
      return;
    }
    const challenger = online(c.challenger);
    if (!challenger) {
      endChallenge(c);
      socket.emit('cancel friend challenge');
      return;
    }
    c.accepted = true;
    leaveQueue(socket);
    // Both sides open their deck choice on this word.
    challenger.emit('friend challenge accepted');
    socket.emit('friend challenge accepted');
  });

  socket.on('decline friend challenge', (challengerName) => {
    const c = challengeWith(challengerName, 'invited');
    if (!c) return;
    endChallenge(c);
    online(c.challenger)?.emit('decline friend challenge');
  });

  socket.on('cancel friend challenge', (otherName) => {
    const c = challengeOf(name);
    if (!c || peerOf(c) !== otherName) return;
    endChallenge(c);
    online(otherName)?.emit('cancel friend challenge');
  });

  socket.on('send information to friend', (data) => {
    const c = challengeOf(name);
    const cards = data && typeof data === 'object' ? text(data.cards) : '';
    if (!c || !c.accepted || !cards || cards.length > MAX_CARDS_TEXT) {
      log(`refused "send information to friend" from ${name}: no accepted challenge, or no deck`);
      return;
    }
    const verdict = context.deckRules.check(account.id, context.deckRules.idsOf(cards, '/'), { complete: true });
    if (!verdict.valid) {
      log(`refused "send information to friend" from ${name}: ${verdict.reason}`);
      return;
    }
    c.decks.set(name, cards);
    // Name, avatar, rating and level are the account's, whatever the payload says; the skins only
    // those it has equipped.
    const me = q.account.get(account.id);
    const communitySkins = relayedSkins(context, account, 'send information to friend', data.communitySkins);
    online(peerOf(c))?.emit('set friend ready', {
      name, avatar: String(me.selected_avatar), mmr: me.mmr, level: me.level, cards, communitySkins,
    });
  });

  socket.on('start friend match', () => {
    const c = challengeOf(name);
    if (!c || !c.accepted || c.decks.size < 2) {
      log(`refused "start friend match" from ${name}: the challenge is not ready on both sides`);
      return;
    }
    endChallenge(c);
    const host = c.challenger === name ? socket : online(c.challenger);
    const guest = c.invited === name ? socket : online(c.invited);
    if (!host || !guest) {
      socket.emit('cancel friend challenge');
      return;
    }
    leaveQueue(host);
    leaveQueue(guest);
    // The challenger hosts: it deals the decks ("send cards").
    rooms.openRoom('friendMatch', [host, guest], [c.decks.get(c.challenger), c.decks.get(c.invited)]);
    host.emit('start friend match');
    guest.emit('start friend match');
  });

  socket.on('disconnect', () => {
    const c = challengeOf(name);
    if (c) {
      endChallenge(c);
      online(peerOf(c))?.emit('cancel friend challenge');
    }
    // Another connection of the same player keeps it online.
    const current = rooms.online.get(name);
    if (!current || current === socket) tellFriends('set other player status', name, 'Offline');
  });
}

module.exports = { register };
