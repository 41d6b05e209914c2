// The web build's game, run headless in node, against the desktop program: the simulation is
// the same program on both, so the same script must give byte for byte the same report, saved
// record and analytics, and a damaged record must be set aside the same way.
// Run by scripts/web.sh --test (which sets the paths below).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, writeFileSync, mkdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const native = process.env.LAPIDARY_NATIVE ?? join(root, 'build', 'release', 'lapidary');
const nodeBuild = process.env.LAPIDARY_NODE_BUILD ?? join(root, 'build', 'web-build', 'lapidary_node.js');
const assets = join(root, 'assets');
const scratch = mkdtempSync(join(tmpdir(), 'lapidary-web-'));
process.on('exit', () => rmSync(scratch, { recursive: true, force: true }));

// Runs one build; returns its exit code and stderr. `args` come after the shared flags.
function play(build, dataDir, args) {
  const [file, prefix] = build === 'node'
    ? [process.execPath, ['--no-experimental-fetch', nodeBuild]]
    : [native, []];
  try {
    execFileSync(file, [...prefix, '--headless', '--seed', '7', '--assets', assets,
      '--data-dir', dataDir, ...args], { stdio: ['ignore', 'ignore', 'pipe'], timeout: 120000 });
    return { code: 0, stderr: '' };
  } catch (error) {
    if (error.status === null) throw error;
    return { code: error.status, stderr: error.stderr.toString() };
  }
}

// The files a run leaves in its data folder, the lock file aside, with the set-aside copies'
// time stamps blanked (the two runs are seconds apart).
function dataFiles(dir) {
  const files = {};
  for (const name of readdirSync(dir).sort()) {
    if (name === 'lapidary.lock') continue;
    files[name.replace(/-\d{8}-\d{6}/, '-STAMP')] = readFileSync(join(dir, name), 'utf8');
  }
  return files;
}

test('the first-loop script gives the desktop report, record and analytics', () => {
  const script = join(root, 'tests', 'unlocking', 'data', 'first_loop.json');
  const runs = {};
  for (const build of ['native', 'node']) {
    const dataDir = join(scratch, `first-loop-${build}`);
    const report = join(scratch, `first-loop-${build}.json`);
    assert.equal(play(build, dataDir, ['--script', script, '--report', report]).code, 0, build);
    runs[build] = { report: readFileSync(report, 'utf8'), files: dataFiles(dataDir) };
  }
  // The walk bought the first objects, so there is a record worth comparing.
  assert.ok(JSON.parse(runs.native.files['saveKey.json']).openObjectNumber > 0);
  assert.equal(runs.node.report, runs.native.report);
  assert.deepEqual(runs.node.files, runs.native.files);
});

test('a saved record is read back, and a damaged one set aside, as on the desktop', () => {
  const record = readFileSync(join(scratch, 'first-loop-native', 'saveKey.json'), 'utf8');
  const cases = [
    ['resumed', record],
    ['damaged', '{"money": '],
  ];
  for (const [name, text] of cases) {
    const runs = {};
    for (const build of ['native', 'node']) {
      const dataDir = join(scratch, `${name}-${build}`);
      mkdirSync(dataDir);
      writeFileSync(join(dataDir, 'saveKey.json'), text);
      const report = join(scratch, `${name}-${build}.json`);
      const run = play(build, dataDir, ['--frames', '120', '--report', report]);
      assert.equal(run.code, 0, `${name} ${build}: ${run.stderr}`);
      runs[build] = { report: readFileSync(report, 'utf8'), files: dataFiles(dataDir) };
    }
    assert.equal(runs.node.report, runs.native.report, name);
    assert.deepEqual(runs.node.files, runs.native.files, name);
    const asideCount = Object.keys(runs.node.files).filter((f) => f.includes('.corrupt-')).length;
    assert.equal(asideCount, name === 'damaged' ? 1 : 0, name);
  }
});
