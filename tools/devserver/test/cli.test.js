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
