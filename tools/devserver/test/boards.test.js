'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { startServer, postForm } = require('../test-support/server');
const { register } = require('../test-support/players');

const tokenOf = async (s, username) => (await register(s, username)).token;

async function request(s, path, { token, method = 'GET', body } = {}) {
  const headers = token ? { authorization: `Bearer ${token}` } : {};
  if (body !== undefined) headers['content-type'] = method === 'POST' && path.startsWith('test/') ? 'application/json' : 'application/x-www-form-urlencoded';
  const res = await fetch(s.base + path, { method, headers, body });
  return { status: res.status, text: await res.text() };
}
const seed = (s, kind, data) => request(s, `test/seed/${kind}`, { method: 'POST', body: JSON.stringify(data) });
const post = (s, path, token, body) => request(s, path, { token, method: 'POST', body });
const getJson = async (s, path, token) => JSON.parse((await request(s, path, { token })).text);
const credits = (s, username) => s.server.db.prepare('SELECT common_currency FROM accounts WHERE username = ?').get(username).common_currency;

test('news and announcements: only web links and pictures leave the server', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const ann = await tokenOf(s, 'Ann');
  await seed(s, 'news', [
    { title: 'Web', image_url: 'https://example.test/a.png', link: 'http://example.test/a', featured: true, main_color: '#FF0000' },
    { title: 'Script', image_url: 'file:///etc/passwd', link: 'javascript:alert(1)' },
    { title: 'Other', image_url: 'ftp://example.test/b.png', link: 'kyx://open' },
  ]);
  await seed(s, 'announcements', [{ title: 'On', text: 'x', importance: 2 }, { title: 'Off', text: 'y', active: 0 }]);

  const news = await getJson(s, 'news', ann);
  assert.deepStrictEqual(news.map((n) => [n.title, n.image_url, n.link, n.featured]), [
    ['Web', 'https://example.test/a.png', 'http://example.test/a', true],
    ['Script', '', '', false],
    ['Other', '', '', false],
  ]);
  assert.deepStrictEqual((await getJson(s, 'announcement', ann)).map((a) => [a.title, a.importance]), [['On', 2]]);
  assert.strictEqual((await request(s, 'news')).status, 401);
});

test('leaderboards: rows by rating and by level, through their indexes', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const ann = await tokenOf(s, 'Ann');
  await seed(s, 'accounts', { count: 10000, topMmr: 3990, mmrStep: 1 });

  const ranked = await getJson(s, 'ranked_leaderboard/100/10', ann);
  assert.strictEqual(ranked.length, 100);
  assert.deepStrictEqual(Object.keys(ranked[0]), ['username', 'mmr', 'selected_avatar', 'level']);
  assert.ok(ranked.every((row, i) => row.level >= 10 && (i === 0 || ranked[i - 1].mmr >= row.mmr)));
  const level = await getJson(s, 'level_leaderboard', ann);
  assert.strictEqual(level.length, 100);
  assert.ok(level.every((row, i) => i === 0 || level[i - 1].level >= row.level));
  for (const path of ['ranked_leaderboard/101/10', 'ranked_leaderboard/x/10', 'ranked_leaderboard/100/-1']) {
    assert.strictEqual((await request(s, path, { token: ann })).status, 400, path);
  }

  const plan = (sql) => s.server.db.prepare(`EXPLAIN QUERY PLAN ${sql}`).all().map((row) => row.detail).join(' | ');
  assert.match(plan('SELECT username FROM accounts WHERE banned = 0 ORDER BY mmr DESC, id LIMIT 100'), /accounts_by_mmr/);
  assert.match(plan('SELECT username FROM accounts WHERE banned = 0 ORDER BY level DESC, experience DESC, id LIMIT 100'), /accounts_by_level/);
});

