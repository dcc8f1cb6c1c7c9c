'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { startServer, call } = require('../test-support/server');
const { register } = require('../test-support/players');
const { COUNTERS } = require('../rest/playerdata');

const PUBLIC = ['username', 'level', 'mmr', 'experience', 'selected_avatar', 'selected_bg', ...COUNTERS];

test('profile info: any logged-in player reads another\'s public profile, and nothing private', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const zoe = (await register(s, 'Zoë Ray', 'zoe@example.org')).token;
  const bob = (await register(s, 'Bob')).token;
  const db = s.server.db;
  const id = db.prepare('SELECT id FROM accounts WHERE username = ?').get('Zoë Ray').id;
  db.prepare('UPDATE accounts SET common_currency = 777, level = 12, mmr = 1234 WHERE id = ?').run(id);
  db.prepare('INSERT INTO match_stats (account_id, counter, value) VALUES (?, ?, ?)').run(id, 'win_casual_dawnlight', 5);
  const profileOf = async (token) => {
    const r = await call(s, `get_profile_info/${encodeURIComponent('Zoë Ray')}`, token);
    assert.strictEqual(r.status, 200);
    const answer = JSON.parse(r.text);
    assert.strictEqual(answer.length, 1);
    return answer[0];
  };

  await t.test('the one-element answer holds the public fields in order, also for another player', async () => {
    for (const token of [zoe, bob]) {
      const profile = await profileOf(token);
      assert.deepStrictEqual(Object.keys(profile), PUBLIC);
      assert.deepStrictEqual([profile.username, profile.level, profile.mmr, profile.selected_bg], ['Zoë Ray', 12, 1234, '-1']);
      assert.strictEqual(profile.win_casual_dawnlight, 5);
      assert.ok(!JSON.stringify(profile).includes('777') && !JSON.stringify(profile).includes('zoe@'));
    }
  });

  await t.test('the chosen background by its number; the default one is "-1"', async () => {
    db.prepare('INSERT INTO selected_backgrounds (account_id, bg_number) VALUES (?, ?)').run(id, '2');
    assert.strictEqual((await profileOf(bob)).selected_bg, '2');
    db.prepare('UPDATE selected_backgrounds SET bg_number = ? WHERE account_id = ?').run('0', id);
    assert.strictEqual((await profileOf(bob)).selected_bg, '-1');
  });

  await t.test('an unknown name is 404, no session is 401', async () => {
    assert.strictEqual((await call(s, 'get_profile_info/Nobody', bob)).status, 404);
    assert.strictEqual((await call(s, 'get_profile_info/Bob')).status, 401);
  });
});
