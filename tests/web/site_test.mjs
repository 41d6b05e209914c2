// The built site as a host receives it: every file the page names exists under its hashed name,
// each has brotli and gzip copies that unpack to it, the service worker caches what the page
// loads, the download stays within its budget, and docs/web.md's size table says what was built.
//
//   node --test tests/web/site_test.mjs     (scripts/web.sh --test runs it; LAPIDARY_WEB_SITE)
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { here, siteDir } from "./browser_support.mjs";

const kBudgetBrotli = 700 * 1024;
const read = (name) => fs.readFileSync(path.join(siteDir, name));
const page = read("index.html").toString();
const site = JSON.parse(/const site = (\{.*?\});/.exec(page)[1]);
const manifest = JSON.parse(read("manifest.webmanifest"));
// What one visit fetches before the game plays: the page, its files, the manifest and the icon
// it shows (the worker and the rest of the icons come after the first frame).
const download = ["index.html", ...Object.values(site.files).map((file) => file.url),
  "manifest.webmanifest"];

test("the page names its files by content, with their sizes, and the worker caches them", () => {
  for (const [kind, file] of Object.entries(site.files)) {
    assert.match(file.url, new RegExp(`^lapidary\\.[0-9a-f]{12}\\.${kind}$`));
    assert.equal(read(file.url).length, file.bytes, file.url);
  }
  const worker = read("sw.js").toString();
  assert.match(worker, new RegExp(`const VERSION = "${site.version}";`));
  const cached = JSON.parse(/const FILES = (\[.*?\]);/.exec(worker)[1]);
  const icons = manifest.icons.map((icon) => icon.src);
  for (const name of ["./", "manifest.webmanifest", ...download.slice(1), ...icons,
    "icons/favicon-32.png", "icons/apple-touch-icon.png"]) {
    assert.ok(cached.includes(name), `the worker does not cache ${name}`);
  }
  for (const name of cached.filter((name) => name !== "./")) {
    assert.ok(fs.existsSync(path.join(siteDir, name)), `the worker caches a missing ${name}`);
  }
});

test("the manifest makes the game installable: portrait, full screen, 192 and 512 px icons", () => {
  assert.equal(manifest.display, "fullscreen");
  assert.equal(manifest.orientation, "portrait");
  assert.ok(manifest.name && manifest.short_name && manifest.theme_color);
  for (const purpose of ["any", "maskable"]) {
    for (const size of [192, 512]) {
      const icon = manifest.icons.find((i) => i.purpose === purpose && i.sizes === `${size}x${size}`);
      assert.ok(icon, `no ${purpose} ${size} px icon`);
      const png = read(icon.src);
      assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [size, size], icon.src);
    }
  }
});

// A software centre fetches the screenshots the AppStream metadata names from the project's
// site: each address's path is a file of the site, a PNG of the size the metadata states.
test("the site holds the metadata's screenshots at their addresses and sizes", () => {
  const metainfo = fs.readFileSync(path.join(here, "..", "..", "packaging", "metainfo.xml"), "utf8");
  const images = [...metainfo.matchAll(
    /<image type="source" width="(\d+)" height="(\d+)">https:\/\/[^/<]+\/([^<]+)<\/image>/g)];
  assert.ok(images.length >= 3, "the metadata names its screenshots");
  for (const [, width, height, at] of images) {
    assert.ok(fs.existsSync(path.join(siteDir, at)), `the site has no ${at}`);
    const png = read(at);
    assert.equal(png.toString("latin1", 1, 4), "PNG", at);
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [Number(width), Number(height)], at);
  }
});

test("every file has .br and .gz copies that unpack to it", () => {
  for (const name of fs.readdirSync(siteDir)) {
    if (/\.(br|gz|png)$/.test(name) || !fs.statSync(path.join(siteDir, name)).isFile()) {
      continue;
    }
    const bytes = read(name);
    assert.ok(zlib.brotliDecompressSync(read(name + ".br")).equals(bytes), `${name}.br`);
    assert.ok(zlib.gunzipSync(read(name + ".gz")).equals(bytes), `${name}.gz`);
  }
});

// The table under "Sizes" in docs/web.md, in KB: what a host sends, raw, gzip and brotli.
function documentedSizes() {
  const docs = fs.readFileSync(path.join(here, "..", "..", "docs", "web.md"), "utf8");
  const rows = {};
  for (const [, name, raw, gzip, brotli] of docs.matchAll(
    /^\| `([^`]+)`[^|]*\| ([\d,]+) \| ([\d,]+) \| ([\d,]+) \|$/gm)) {
    rows[name] = [raw, gzip, brotli].map((n) => Number(n.replace(/,/g, "")));
  }
  return rows;
}

test("the download stays within 700 KB brotli, and docs/web.md gives its sizes", (t) => {
  const kb = (n) => Math.round(n / 1024);
  const sizes = {};
  for (const name of download) {
    const key = name.replace(/\.[0-9a-f]{12}\./, ".*.");
    sizes[key] = [read(name).length, read(name + ".gz").length, read(name + ".br").length];
  }
  sizes.all = [0, 1, 2].map((i) => Object.values(sizes).reduce((sum, row) => sum + row[i], 0));
  t.diagnostic(Object.entries(sizes).map(([name, row]) => `${name} ${row.map(kb).join("/")} KB`)
    .join("; "));
  assert.ok(sizes.all[2] <= kBudgetBrotli, `${kb(sizes.all[2])} KB brotli`);
  // Other work moves the sizes a little; a tenth (or 2 KB for the small files) is the slack.
  const documented = documentedSizes();
  for (const [name, row] of Object.entries(sizes)) {
    assert.ok(documented[name], `docs/web.md has no row for ${name}`);
    row.forEach((bytes, i) => {
      const said = documented[name][i] * 1024;
      assert.ok(Math.abs(bytes - said) <= Math.max(0.1 * bytes, 2048),
        `docs/web.md says ${name} is ${documented[name][i]} KB (column ${i + 1}); it is ${kb(bytes)} KB`);
    });
  }
});
