'use strict';
// node tools/devserver --port P --db FILE [--content DIR] [--client-version V] [--tls-cert F --tls-key F] [--test-hooks]
//   [--ping-interval MS --ping-timeout MS] [--inject-bad-move N] [--named-guests] [--past-lessons]
// Listens on 127.0.0.1 only and prints "devserver listening on port N" once ready.
const { parseArgs } = require('node:util');
const { createServer } = require('./app');

function main() {
  const { values } = parseArgs({
    options: {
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
    },
  });
  const port = Number(values.port);
  if (!Number.isInteger(port) || port < 0 || port > 65535 || !values.db) {
    console.error('usage: node tools/devserver --port P --db FILE');
    process.exit(2);
  }
  if (Boolean(values['tls-cert']) !== Boolean(values['tls-key'])) {
    console.error('--tls-cert and --tls-key go together');
    process.exit(2);
  }
  const log = values.quiet ? () => {} : (line) => console.error(`[devserver] ${line}`);
  const server = createServer({
    db: values.db, content: values.content, clientVersion: values['client-version'], tlsCert: values['tls-cert'], tlsKey: values['tls-key'],
    testHooks: values['test-hooks'], namedGuests: values['named-guests'], pastLessons: values['past-lessons'], log,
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