test('avatar and backgrounds: own account only, prices checked by the server', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const ann = await tokenOf(s, 'Ann');
  const bob = await tokenOf(s, 'Bob');

  await t.test('the avatar is saved for the token user only, within range', async () => {
    assert.strictEqual((await post(s, 'users/Ann/selected_avatar/3', ann, '3')).status, 200);
    assert.strictEqual(s.server.db.prepare("SELECT selected_avatar FROM accounts WHERE username = 'Ann'").get().selected_avatar, 3);
    assert.strictEqual((await post(s, 'users/Ann/selected_avatar/4', bob, '4')).status, 403);
    assert.strictEqual((await post(s, 'users/Ann/selected_avatar/1000', ann, '1000')).status, 400);
  });

  await t.test('a background is bought at the server\'s price, once, with enough credits', async () => {
    assert.strictEqual((await post(s, 'bg/unlock_bg/Ann/1', ann, '1')).status, 402);
    assert.strictEqual((await post(s, 'bg/set_user_bg/Ann/1', ann, '1')).status, 403);
    s.server.db.prepare("UPDATE accounts SET common_currency = 300 WHERE username = 'Ann'").run();
    const bought = await post(s, 'bg/unlock_bg/Ann/1', ann, '1');
    // The answer carries what the account holds after it: the client's counters follow it.
    const balance = { common_currency: 0, premium_currency: 0, packages: 0 };
    assert.deepStrictEqual([bought.status, JSON.parse(bought.text), credits(s, 'Ann')], [200, { outcome: 'bought', ...balance }, 0]);
    assert.deepStrictEqual(JSON.parse((await post(s, 'bg/unlock_bg/Ann/1', ann, '1')).text), { outcome: 'owned', ...balance });
    assert.deepStrictEqual((await getJson(s, 'bg/unlocked_backgrounds/Ann', ann)).map((b) => b.bg_number), ['1']);
    assert.strictEqual((await post(s, 'bg/unlock_bg/Ann/99', ann, '99')).status, 404);
    assert.strictEqual((await post(s, 'bg/unlock_bg/Ann/1', bob, '1')).status, 403);
  });

  await t.test('the chosen background is saved: owned, free or the default', async () => {
    const chosen = () => s.server.db.prepare('SELECT bg_number FROM selected_backgrounds JOIN accounts ON accounts.id = account_id WHERE username = ?').get('Ann').bg_number;
    for (const bg of ['1', '2', '-1']) {
      assert.strictEqual((await post(s, `bg/set_user_bg/Ann/${bg}`, ann, bg)).status, 200, bg);
      assert.strictEqual(chosen(), bg);
    }
    assert.strictEqual((await post(s, 'bg/set_user_bg/Ann/3', ann, '3')).status, 403);
  });
});

test('rewards: pending in order, marked and credited once by their owner', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const ann = await tokenOf(s, 'Ann');
  const bob = await tokenOf(s, 'Bob');
  await seed(s, 'rewards/Ann', [
    { title: 'A', description: 'a', type: 'CREDIT', code: '250' },
    { title: 'B', description: 'b', type: 'DNA', code: '5' },
    { title: 'C', description: 'c', type: 'CARBON', code: '3' },
  ]);

  const pending = await getJson(s, 'pending_rewards/Ann', ann);
  assert.deepStrictEqual(pending.map((w) => [w.title, w.type, w.code]), [['A', 'CREDIT', '250'], ['B', 'DNA', '5'], ['C', 'CARBON', '3']]);
  assert.deepStrictEqual(Object.keys(pending[0]), ['id', 'title', 'description', 'type', 'code']);
  assert.strictEqual((await request(s, 'pending_rewards/Ann', { token: bob })).status, 403);
  assert.strictEqual((await post(s, `set_reward_awarded/${pending[0].id}`, bob, String(pending[0].id))).status, 403);

  for (const w of pending) assert.strictEqual((await post(s, `set_reward_awarded/${w.id}`, ann, String(w.id))).text, 'awarded');
  assert.strictEqual((await post(s, `set_reward_awarded/${pending[0].id}`, ann, String(pending[0].id))).text, 'already awarded');
  const row = s.server.db.prepare("SELECT common_currency, premium_currency FROM accounts WHERE username = 'Ann'").get();
  assert.deepStrictEqual([row.common_currency, row.premium_currency], [250, 5]);
  const login = JSON.parse((await postForm(s.base + 'login', { username: 'Ann', password: 'pw1234' })).text)[0];
  assert.deepStrictEqual([login.common_currency, login.premium_currency, login.packages], [250, 5, 3]);
  assert.deepStrictEqual(await getJson(s, 'pending_rewards/Ann', ann), []);
  assert.strictEqual((await post(s, 'set_reward_awarded/99999', ann, '99999')).status, 404);
});
