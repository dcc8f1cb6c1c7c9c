'use strict';
// node tools/devserver --port P --db FILE [options]; --help lists them.
// Listens on 127.0.0.1 only and prints "devserver listening on port N" once ready.
const { parseArgs } = require('node:util');

const OPTIONS = {
  port: { type: 'string', default: '0' },
  db: { type: 'string' },
  // The content host's folder (myVersion.txt and Android/<bundle>), served under /content/.
  content: { type: 'string' },
  'client-version': { type: 'string', default: '60' },
  'tls-cert': { type: 'string' },
  'tls-key': { type: 'string' },
  'test-hooks': { type: 'boolean', default: false },
  'ping-interval': { type: 'string' },
  'ping-timeout': { type: 'string' },
  quiet: { type: 'boolean', default: false },
  // Guests keep their generated name instead of choosing one (local play).
  'named-guests': { type: 'boolean', default: false },
  // With --test-hooks: one unreadable move after this many relayed moves of a computer match.
  'inject-bad-move': { type: 'string' },
  // New accounts start past the lessons with the starter deck (tests, automated runs).
  'past-lessons': { type: 'boolean', default: false },
  // With --past-lessons: the faction whose starter deck they own instead of Razorcorp's.
  'past-lessons-faction': { type: 'string' },
  // A test run's starter decks with one card swapped for another (OLD=NEW, same faction and rarity).
  'swap-starter-card': { type: 'string' },
  help: { type: 'boolean', short: 'h', default: false },
};

const USAGE = `usage: node tools/devserver --port P --db FILE [options]
  --port P                 the 127.0.0.1 port (0: any free one)
  --db FILE                the SQLite database file
  --content DIR            the content host's folder, served under /content/
  --client-version V       the client version the "play" answer names (default 60)
  --tls-cert F --tls-key F serve https and wss with this certificate
  --test-hooks             the endpoints and events the tests drive
  --ping-interval MS       the socket's heartbeat interval
  --ping-timeout MS        the socket's heartbeat time-out
  --inject-bad-move N      with --test-hooks: one unreadable move after N relayed moves
                           of the player and its first card drag
  --named-guests           guests keep their generated name
  --past-lessons           new accounts start past the lessons
  --past-lessons-faction F with --past-lessons: they own faction F's starter deck
                           (veravudare, razorcorp, shadowcell, dawnlight; default razorcorp)
  --swap-starter-card O=N  the starter decks hold card N instead of O (same faction and rarity)
  --quiet                  no log lines
  --help                   this text`;

function main() {
  let parsed;
  try {
    parsed = parseArgs({ options: OPTIONS });
  } catch (err) {
    // An unknown or malformed option: say which, never a stack trace.
    console.error(`${err.message}\n${USAGE}`);
    process.exit(2);
  }
  const { values } = parsed;
  if (values.help) {
    console.log(USAGE);
    process.exit(0);
  }
  const port = Number(values.port);
  if (!Number.isInteger(port) || port < 0 || port > 65535 || !values.db) {
    console.error(USAGE);
    process.exit(2);
  }
  if (Boolean(values['tls-cert']) !== Boolean(values['tls-key'])) {
    console.error('--tls-cert and --tls-key go together');
    process.exit(2);
  }
  if (values['swap-starter-card'] !== undefined) {
    // Before the app is loaded: the routes read the starter decks as they load.
    const refused = require('./domain/lessons').swapStarterCard(values['swap-starter-card']);
    if (refused) {
      console.error(`--swap-starter-card: ${refused}`);
      process.exit(2);
    }
  }
  const faction = values['past-lessons-faction'];
  if (faction !== undefined && !Object.hasOwn(require('./domain/lessons').STARTER_DECKS, faction)) {
    console.error(`--past-lessons-faction: no starter deck of ${faction}`);
    process.exit(2);
  }
  // Loaded once the options are read, so --help and a bad option need none of its packages.
  const { createServer } = require('./app');
  const log = values.quiet ? () => {} : (line) => console.error(`[devserver] ${line}`);
  const server = createServer({
    db: values.db, content: values.content, clientVersion: values['client-version'], tlsCert: values['tls-cert'], tlsKey: values['tls-key'],
    testHooks: values['test-hooks'], namedGuests: values['named-guests'], pastLessons: values['past-lessons'],
    pastLessonsFaction: faction, log,
    injectBadMoveAfter: values['inject-bad-move'] ? Number(values['inject-bad-move']) : 0,
    pingInterval: values['ping-interval'] ? Number(values['ping-interval']) : undefined,
    pingTimeout: values['ping-timeout'] ? Number(values['ping-timeout']) : undefined,
  });
  server.listen(port).then((actual) => {
    console.log(`devserver listening on port ${actual}`);
  }, (err) => {
    console.error(`cannot listen on 127.0.0.1:${port}: ${err.message}`);
    process.exit(1);
  });
  const stop = () => server.close().then(() => process.exit(0));
  process.on('SIGTERM', stop);
  process.on('SIGINT', stop);
}

main();
