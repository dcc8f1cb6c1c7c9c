'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { spawnSync } = require('node:child_process');
const path = require('node:path');

const run = (...args) => spawnSync(process.execPath, [path.join(__dirname, '..'), ...args], { encoding: 'utf8' });

test('the command line: --help prints the options, a bad option says which without a stack trace', () => {
  const help = run('--help');
  assert.strictEqual(help.status, 0);
  assert.match(help.stdout, /^usage: node tools\/devserver --port P --db FILE/);
  assert.match(help.stdout, /--past-lessons/);
  for (const args of [['--bogus'], ['--port'], ['--port', '70000', '--db', 'x.db']]) {
    const bad = run(...args);
    assert.strictEqual(bad.status, 2, args.join(' '));
    assert.match(bad.stderr, /usage: node tools\/devserver/, args.join(' '));
    assert.doesNotMatch(bad.stderr, /\n\s+at /, `no stack trace for ${args.join(' ')}`);
  }
});

test('the starter-card swap: refused unless one faction and rarity and held by a starter deck', () => {
  const { STARTER_DECKS, swapStarterCard } = require('../domain/lessons');
  for (const swap of ['02-4-010', '02-4-010=03-4-005', '02-4-010=02-1-005', '02-4-005=02-4-006']) {
    assert.notStrictEqual(swapStarterCard(swap), '', swap);
  }
  const bad = run('--port', '0', '--db', 'x.db', '--swap-starter-card', '02-4-010=02-1-005');
  assert.strictEqual(bad.status, 2);
  assert.match(bad.stderr, /--swap-starter-card: not OLD=NEW/);
  const noFaction = run('--port', '0', '--db', 'x.db', '--past-lessons', '--past-lessons-faction', 'nowhere');
  assert.strictEqual(noFaction.status, 2);
  assert.match(noFaction.stderr, /--past-lessons-faction: no starter deck of nowhere/);
  assert.strictEqual(swapStarterCard('02-4-010=02-4-005'), '');
  assert.deepStrictEqual(STARTER_DECKS.razorcorp.neutrals.split(','), ['02-4-001', '02-4-007', '02-4-005', '02-4-019', '02-4-022']);
});
