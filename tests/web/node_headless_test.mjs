// The web build's game, run headless in node, against the desktop program: the simulation is
// the same program on both, so the same script must give byte for byte the same report, saved
// record and analytics, and a damaged record must be set aside the same way. It runs twice:
// with files (the node build's store) and with a page's localStorage (the browser's).
// Run by scripts/web.sh --test (which sets the paths below).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, writeFileSync, mkdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
const native = process.env.LAPIDARY_NATIVE ?? join(root, 'build', 'release', 'lapidary');
const nodeBuild = process.env.LAPIDARY_NODE_BUILD ?? join(root, 'build', 'web-build', 'lapidary_node.js');
const fakeStorage = pathToFileURL(join(here, 'fake_local_storage.mjs')).href;
const assets = join(root, 'assets');
const scratch = mkdtempSync(join(tmpdir(), 'lapidary-web-'));
process.on('exit', () => rmSync(scratch, { recursive: true, force: true }));

const builds = ['native', 'node', 'page'];
const analyticsPrefix = 'lapidary: analytics ';
const stamp = (name) => name.replace(/-\d{8}-\d{6}/, '-STAMP');

// Where a build keeps its records: the data folder's files, or the page's storage items, named
// by their file's path. Both are seeded with `records` ({name: text}) before the run.
function storageOf(build, name) {
  const dataDir = join(scratch, `${name}-${build}`);
  return { dataDir, storage: join(scratch, `${name}-${build}.storage.json`) };
}

function seed(build, { dataDir, storage }, records) {
  mkdirSync(dataDir, { recursive: true });
  if (build === 'page') {
    const items = Object.fromEntries(Object.entries(records).map(([f, t]) => [join(dataDir, f), t]));
    writeFileSync(storage, JSON.stringify(items));
    return;
  }
  for (const [file, text] of Object.entries(records)) writeFileSync(join(dataDir, file), text);
}

// The records a run left, with the set-aside copies' time stamps blanked (the runs are seconds
// apart). The page's analytics are its console lines. Not records: the lock file, and the
// walkable-mesh cache folder, whose tiles are laid out for the build's word size. Nor compared:
// each record's checksum file and last good copy, which hold the save before the latest one to
// land, and the desktop's writer lets saves made in quick succession land as one.
const notRecords = new Set(['lapidary.lock', 'cache']);
const compared = (name) => !name.endsWith('.sum') && !name.endsWith('.good.json');
function recordsOf(build, { dataDir, storage }, stdout) {
  const records = {};
  if (build === 'page') {
    const items = existsSync(storage) ? JSON.parse(readFileSync(storage, 'utf8')) : {};
    for (const [path, text] of Object.entries(items).sort()) {
      assert.ok(path.startsWith(dataDir + '/'), `${path} is outside the data folder`);
      if (compared(path)) records[stamp(path.slice(dataDir.length + 1))] = text;
    }
    assert.deepEqual(readdirSync(dataDir).filter((f) => !notRecords.has(f)), [],
      'the page keeps nothing in files');
    const events = stdout.split('\n').filter((l) => l.startsWith(analyticsPrefix));
    if (events.length > 0) {
      records['analytics.jsonl'] = events.map((l) => l.slice(analyticsPrefix.length) + '\n').join('');
    }
    return Object.fromEntries(Object.entries(records).sort());
  }
  for (const file of readdirSync(dataDir).sort()) {
    if (!notRecords.has(file) && compared(file)) {
      records[stamp(file)] = readFileSync(join(dataDir, file), 'utf8');
    }
  }
  return records;
}

// One run of one build; `args` come after the shared flags.
function play(build, where, args, env = {}) {
  const prefix = build === 'native' ? [] : [
    '--no-experimental-fetch', ...(build === 'page' ? ['--import', fakeStorage] : []), nodeBuild];
  const run = spawnSync(build === 'native' ? native : process.execPath,
    [...prefix, '--headless', '--seed', '7', '--assets', assets, '--data-dir', where.dataDir, ...args],
    { encoding: 'utf8', timeout: 120000, env: { ...process.env, LAPIDARY_FAKE_STORAGE: where.storage, ...env } });
  if (run.error) throw run.error;
  return run;
}

