#!/usr/bin/env node
// Checks that every library depends only on the layers below its own: the layer table of
// docs/ARCHITECTURE.md against each folder's CMake DEPS and the headers its sources include.
// Also checks that the table names exactly the library folders that exist, that every path the
// document names exists, and that every seam (a class with a static Set) is listed in it. Prints what is wrong; exits 1 if anything is.
'use strict';
const fs = require('fs');
const path = require('path');

const root = path.resolve(__dirname, '..');
const doc = fs.readFileSync(path.join(root, 'docs/ARCHITECTURE.md'), 'utf8');
const problems = [];

// The table: lines "RANK  folder folder ...  text" between the layer markers.
function layerTable() {
  const block = doc.match(/<!-- layers -->([\s\S]*?)<!-- \/layers -->/);
  if (!block) {
    problems.push('docs/ARCHITECTURE.md has no layer table (<!-- layers --> ... <!-- /layers -->)');
    return new Map();
  }
  const rank = new Map();
  for (const line of block[1].split('\n')) {
    const m = line.match(/^\s*(\d+)\s+(.*)$/);
    if (!m) continue;
    for (const word of m[2].split(/\s+/)) {
      if (!/^(app|src\/[a-z/]+|engine\/[a-z]+)$/.test(word)) break;
      rank.set(word, Number(m[1]));
    }
  }
  return rank;
}

function walk(dir, out) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) walk(full, out);
    else out.push(full);
  }
  return out;
}

const rank = layerTable();
const folders = [...rank.keys()];
// The listed folder a repository path belongs to: the longest listed prefix.
function folderOf(rel) {
  let best = null;
  for (const f of folders)
    if ((rel === f || rel.startsWith(f + '/')) && (!best || f.length > best.length)) best = f;
  return best;
}

// Every library folder of the game and the engine, and the library name each defines.
const libraryFolder = new Map();
const cmakeFiles = ['src', 'engine'].flatMap((d) => walk(path.join(root, d), []))
  .filter((f) => path.basename(f) === 'CMakeLists.txt');
for (const file of cmakeFiles) {
  const rel = path.relative(root, path.dirname(file));
  const text = fs.readFileSync(file, 'utf8');
  const lib = text.match(/kyx_library\(\s*(\w+)/);
  if (!lib) continue;
  libraryFolder.set(lib[1], rel);
  if (!rank.has(rel)) problems.push(`${rel}: a library folder the layer table does not list`);
}
for (const f of folders)
  if (!fs.existsSync(path.join(root, f))) problems.push(`${f}: listed in the layer table but does not exist`);

function check(from, to, how) {
  if (!to || to === from) return;
  if (rank.get(to) >= rank.get(from))
    problems.push(`${from} (layer ${rank.get(from)}) depends on ${to} (layer ${rank.get(to)}): ${how}`);
}

for (const [lib, rel] of libraryFolder) {
  if (!rank.has(rel)) continue;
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
if (problems.length === 0) console.log(`layers: ${libraryFolder.size} libraries, every dependency points down`);
process.exit(problems.length ? 1 : 0);
