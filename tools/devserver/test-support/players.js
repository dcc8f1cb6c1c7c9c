'use strict';
// Signed-in players of the socket tests, what they receive, friendships and the pairing of two into a room.
const { io: connect } = require('socket.io-client');
const { postForm, guestLogin } = require('./server');
const { STARTER_DECKS: STARTER } = require('../domain/lessons');
const { communityDeck } = require('../domain/catalogue');

function once(socket, event) {
  return new Promise((resolve) => socket.once(event, (...args) => resolve(args)));
}

// Collects every event a socket receives, in arrival order.
function collect(socket) {
  const seen = [];
  socket.onAny((event, ...args) => seen.push([event, ...args]));
  return seen;
}

// The server has handled everything this socket sent before.
const settle = (socket) => socket.emitWithAck('test echo', 'sync');

async function connectAs(t, s, token) {
  const socket = connect(`http://127.0.0.1:${s.port}`, {
    transports: ['websocket'], reconnection: false, forceNew: true, auth: { token },
  });
  t.after(() => socket.close());
  await once(socket, 'connect');
  socket.token = token;
  return socket;
}

// A new account (password "pw1234"); the answer holds its session token.
async function register(s, username, mail = '') {
  return JSON.parse((await postForm(s.base + 'register', { name: '', username, mail, password: 'pw1234' })).text);
}

// A guest of that device id, connected: { socket, name }.
async function guest(t, s, id) {
  const account = await guestLogin(s, id);
  return { socket: await connectAs(t, s, account.token), name: account.username };
}

// A new account, connected; its session token is socket.token.
async function player(t, s, username) {
  return connectAs(t, s, (await register(s, username)).token);
}

// The arguments of every event of that name among those collected.
const named = (seen, event) => seen.filter(([e]) => e === event).map(([, ...args]) => args);

// A friendship both ways, straight into the database.
function befriend(s, a, b) {
  s.server.db.prepare(`INSERT INTO friendships (account_id, friend_id)
    SELECT x.id, y.id FROM accounts x, accounts y WHERE (x.username, y.username) IN ((?, ?), (?, ?))`).run(a, b, b, a);
}

// A player's skins, straight into the database: the first community card's "-1" skin equipped,
// the second's owned but not equipped. A skin list as a client names it (one entry per card), and
// what the other player may see of it from this player: the equipped and default skins in their
// places, the rest emptied. From a player without them, only the default skin stays.
function equipSkins(s, username) {
  const own = s.server.db.prepare('INSERT INTO user_skins (account_id, skin_code, active) SELECT id, ?, ? FROM accounts WHERE username = ?');
  own.run('00-0-001-1', 1, username);
  own.run('00-0-002-1', 0, username);
  return {
    sent: '00-0-001-1/00-0-002-1/00-0-003-2/00-0-004-0//no-such-skin',
    relayed: '00-0-001-1///00-0-004-0//',
    relayedWithout: '///00-0-004-0//',
  };
}

// The Razorcorp starter deck, which every account past the lessons owns.
const STARTER_CARDS = ['legendaries', 'epics', 'neutrals', 'actions'].map((f) => STARTER.razorcorp[f]).join(',').replaceAll(',', '/');

// The host's honest "send cards" for two players of the starter deck, dealt in an order of its own
// (reversed): each deck as the room checked it, the community deck as the catalogue holds it.
function deal(changes = {}) {
  const reversed = (list) => list.split('/').reverse().join('/');
  return { localCards: reversed(STARTER_CARDS), opponentCards: STARTER_CARDS, community: reversed(communityDeck().join('/')), ...changes };
}

function request(name, roomType, extra = {}) {
  return {
    name, roomType, avatar: '3', mmr: 1000, cards: STARTER_CARDS, faction: 'razorcorp', communitySkins: '',
    syndicateChat: '', syndicateID: 0, syndicateTag: 'TG', ...extra,
  };
}

// Two players in one room: the first to ask waits and hosts.
async function pair(t, s, type = 'casual', names = ['Host', 'Guest']) {
  const host = await player(t, s, names[0]);
  const guest = await player(t, s, names[1]);
  const hostSeen = collect(host);
  const guestSeen = collect(guest);
  host.emit('player requestRoom', request(names[0], type));
  await settle(host);
  const joined = once(guest, 'joined room');
  const other = once(host, 'other joined room');
  guest.emit('player requestRoom', request(names[1], type));
  return { host, guest, hostSeen, guestSeen, joined: await joined, other: await other };
}

module.exports = {
  once, collect, named, settle, connectAs, register, guest, player, befriend, equipSkins, request, pair, deal, STARTER_CARDS,
};