// Runs every build on the same seeded records; returns {build: {code, stderr, report, records}}.
function playAll(name, records, args, env) {
  const runs = {};
  for (const build of builds) {
    const where = storageOf(build, name);
    seed(build, where, records);
    const report = join(scratch, `${name}-${build}.report.json`);
    const run = play(build, where, [...args, '--report', report], env);
    runs[build] = {
      code: run.status, stderr: run.stderr, report: readFileSync(report, 'utf8'),
      records: recordsOf(build, where, run.stdout),
    };
  }
  return runs;
}

function assertSameAsDesktop(runs, name) {
  for (const build of builds.slice(1)) {
    assert.equal(runs[build].code, runs.native.code, `${name} ${build}: ${runs[build].stderr}`);
    assert.equal(runs[build].report, runs.native.report, `${name} ${build}: report`);
    assert.deepEqual(runs[build].records, runs.native.records, `${name} ${build}: records`);
  }
}

let firstLoopRecord;

test('the first-loop script gives the desktop report, record and analytics', () => {
  const script = join(root, 'tests', 'unlocking', 'data', 'first_loop.json');
  const runs = playAll('first-loop', {}, ['--script', script]);
  assert.equal(runs.native.code, 0, runs.native.stderr);
  // The walk bought the first objects, so there is a record worth comparing.
  firstLoopRecord = runs.native.records['saveKey.json'];
  assert.ok(JSON.parse(firstLoopRecord).openObjectNumber > 0);
  assert.ok(runs.native.records['analytics.jsonl'].length > 0);
  assertSameAsDesktop(runs, 'first loop');
});

test('a saved record is read back, and a damaged one set aside, as on the desktop', () => {
  const cases = [
    ['resumed', firstLoopRecord, 0],
    ['damaged', '{"money": ', 1],
  ];
  for (const [name, text, setAside] of cases) {
    const runs = playAll(name, { 'saveKey.json': text }, ['--frames', '120']);
    assert.equal(runs.native.code, 0, runs.native.stderr);
    assertSameAsDesktop(runs, name);
    const aside = Object.keys(runs.page.records).filter((f) => f.includes('.corrupt-'));
    assert.equal(aside.length, setAside, name);
    if (setAside) assert.equal(runs.page.records[aside[0]], text, 'the damaged text is kept');
  }
});

test('a page whose storage refuses writes plays on and says progress is not saved', () => {
  const where = storageOf('page', 'refused');
  seed('page', where, {});
  const run = play('page', where, ['--frames', '60'], { LAPIDARY_FAKE_STORAGE_FULL: '1' });
  assert.equal(run.status, 0, run.stderr);
  assert.match(run.stderr, /progress is not being saved/);
  assert.deepEqual(JSON.parse(readFileSync(where.storage, 'utf8')), {});
});

// Load faults are thrown and caught as on the desktop (the web build needs -fexceptions for it).
test('bad input fails with the desktop message and exit code', () => {
  const script = join(scratch, 'bad-script.json');
  writeFileSync(script, '[{"walkTo": 3}]');
  const scene = join(scratch, 'bad-scene.json');
  writeFileSync(scene, '{"nodes": [');
  for (const [name, args] of [['script', ['--script', script]], ['scene', ['--scene', scene, '--frames', '1']]]) {
    const runs = Object.fromEntries(['native', 'node'].map((build) => {
      const where = storageOf(build, `bad-${name}`);
      seed(build, where, {});
      return [build, play(build, where, args)];
    }));
    assert.equal(runs.native.status, 2, `${name}: ${runs.native.stderr}`);
    assert.equal(runs.node.status, runs.native.status, `${name}: ${runs.node.stderr}`);
    assert.equal(runs.node.stderr, runs.native.stderr, name);
  }
});
