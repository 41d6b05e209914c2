// What the browser test and the by-hand figures share: the site served from 127.0.0.1,
// puppeteer-core installed beside it, Debian's chromium drawing WebGL2 on SwiftShader, and
// enough PNG to read a screenshot back.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { createRequire } from "node:module";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";
import { after, before } from "node:test";

export const here = path.dirname(fileURLToPath(import.meta.url));
// A script's first argument names the site unless it is an option (page_figures.mjs --size).
const siteArgument = process.argv[2] && !process.argv[2].startsWith("--") ? process.argv[2] : "";
export const siteDir = path.resolve(process.env.LAPIDARY_WEB_SITE || siteArgument ||
  path.join(here, "..", "..", "build", "web"));
// Beside the site, never in it: build/web/ is what gets copied to a web host.
export const workDir = path.resolve(process.env.LAPIDARY_WEB_TEST_DIR ||
  path.join(here, "..", "..", "build", "web-build", "browser-test"));
export const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
// Why the browser cannot be run here, or false.
export const missingBrowser = fs.existsSync(chromium) ? false
  : `${chromium} is not installed (scripts/install-deps.sh --tests installs it)`;

export function loadPuppeteer() {
  fs.mkdirSync(workDir, { recursive: true });
  const installed = path.join(workDir, "node_modules", "puppeteer-core", "package.json");
  const lock = fs.readFileSync(path.join(here, "package-lock.json"), "utf8");
  const copiedLock = path.join(workDir, "package-lock.json");
  if (!fs.existsSync(installed) || !fs.existsSync(copiedLock) ||
      fs.readFileSync(copiedLock, "utf8") !== lock) {
    fs.copyFileSync(path.join(here, "package.json"), path.join(workDir, "package.json"));
    fs.writeFileSync(copiedLock, lock);
    const npm = spawnSync("npm", ["ci", "--ignore-scripts", "--no-audit", "--no-fund"],
      { cwd: workDir, stdio: ["ignore", "inherit", "inherit"] });
    if (npm.status !== 0) {
      throw new Error(`npm ci in ${workDir} failed`);
    }
  }
  return createRequire(path.join(workDir, "package.json"))("puppeteer-core");
}

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
};

// Served as docs/web.md asks of a host: the .br or .gz copy where the browser takes it, with
// Content-Encoding; the hashed files cached for good, the rest revalidated. Only the build's own
// files, never a path that climbs out of it. `server.offline = true` drops every request, as a
// phone with no network would see it; `server.replace(path, text)` serves other text at a path
// (a new version of a file).
export function serve(root, port = 0) {
  const replaced = new Map();
  const server = http.createServer((request, response) => {
    if (server.offline) {
      request.socket.destroy();
      return;
    }
    const url = new URL(request.url, "http://127.0.0.1");
    const name = url.pathname === "/" ? "/index.html" : decodeURIComponent(url.pathname);
    const file = path.join(root, path.normalize(name));
    const type = types[path.extname(file)] || "application/octet-stream";
    if (replaced.has(name)) {
      response.writeHead(200, { "Content-Type": type, "Cache-Control": "no-cache",
        "Access-Control-Allow-Origin": "*" });
      response.end(replaced.get(name));
      return;
    }
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) ||
        !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    const accepted = String(request.headers["accept-encoding"] || "");
    const encoding = [["br", ".br"], ["gzip", ".gz"]].find(([token, suffix]) =>
      accepted.includes(token) && fs.existsSync(file + suffix));
    const headers = {
      "Content-Type": type,
      "Cache-Control": /\/lapidary\.[0-9a-f]+\./.test(name) ? "public, max-age=31536000, immutable"
        : "no-cache",
      "Vary": "Accept-Encoding",
      // A page in a sandboxed iframe has an opaque origin: its own fetches are cross-origin.
      "Access-Control-Allow-Origin": "*",
    };
    if (encoding) {
      headers["Content-Encoding"] = encoding[0];
    }
    const sent = encoding ? file + encoding[1] : file;
    headers["Content-Length"] = fs.statSync(sent).size;
    response.writeHead(200, headers);
    if (request.method === "HEAD") {
      response.end();
      return;
    }
    fs.createReadStream(sent).pipe(response);
  });
  server.replace = (at, text) => replaced.set(at, text);
  return new Promise((resolve) => {
    server.listen(port, "127.0.0.1", () => resolve(server));
  });
}

// Enough of PNG to count what a screenshot shows: 8-bit RGB or RGBA, not interlaced.
export function decodePng(buffer) {
  let offset = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString("ascii", offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert.equal(body[8], 8, "8-bit screenshot");
      channels = { 2: 3, 6: 4 }[body[9]];
      assert.ok(channels, "RGB or RGBA screenshot");
    } else if (type === "IDAT") {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 3);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? line[x - channels] : 0;
      const b = previous[x];
      const c = x >= channels ? previous[x - channels] : 0;
      const p = a + b - c;
      const paeth = Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c)
        ? a : Math.abs(p - b) <= Math.abs(p - c) ? b : c;
      line[x] = (line[x] + [0, a, b, (a + b) >> 1, paeth][filter]) & 255;
    }
    for (let x = 0; x < width; ++x) {
      line.copy(pixels, (y * width + x) * 3, x * channels, x * channels + 3);
    }
    previous = line;
  }
  return { width, height, pixels };
}

// Headless, as the issue found works: ANGLE on SwiftShader (--use-gl=swiftshader draws nothing).
// The profile folder is the browser's own and goes with close().
export async function launch(puppeteer) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "lapidary-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
      "--no-sandbox", "--no-first-run", "--autoplay-policy=user-gesture-required"],
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A blank or single-colour page has a handful of colours; the lit, shaded workshop has many.
export function countColours(png) {
  const { width, height, pixels } = decodePng(png);
  const colours = new Set();
  for (let i = 0; i < width * height * 3; i += 3 * 7) {
    colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
  }
  return colours.size;
}

// For a test file that needs only the built site and a browser: serves the site and starts the
// browser before its tests, and ends both after them. The returned object's `browser` and
// `origin` are set once the tests run; nothing starts where there is no browser.
export function siteInBrowser() {
  const site = { browser: null, origin: "" };
  let close;
  let server;
  before(async () => {
    if (missingBrowser) {
      return;
    }
    assert.ok(fs.existsSync(path.join(siteDir, "index.html")), `no web build in ${siteDir}`);
    server = await serve(siteDir);
    site.origin = `http://127.0.0.1:${server.address().port}`;
    ({ browser: site.browser, close } = await launch(loadPuppeteer()));
  });
  after(async () => {
    await close?.();
    server?.close();
  });
  return site;
}
