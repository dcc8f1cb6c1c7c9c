'use strict';
// Builds the stand-in server: the REST backend under /apikyx/public/api/ and the socket.io server
// on /socket.io/, sharing one HTTP(S) server. Routes live in rest/, events in socket/, and what
// both share (rooms, deck rules, the economy, the catalogue) in domain/, which neither of them
// reaches past: rest/ and socket/ never import each other.
const fs = require('node:fs');
const http = require('node:http');
const https = require('node:https');
const express = require('express');
const { Server } = require('socket.io');

const db = require('./db');
const { createAuth } = require('./auth');
const { createLessons, starterDeckGrant, starterDeckSeed } = require('./domain/lessons');
const { createDeckRules } = require('./domain/deckrules');
const { createStore } = require('./domain/store');
const { createRooms } = require('./domain/rooms');
const { createMatchLedger } = require('./domain/matchledger');
const { createEndedRooms } = require('./domain/endedrooms');
const { createFriendNotices } = require('./domain/friendnotices');
const accounts = require('./rest/accounts');
const profile = require('./rest/profile');
const playerData = require('./rest/playerdata');
const lessons = require('./rest/lessons');
const friendLists = require('./rest/friendlists');
const reports = require('./rest/reports');
const errorLog = require('./rest/errorlog');
const boards = require('./rest/boards');
const syndicates = require('./rest/syndicates');
const achievements = require('./rest/achievements');
const missions = require('./rest/missions');
const gamesRecords = require('./rest/gamesrecords');
const profileInfo = require('./rest/profileinfo');
const decks = require('./rest/decks');
const store = require('./rest/store');
const testingRest = require('./rest/testing');
const testFaults = require('./rest/testfaults');
const emptyAnswers = require('./rest/emptyanswers');
const hostileAnswers = require('./rest/hostileanswers');
const sockets = require('./socket');
const content = require('./content');
const { MAX_FRAME_BYTES } = require('./socket/guard');
const { safeLog } = require('./logline');

const API_BASE = '/apikyx/public/api';

function createServer(options) {
  const opts = { clientVersion: '60', testHooks: false, log: () => {}, ...options };
  opts.log = safeLog(opts.log);
  const database = db.open(opts.db);
  const auth = createAuth(database, { sessionLifetimeMs: opts.sessionLifetimeMs, now: opts.clock?.now });
  const context = { db: database, auth, options: opts, log: opts.log };
  context.lessons = createLessons(database, { pastLessons: opts.pastLessons, pastLessonsFaction: opts.pastLessonsFaction });
  context.grantStarterDeck = starterDeckGrant(database);
  context.endedRooms = createEndedRooms(database);
  context.matchLedger = createMatchLedger();
  context.friendNotices = createFriendNotices();
  context.seedStarterDecks = starterDeckSeed(database, context.lessons, context.grantStarterDeck);
  context.deckRules = createDeckRules(database, { seed: context.seedStarterDecks });
  context.store = createStore(context);
  context.rooms = createRooms(context);
  if (opts.testHooks) context.testFaults = testFaults.create(opts.log);

  const app = express();
  app.disable('x-powered-by');
  const api = express.Router();
  // The test endpoints read raw bodies, so they come before the form parser.
  if (opts.testHooks) api.use('/test', testingRest.router(context));
  if (opts.testHooks) api.use('/test-empty', emptyAnswers.router(context));
  if (opts.testHooks) api.use('/test-hostile', hostileAnswers.router(context));
  // Single-value posts send their value as plain text; forms are parsed after them.
  api.use(express.text({ type: 'text/plain', limit: '1mb' }));
  api.use(express.urlencoded({ extended: false, limit: '1mb' }));
  if (opts.testHooks) api.use(testFaults.router(context));
  api.use(accounts.router(context));
  api.use(profile.router(context));
  api.use(playerData.router(context));
  api.use(decks.router(context));
  api.use(lessons.router(context));
  api.use(friendLists.router(context));
  api.use(reports.router(context));
  api.use(errorLog.router(context));
  api.use(boards.router(context));
  api.use(syndicates.router(context));
  api.use(achievements.router(context));
  api.use(missions.router(context));
  api.use(profileInfo.router(context));
  api.use(gamesRecords.router(context));
  api.use(store.router(context));
  app.use(API_BASE, api);
  content.mount(app, opts);
  app.use((err, req, res, next) => {
    opts.log(`request failed: ${err.message}`);
    if (res.headersSent) return next(err);
    res.status(err.status && err.status < 500 ? err.status : 500).type('text').send('error: request failed.');
  });

  const server = opts.tlsCert
    ? https.createServer({ cert: fs.readFileSync(opts.tlsCert), key: fs.readFileSync(opts.tlsKey) }, app)
    : http.createServer(app);
  const timing = {};
  if (opts.pingInterval > 0) timing.pingInterval = opts.pingInterval;
  if (opts.pingTimeout > 0) timing.pingTimeout = opts.pingTimeout;
  const io = new Server(server, {
    path: '/socket.io/', transports: ['websocket', 'polling'], serveClient: false, maxHttpBufferSize: MAX_FRAME_BYTES, ...timing,
  });
  sockets.attach(io, context);

  return {
    app, server, io, db: database, auth,
    listen(port) {
      return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, '127.0.0.1', () => resolve(server.address().port));
      });
    },
    close() {
      context.shuttingDown = true;
      return new Promise((resolve) => {
        io.close(() => {
          database.close();
          resolve();
        });
        io.disconnectSockets(true);
        server.closeAllConnections?.();
      });
    },
  };
}

module.exports = { createServer, API_BASE };
