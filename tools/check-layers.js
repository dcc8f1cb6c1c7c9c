#!/usr/bin/env node
// Checks the library graph of docs/ARCHITECTURE.md: each library row names the libraries it may use;
// a library may use those and, through them, what they may use. Fails when a folder's CMake DEPS or
// the headers its sources include reach a library outside that set, when the graph has a cycle, when
// a library folder is missing from the table or a row names a folder that is not one. Also checks
// that every path the document names exists, and that every seam (a class with a static Set) is
// listed in it, and that app/ holds only the program. Prints what is wrong; exits 1 if anything is.
'use strict';
const fs = require('fs');
const path = require('path');

const root = path.resolve(__dirname, '..');
const doc = fs.readFileSync(path.join(root, 'docs/ARCHITECTURE.md'), 'utf8');
const problems = [];
const folderWord = /^(app|src\/[a-z/]+|engine\/[a-z]+)$/;

// The table: rows "| folder | folder folder ... | text |" between the layer markers.
function libraryTable() {
  const block = doc.match(/<!-- layers -->([\s\S]*?)<!-- \/layers -->/);
  if (!block) {
    problems.push('docs/ARCHITECTURE.md has no library table (<!-- layers --> ... <!-- /layers -->)');
    return new Map();
  }
  const uses = new Map();
  for (const line of block[1].split('\n')) {
    const cells = line.split('|').map((c) => c.trim().replace(/`/g, ''));
    if (cells.length < 4 || !folderWord.test(cells[1])) continue;
    if (uses.has(cells[1])) problems.push(`${cells[1]}: listed twice in the library table`);
    uses.set(cells[1], cells[2] === '' || cells[2] === '-' ? [] : cells[2].split(/\s+/));
  }
  for (const [folder, names] of uses)
    for (const name of names)
      if (!uses.has(name)) problems.push(`${folder}: may use ${name}, which is not a row of the library table`);
  return uses;
}

function walk(dir, out) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) walk(full, out);
    else out.push(full);
  }
  return out;
}

const uses = libraryTable();
const folders = [...uses.keys()];

// What each library may use: its row's names and, through them, theirs. A cycle is reported once.
const reach = new Map();
function reachable(folder, trail = []) {
  if (reach.has(folder)) return reach.get(folder);
  if (trail.includes(folder)) {
    problems.push(`the library graph has a cycle: ${[...trail.slice(trail.indexOf(folder)), folder].join(' -> ')}`);
    return new Set();
  }
  const set = new Set();
  for (const name of uses.get(folder) || []) {
    if (!uses.has(name)) continue;
    set.add(name);
    for (const deeper of reachable(name, [...trail, folder])) set.add(deeper);
  }
  reach.set(folder, set);
  return set;
}
for (const f of folders) reachable(f);

// The listed folder a repository path belongs to: the longest listed prefix.
function folderOf(rel) {
  let best = null;
  for (const f of folders)
    if ((rel === f || rel.startsWith(f + '/')) && (!best || f.length > best.length)) best = f;
  return best;
}

// Every library folder of the game, the engine and the program, and the library name each defines.
const libraryFolder = new Map();
const cmakeFiles = ['src', 'engine', 'app'].flatMap((d) => walk(path.join(root, d), []))
  .filter((f) => path.basename(f) === 'CMakeLists.txt');
for (const file of cmakeFiles) {
  const rel = path.relative(root, path.dirname(file));
  const text = fs.readFileSync(file, 'utf8');
  const lib = text.match(/kyx_library\(\s*(\w+)/);
  if (!lib) continue;
  libraryFolder.set(lib[1], rel);
  if (!uses.has(rel)) problems.push(`${rel}: a library folder the library table does not list`);
}
const libraryFolders = new Set(libraryFolder.values());
for (const f of folders) {
  if (!fs.existsSync(path.join(root, f))) problems.push(`${f}: listed in the library table but does not exist`);
  else if (!libraryFolders.has(f)) problems.push(`${f}: listed in the library table but has no kyx_library`);
}

function check(from, to, how) {
  if (!to || to === from || !uses.has(from)) return;
  if (!reach.get(from).has(to)) problems.push(`${from} may not use ${to}: ${how}`);
}

for (const [lib, rel] of libraryFolder) {
  if (!uses.has(rel)) continue;
  const text = fs.readFileSync(path.join(root, rel, 'CMakeLists.txt'), 'utf8');
  const call = text.match(/kyx_library\(([\s\S]*?)\)\s*$/m);
  for (const word of (call ? call[1] : '').split(/\s+/))
    if (libraryFolder.has(word)) check(rel, libraryFolder.get(word), `DEPS ${word}`);
}

for (const f of folders) {
  const dir = path.join(root, f);
  if (!fs.existsSync(dir)) continue;
  for (const file of walk(dir, [])) {
    if (!/\.(h|cpp)$/.test(file)) continue;
    const rel = path.relative(root, file);
    if (folderOf(rel) !== f) continue;  // a listed subfolder of its own
    const text = fs.readFileSync(file, 'utf8');
    for (const m of text.matchAll(/^\s*#\s*include\s+"((?:app|src|engine)\/[^"]+)"/gm))
      check(f, folderOf(m[1]), `${rel} includes ${m[1]}`);
  }
}

// Every path the document names exists: a file or folder, or the files of a name ("x.*" or "x").
for (const m of doc.matchAll(/(?<![\w.\/-])((?:app|src|engine|tests|tools|assets|docs|bench|fuzz|cmake)\/[\w./-]*\w(?:\.\*)?)/g)) {
  const named = path.join(root, m[1].replace(/\.\*$/, ''));
  const dir = path.dirname(named);
  const exists = fs.existsSync(named) ||
    (fs.existsSync(dir) && fs.readdirSync(dir).some((f) => f.startsWith(path.basename(named) + '.')));
  if (!exists) problems.push(`docs/ARCHITECTURE.md names ${m[1]}, which does not exist`);
}

// app/ holds only the program: each of its sources is named in the program's row of "Where things
// are", so a screen put there fails here (docs/adding-a-screen.md says where it goes).
const programRow = doc.split('\n').find((line) => line.startsWith('| the program |')) || '';
if (!programRow) problems.push('docs/ARCHITECTURE.md has no row "the program" in its table of where things are');
for (const file of fs.readdirSync(path.join(root, 'app')).filter((f) => /\.(h|cpp)$/.test(f))) {
  const stem = file.replace(/\.(h|cpp)$/, '');
  if (!programRow.includes(stem)) problems.push(`app/${file}: not named in the program's row of docs/ARCHITECTURE.md; a screen goes beside its logic`);
}

// Every seam is named in the document.
for (const file of walk(path.join(root, 'src'), []).filter((f) => f.endsWith('.h'))) {
  const text = fs.readFileSync(file, 'utf8');
  if (!/static void (Set|SetHooks)\(/.test(text)) continue;
  for (const m of text.matchAll(/^(?:class|struct)\s+(\w+)[^;{]*\{/gm)) {
    const body = text.slice(m.index, text.indexOf('\n};', m.index));
    if (/static void (Set|SetHooks)\(/.test(body) && !doc.includes('`' + m[1] + '`'))
      problems.push(`${path.relative(root, file)}: the seam ${m[1]} is not listed in docs/ARCHITECTURE.md`);
  }
}

for (const p of problems) console.log(p);
if (problems.length === 0) console.log(`layers: ${libraryFolder.size} libraries, every dependency follows the graph`);
process.exit(problems.length ? 1 : 0);
