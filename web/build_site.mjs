// Makes the deployable site from what emscripten built: the page, the game's files under names
// that carry their content's hash (so no cache can mix an old file with a new page), the web
// app manifest and icons, a service worker that keeps this version's files for offline play,
// and beside every text or binary file its brotli (.br) and gzip (.gz) copy for hosts that
// serve those as they are.
//
//   node web/build_site.mjs BUILT ICONS SITE
//
// BUILT holds index.js, index.wasm and index.data; ICONS the page's icons that
// `lapidary --write-icons` writes under DIR/web; SITE is made anew. The screenshots come from
// packaging/screenshots/.
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";

const here = path.dirname(fileURLToPath(import.meta.url));
const [built, icons, site] = process.argv.slice(2);
if (!built || !icons || !site) {
  console.error("usage: node web/build_site.mjs BUILT ICONS SITE");
  process.exit(2);
}

function fail(message) {
  console.error(`build_site: ${message}`);
  process.exit(1);
}

function read(file) {
  if (!fs.existsSync(file)) {
    fail(`${file} is missing`);
  }
  return fs.readFileSync(file);
}

const hash = (bytes) => crypto.createHash("sha256").update(bytes).digest("hex").slice(0, 12);

// Only what this script writes goes: the folder may be a host's document root.
fs.mkdirSync(site, { recursive: true });
for (const name of fs.readdirSync(site)) {
  if (/^(index\.(html|js|wasm|data)|sw\.js|manifest\.webmanifest|lapidary\.[0-9a-f]+\.(js|wasm|data))(\.br|\.gz)?$/.test(name) ||
      name === "icons" || name === "screenshots") {
    fs.rmSync(path.join(site, name), { recursive: true, force: true });
  }
}

// The game's files, as the page loads them (and counts them on its progress bar).
const game = {};
for (const kind of ["js", "wasm", "data"]) {
  const bytes = read(path.join(built, `index.${kind}`));
  const url = `lapidary.${hash(bytes)}.${kind}`;
  fs.writeFileSync(path.join(site, url), bytes);
  game[kind] = { url, bytes: bytes.length };
}

const iconNames = ["icon-192.png", "icon-512.png", "maskable-192.png", "maskable-512.png",
  "apple-touch-icon.png", "favicon-32.png"];
fs.mkdirSync(path.join(site, "icons"));
for (const name of iconNames) {
  fs.writeFileSync(path.join(site, "icons", name), read(path.join(icons, name)));
}

// The game's screenshots (packaging/screenshots/, made by scripts/screenshots.sh), at the
// addresses the AppStream metadata gives them on the project's site: /screenshots/NAME.png.
// Not part of the offline copy: only software centres ask for them.
const screenshots = path.join(here, "..", "packaging", "screenshots");
fs.mkdirSync(path.join(site, "screenshots"));
for (const name of fs.readdirSync(screenshots).filter((file) => file.endsWith(".png"))) {
  fs.writeFileSync(path.join(site, "screenshots", name), read(path.join(screenshots, name)));
}

const manifest = read(path.join(here, "manifest.webmanifest"));
fs.writeFileSync(path.join(site, "manifest.webmanifest"), manifest);

// One version for the whole site: any changed file makes a new service worker and cache.
const template = read(path.join(here, "index.html")).toString();
const worker = read(path.join(here, "sw.js")).toString();
const version = hash(Buffer.concat([Buffer.from(JSON.stringify(game)), Buffer.from(template),
  Buffer.from(worker), manifest, ...iconNames.map((name) => read(path.join(icons, name)))]));

const siteInfo = { version, files: game };
const page = template.replace("/*{{SITE}}*/null", () => JSON.stringify(siteInfo));
if (page === template) {
  fail("web/index.html has no /*{{SITE}}*/null to fill");
}
fs.writeFileSync(path.join(site, "index.html"), page);

const cached = ["./", "manifest.webmanifest", ...Object.values(game).map((file) => file.url),
  ...iconNames.map((name) => `icons/${name}`)];
const filledWorker = worker.replace("/*{{VERSION}}*/\"\"", () => JSON.stringify(version))
  .replace("/*{{FILES}}*/[]", () => JSON.stringify(cached));
if (filledWorker.includes("/*{{")) {
  fail("web/sw.js has a placeholder left unfilled");
}
fs.writeFileSync(path.join(site, "sw.js"), filledWorker);

// PNGs are compressed already; everything else gets its two copies.
for (const name of fs.readdirSync(site)) {
  const file = path.join(site, name);
  if (!fs.statSync(file).isFile() || /\.(png|br|gz)$/.test(name)) {
    continue;
  }
  const bytes = fs.readFileSync(file);
  fs.writeFileSync(file + ".br", zlib.brotliCompressSync(bytes, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    },
  }));
  fs.writeFileSync(file + ".gz", zlib.gzipSync(bytes, { level: 9 }));
}
console.log(`build_site: ${site} at version ${version}`);
