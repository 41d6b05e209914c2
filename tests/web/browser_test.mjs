// The web build in a real browser: Debian's chromium, headless, drawing WebGL2 on SwiftShader,
// driven over its DevTools protocol by puppeteer-core. The page is served from 127.0.0.1 and
// played as a phone would play it: with touch, at two device pixels to the CSS pixel.
//
//   node --test tests/web/browser_test.mjs     (scripts/web.sh --test runs it)
//
// The site is $LAPIDARY_WEB_SITE (default build/web). puppeteer-core is installed from this
// folder's package.json and lock into build/web-build/browser-test/ the first time; the
// screenshot of the workshop is left there as workshop.png. CHROMIUM names another browser.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import {
  countColours, launch, loadPuppeteer, missingBrowser, serve, siteDir, workDir,
} from "./browser_support.mjs";

const viewport = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
// A notch at the top and a home bar at the bottom, as on a recent phone.
const insets = { top: 44, bottom: 34 };
const startTimeoutMs = 30000;
// Said as a skip, so a machine without the browser still runs the other web tests.
const skip = missingBrowser;

let browser;
let closeBrowser;
let server;
let page;
let origin;
const problems = [];

async function waitForFrames(count) {
  try {
    await page.waitForFunction(
      (n) => (window.lapidary && window.lapidary.error) ||
        (window.lapidary && typeof window.lapidary.frames === "function" &&
          window.lapidary.frames() >= n),
      { timeout: startTimeoutMs, polling: 100 }, count);
  } catch (error) {
    const status = await page.evaluate(() => document.getElementById("status").textContent);
    throw new Error(`no frame ${count} in ${startTimeoutMs} ms; the page says "${status}"; ` +
      `${problems.join("; ") || "no console error"}`);
  }
  const error = await page.evaluate(() => window.lapidary.error);
  assert.equal(error, null, "the page shows an error");
}

before(async () => {
  if (skip) {
    return;
  }
  assert.ok(fs.existsSync(path.join(siteDir, "index.html")), `no web build in ${siteDir}`);
  const puppeteer = loadPuppeteer();
  server = await serve(siteDir);
  origin = `http://127.0.0.1:${server.address().port}`;
  ({ browser, close: closeBrowser } = await launch(puppeteer));
  page = await browser.newPage();
  // WebGL reports a bad call as a console warning, not an error: both count.
  page.on("console", (message) => {
    if (message.type() === "error" || message.type() === "warn" ||
        message.type() === "warning") {
      problems.push(`console: ${message.text()}`);
    }
  });
  page.on("pageerror", (error) => problems.push(`page: ${error.message}`));
  page.on("requestfailed", (request) => problems.push(`request: ${request.url()}`));
  await page.setViewport(viewport);
  // A portal's wrapper, hearing every event from the first; and the vibration motor, as a
  // record of what the page asked of it.
  await page.evaluateOnNewDocument(() => {
    window.lapidaryHeard = [];
    window.lapidaryOptions = { onEvent: (type, detail) => window.lapidaryHeard.push([type, detail]) };
    window.lapidaryVibrations = [];
    navigator.vibrate = (pattern) => {
      window.lapidaryVibrations.push(pattern);
      return true;
    };
  });
  const session = await page.createCDPSession();
  await session.send("Emulation.setSafeAreaInsetsOverride", { insets });
});

after(async () => {
  await closeBrowser?.();
  server?.close();
});

test("the page loads and draws the workshop with no console error or warning", { skip }, async (t) => {
  await page.goto(origin + "/", { waitUntil: "load" });
  await waitForFrames(30);
  const firstFrameMs = await page.evaluate(() => window.lapidary.firstFrameMs);
  t.diagnostic(`first frame ${firstFrameMs.toFixed(0)} ms after the page began to load`);
  const canvas = await page.evaluate(() => {
    const element = document.getElementById("canvas");
    const rect = element.getBoundingClientRect();
    return { width: element.width, height: element.height, css: [rect.width, rect.height],
      loading: getComputedStyle(document.getElementById("loading")).display };
  });
  // One drawing-buffer pixel per device pixel, on a portrait canvas filling the screen.
  assert.deepEqual(canvas.css, [viewport.width, viewport.height]);
  assert.equal(canvas.width, viewport.width * viewport.deviceScaleFactor);
  assert.equal(canvas.height, viewport.height * viewport.deviceScaleFactor);
  assert.equal(canvas.loading, "none", "the loading screen is gone");
  // The game lays its screen out in CSS pixels, clear of the notch and the home bar.
  assert.deepEqual(await page.evaluate(() => window.lapidary.screen()), {
    size: [viewport.width, viewport.height],
    safeMin: [0, insets.top],
    safeMax: [viewport.width, viewport.height - insets.bottom],
    pixelScale: viewport.deviceScaleFactor,
  });

  // The page told its wrapper how the load went, when play began, and the game's analytics.
  const heard = await page.evaluate(() => window.lapidaryHeard);
  const types = heard.map(([type]) => type);
  const progress = heard.filter(([type]) => type === "progress").map(([, detail]) => detail);
  assert.ok(progress.length > 1 && progress.at(-1).loaded === progress.at(-1).total, "progress");
  assert.ok(types.indexOf("firstframe") > types.lastIndexOf("progress"));
  assert.equal(types[types.indexOf("firstframe") + 1], "gameplaystart");
  const analytics = heard.filter(([type]) => type === "analytics").map(([, detail]) => detail);
  assert.ok(analytics.length > 0 && analytics.every((event) => typeof event === "object"),
    JSON.stringify(analytics));

  const shot = path.join(workDir, "workshop.png");
  await page.screenshot({ path: shot });
  const colours = countColours(fs.readFileSync(shot));
  assert.ok(colours > 200, `the screenshot shows only ${colours} colours`);

  // A wide screen taller than a phone held sideways (a tablet, a desktop window) shows a
  // phone-shaped column as tall as the window, at the new size.
  await page.setViewport({ ...viewport, width: 1000, height: 720 });
  await waitForFrames((await page.evaluate(() => window.lapidary.frames())) + 5);
  const column = await page.evaluate(() => [document.getElementById("canvas").width,
    document.getElementById("canvas").height, window.lapidary.screen().size]);
  assert.deepEqual(column, [810, 1440, [405, 720]]);
  await page.setViewport(viewport);
  await waitForFrames((await page.evaluate(() => window.lapidary.frames())) + 5);
  assert.deepEqual(problems, []);
});

// The record's money: what the balance shows.
function balance(record) {
  const money = JSON.parse(record).resources.find((resource) => resource.Type === 0);
  return money ? money.Amount : 0;
}

// What a phone does to a page short of memory: the GPU context goes, and comes back empty.
test("the game draws again after the browser takes its GPU context back", { skip }, async () => {
  await page.evaluate(() => {
    // Asked for before the loss: a lost context hands out no extensions.
    window.lapidaryLoser = document.getElementById("canvas").getContext("webgl2")
      .getExtension("WEBGL_lose_context");
    window.lapidaryLoser.loseContext();
  });
  await new Promise((resolve) => setTimeout(resolve, 300));
  await page.evaluate(() => window.lapidaryLoser.restoreContext());
  await waitForFrames((await page.evaluate(() => window.lapidary.frames())) + 10);
  const colours = countColours(await page.screenshot());
  assert.ok(colours > 200, `after the loss the page shows only ${colours} colours`);
  // The browser says the context was lost, as it should; nothing else may complain.
  const others = problems.filter((problem) => !problem.includes("CONTEXT_LOST_WEBGL"));
  problems.length = 0;
  assert.deepEqual(others, []);
});

// From the start, the first pile of money lies down and to the left of the player: a thumb
// pushed that way walks the player over it, and the money counts. The touch starts the sound,
// and the pick-ups buzz the phone.
test("a touch drag walks the player over the money and the balance counts it", { skip }, async () => {
  const start = await page.evaluate(() => window.lapidary.playerPosition());
  assert.ok(start, "the hook finds the player");
  // Browsers allow sound only after a gesture: until the first touch there is no context.
  assert.equal(await page.evaluate(() => Module.lapidaryAudio.context), null);
  assert.equal(balance(await page.evaluate(() => window.lapidary.record("saveKey"))), 0);
  const x = viewport.width / 2;
  const y = viewport.height * 0.7;
  await page.touchscreen.touchStart(x, y);
  for (let step = 1; step <= 6; ++step) {
    await page.touchscreen.touchMove(x - step * 6, y + step * 8);
  }
  const held = await page.evaluate(() => window.lapidary.frames());
  await waitForFrames(held + 90);
  await page.touchscreen.touchEnd();
  const end = await page.evaluate(() => window.lapidary.playerPosition());
  const moved = Math.hypot(end.x - start.x, end.z - start.z);
  assert.ok(moved > 1, `the player moved ${moved.toFixed(3)} from ${JSON.stringify(start)}`);
  await waitForFrames(held + 150);  // the pile counts up onto the balance
  assert.ok(balance(await page.evaluate(() => window.lapidary.record("saveKey"))) > 0);
  await page.waitForFunction(() => Module.lapidaryAudio.context.state === "running",
    { timeout: 5000 });
  const buzzes = await page.evaluate(() => window.lapidaryVibrations);
  assert.ok(buzzes.length > 0 && buzzes.every((ms) => ms > 0 && ms <= 30), `${buzzes}`);
  assert.deepEqual(problems, []);
});

// The desktop's other ways to steer reach the page too; each moves the player on its own.
test("a mouse drag and the arrow keys move the player as well", { skip }, async () => {
  const steer = {
    mouse: async () => {
      await page.mouse.move(viewport.width / 2, viewport.height / 2);
      await page.mouse.down();
      await page.mouse.move(viewport.width / 2 + 40, viewport.height / 2, { steps: 4 });
      return () => page.mouse.up();
    },
    keys: async () => {
      await page.keyboard.down("ArrowUp");
      return () => page.keyboard.up("ArrowUp");
    },
  };
  for (const [name, start] of Object.entries(steer)) {
    const from = await page.evaluate(() => window.lapidary.playerPosition());
    const stop = await start();
    await waitForFrames((await page.evaluate(() => window.lapidary.frames())) + 30);
    await stop();
    const to = await page.evaluate(() => window.lapidary.playerPosition());
    const moved = Math.hypot(to.x - from.x, to.z - from.z);
    assert.ok(moved > 0.5, `${name}: the player moved ${moved.toFixed(3)}`);
  }
  assert.deepEqual(problems, []);
});

// Browsers stop animation frames in a background tab. The game's first frame back is one
// ordinary frame long: neither the second away nor the longest step a hitch may take.
test("a hidden tab stops the game clock, which resumes without a jump", { skip }, async () => {
  await page.evaluate(() => {
    const watch = window.lapidaryWatch = { last: window.lapidary.gameTime(), away: 0 };
    const sample = () => {
      const now = window.lapidary.gameTime();
      if (watch.away && watch.firstStepBack === undefined && now > watch.last) {
        watch.firstStepBack = now - watch.last;
      }
      watch.last = now;
      requestAnimationFrame(sample);
    };
    requestAnimationFrame(sample);
    document.addEventListener("visibilitychange", () => {
      if (document.visibilityState === "hidden") {
        watch.hiddenClock = window.lapidary.gameTime();
        watch.hiddenAt = performance.now();
      } else {
        watch.away = performance.now() - watch.hiddenAt;
      }
    });
  });
  const other = await browser.newPage();
  await other.bringToFront();
  assert.equal(await page.evaluate(() => document.visibilityState), "hidden");
  await new Promise((resolve) => setTimeout(resolve, 1000));
  await page.bringToFront();
  await other.close();
  const back = await page.evaluate(() => window.lapidary.frames());
  await waitForFrames(back + 10);
  const watch = await page.evaluate(() => window.lapidaryWatch);
  assert.ok(watch.away > 900, `the tab was away ${watch.away} ms`);
  assert.ok(Math.abs(watch.firstStepBack - 1 / 60) < 1e-3,
    `the first frame back stepped the clock ${watch.firstStepBack} s`);
  assert.deepEqual(problems, []);
});

test("the saved record is still there after a reload", { skip }, async () => {
  const saved = await page.evaluate(() => window.lapidary.record("saveKey"));
  await page.reload({ waitUntil: "load" });
  await waitForFrames(5);
  const reloaded = await page.evaluate(() => window.lapidary.record("saveKey"));
  assert.ok(balance(reloaded) > 0, "the money is kept");
  assert.equal(reloaded, saved);
  assert.deepEqual(problems, []);
});

// A page that cannot start says so on its error line, in place of the loading line.
test("a page that cannot start shows why", { skip }, async () => {
  const cases = [
    { name: "a bad argument", query: "?arg=--no-such-flag", says: /no-such-flag/ },
    { name: "no module", query: "", block: /\.wasm$/, says: /could not download lapidary\.[0-9a-f]+\.wasm/ },
    // A fault in a later step of the start: the chain stops there and says why.
    { name: "a missing scene", query: "?arg=--scene&arg=/assets/scenes/none.json", says: /none\.json/ },
  ];
  for (const { name, query, block, says } of cases) {
    // A context of its own: the service worker of the other tests would serve the files.
    const context = await browser.createBrowserContext();
    const broken = await context.newPage();
    if (block) {
      await broken.setRequestInterception(true);
      broken.on("request", (request) =>
        block.test(request.url()) ? request.abort() : request.continue());
    }
    await broken.goto(origin + "/" + query, { waitUntil: "load" });
    const shown = await broken.waitForFunction(
      () => document.getElementById("status").className === "error", { timeout: 15000 })
      .then(() => true, () => false);
    const text = await broken.evaluate(() => document.getElementById("status").textContent);
    assert.ok(shown, `${name}: no error line; the page says "${text}"`);
    assert.match(text, says, `${name}: the page says "${text}"`);
    await context.close();
  }

  // Before the first frame too, others' faults are not the game's: a portal's script that
  // throws and an image that fails leave the loading screen to its work.
  const context = await browser.createBrowserContext();
  try {
    const busy = await context.newPage();
    await busy.evaluateOnNewDocument(() => {
      document.addEventListener("DOMContentLoaded", () => {
        const image = document.createElement("img");
        image.src = "/no-such-ad.png";
        document.body.appendChild(image);
        setTimeout(() => {
          throw new Error("a portal script failed early");
        });
      });
    });
    await busy.goto(origin + "/?no-worker", { waitUntil: "load" });
    await busy.waitForFunction(() => window.lapidary.error ||
      (window.lapidary.frames && window.lapidary.frames() > 5), { timeout: startTimeoutMs });
    assert.equal(await busy.evaluate(() => window.lapidary.error), null);
  } finally {
    await context.close();
  }
});

const frameCount = () => page.evaluate(() => window.lapidary.frames());
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// An ad break on a portal: the page pauses and mutes the game, and play resumes where it was.
test("setPaused stops the game clock and the sound, and play resumes without a jump", { skip }, async () => {
  await page.keyboard.press("Shift");  // a gesture, which lets the page make sound
  await page.waitForFunction(() => Module.lapidaryAudio.context &&
    Module.lapidaryAudio.context.state === "running", { timeout: 5000 });
  await page.evaluate(() => {
    const watch = window.lapidaryPause = { events: [], last: window.lapidary.gameTime() };
    for (const type of ["gameplaystart", "gameplaystop"]) {
      window.lapidary.on(type, () => watch.events.push(type));
    }
    const sample = () => {
      const now = window.lapidary.gameTime();
      if (watch.resumed && watch.firstStepBack === undefined && now > watch.last) {
        watch.firstStepBack = now - watch.last;
      }
      watch.last = now;
      requestAnimationFrame(sample);
    };
    requestAnimationFrame(sample);
    window.lapidary.setPaused(true);
    watch.pausedClock = window.lapidary.gameTime();
  });
  await sleep(600);
  // Read, then resumed in one go: the page stays paused for nothing else's sake.
  const paused = await page.evaluate(() => {
    const seen = { clock: window.lapidary.gameTime(), watch: { ...window.lapidaryPause },
      sound: Module.lapidaryAudio.context.state, playing: window.lapidary.playing() };
    window.lapidaryPause.resumed = true;
    window.lapidary.setPaused(false);
    return seen;
  });
  // A frame already under way when the pause came may still count.
  assert.ok(paused.clock - paused.watch.pausedClock <= 1 / 60 + 1e-6,
    `the clock ran on ${paused.clock - paused.watch.pausedClock} s while paused`);
  assert.equal(paused.sound, "suspended");
  assert.equal(paused.playing, false);
  await waitForFrames((await frameCount()) + 10);
  const resumed = await page.evaluate(() => ({ watch: window.lapidaryPause,
    sound: Module.lapidaryAudio.context.state }));
  assert.ok(Math.abs(resumed.watch.firstStepBack - 1 / 60) < 1e-3,
    `the first frame back stepped the clock ${resumed.watch.firstStepBack} s`);
  assert.equal(resumed.sound, "running");
  assert.deepEqual(resumed.watch.events, ["gameplaystop", "gameplaystart"]);

  // Muted, the game keeps playing in silence: the master gain is down and no voice starts.
  await page.evaluate(() => window.lapidary.setMuted(true));
  assert.equal(await page.evaluate(() => Module.lapidaryAudio.master.gain.value), 0);
  await page.evaluate(() => window.lapidary.setMuted(false));
  assert.equal(await page.evaluate(() => Module.lapidaryAudio.master.gain.value), 1);
  assert.deepEqual(problems, []);
});

// A portal's page runs its own scripts beside the game: their faults are theirs.
test("a foreign error or a broken image after the first frame leaves the game playing", { skip }, async () => {
  await page.evaluate(() => {
    setTimeout(() => {
      throw new Error("a portal script failed");
    });
    const image = document.createElement("img");
    image.src = "/no-such-banner.png";
    document.body.appendChild(image);
  });
  const before = await frameCount();
  await waitForFrames(before + 20);
  const seen = await page.evaluate(() => ({ error: window.lapidary.error,
    loading: getComputedStyle(document.getElementById("loading")).display }));
  assert.deepEqual(seen, { error: null, loading: "none" });
  const isForeign = (p) => /portal script|no-such-banner|404|Script error/.test(p);
  for (let tries = 0; tries < 20 && problems.filter(isForeign).length < 3; ++tries) {
    await sleep(100);
  }
  const foreign = problems.filter(isForeign);
  assert.ok(foreign.length >= 3, `the faults reach the console: ${foreign}`);
  assert.deepEqual(problems.filter((p) => !foreign.includes(p)), []);
  problems.length = 0;
});

// The pixel budget: a ratio-3 phone would fill 1170x2532 pixels a frame.
test("at device pixel ratio 3 the drawing buffer stays within the budget", { skip }, async (t) => {
  const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  await page.setViewport(phone);
  await waitForFrames((await frameCount()) + 5);
  const drawn = await page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    return { width: canvas.width, height: canvas.height, scale: window.lapidary.screen().pixelScale };
  });
  const pixels = drawn.width * drawn.height;
  t.diagnostic(`390x844 at ratio 3: ${drawn.width}x${drawn.height} = ${pixels} pixels ` +
    `(${1170 * 2532} unbudgeted), ${drawn.scale.toFixed(3)} per CSS pixel`);
  assert.ok(pixels <= 2.0e6 && pixels > 1.9e6, `${pixels} pixels`);
  const size = (await page.evaluate(() => window.lapidary.screen())).size;
  assert.ok(Math.abs(size[0] - 390) < 1 && Math.abs(size[1] - 844) < 1, `${size}`);
  await page.setViewport(viewport);
  await waitForFrames((await frameCount()) + 5);
  assert.deepEqual(problems, []);
});

// The portrait game as a 200-pixel strip is no way to play: the page asks for portrait.
test("a phone held sideways is asked to turn, and the game waits for it", { skip }, async () => {
  await page.setViewport({ ...viewport, width: 844, height: 390 });
  await page.waitForFunction(() => !document.getElementById("turn").hidden, { timeout: 5000 });
  const clock = await page.evaluate(() => window.lapidary.gameTime());
  await sleep(400);
  const sideways = await page.evaluate(() => ({ clock: window.lapidary.gameTime(),
    playing: window.lapidary.playing(),
    overlay: document.getElementById("turn").getBoundingClientRect().width }));
  assert.ok(sideways.clock - clock <= 1 / 60 + 1e-6, "the clock stands");
  assert.equal(sideways.playing, false);
  assert.equal(sideways.overlay, 844, "the overlay covers the screen");
  assert.match(await page.evaluate(() => document.getElementById("turn").textContent),
    /Turn your phone upright/);
  await page.setViewport(viewport);
  await page.waitForFunction(() => document.getElementById("turn").hidden, { timeout: 5000 });
  await waitForFrames((await frameCount()) + 10);
  assert.ok(await page.evaluate(() => window.lapidary.gameTime()) > sideways.clock);
  assert.equal(await page.evaluate(() => window.lapidary.playing()), true);
  // A wide desktop window is no phone: it keeps its column (the first test's check).
  assert.deepEqual(problems, []);
});

// After one visit the service worker holds this version's files: the game starts with no
// network, and a new version's worker replaces the old cache whole.
test("after one visit the game is installable and plays offline, keeping the record", { skip }, async () => {
  const cached = await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    const names = await caches.keys();
    const cache = await caches.open(names[0]);
    return { active: !!registration.active, names,
      files: (await cache.keys()).map((request) => new URL(request.url).pathname) };
  });
  assert.ok(cached.active);
  assert.deepEqual(cached.names, [`lapidary-${await page.evaluate(() => window.lapidary.version)}`]);
  assert.ok(cached.files.some((file) => /\.wasm$/.test(file)), cached.files.join(" "));

  const session = await page.createCDPSession();
  const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
  assert.deepEqual(installabilityErrors, []);

  const saved = await page.evaluate(() => window.lapidary.record("saveKey"));
  server.offline = true;
  try {
    await page.reload({ waitUntil: "load" });
    await waitForFrames(10);
    assert.equal(await page.evaluate(() => window.lapidary.record("saveKey")), saved);
  } finally {
    server.offline = false;
  }
  problems.length = 0;  // the page's own network requests failed, as they should offline

  const worker = fs.readFileSync(path.join(siteDir, "sw.js"), "utf8")
    .replace(/const VERSION = "[0-9a-f]+";/, 'const VERSION = "next";');
  server.replace("/sw.js", worker);
  await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
  await page.waitForFunction(async () => {
    const names = await caches.keys();
    return names.length === 1 && names[0] === "lapidary-next";
  }, { timeout: 15000, polling: 200 });
});

// On a slow network the bar moves with the bytes, and a browser without WebGL2 hears so before
// any of them is fetched. Each in a context of its own, with nothing cached.
test("the loading bar follows the bytes on a slow network; no WebGL2 is said at once", { skip }, async (t) => {
  const context = await browser.createBrowserContext();
  try {
    const slow = await context.newPage();
    await slow.setViewport(viewport);
    const session = await slow.createCDPSession();
    await session.send("Network.emulateNetworkConditions",
      { offline: false, latency: 100, downloadThroughput: 400 * 1024, uploadThroughput: 64 * 1024 });
    await slow.evaluateOnNewDocument(() => {
      window.lapidaryBar = [];
      document.addEventListener("DOMContentLoaded", () => {
        const bar = document.getElementById("bar");
        new MutationObserver(() => window.lapidaryBar.push(
          [Number(bar.getAttribute("aria-valuenow")), performance.now()]))
          .observe(bar, { attributes: true, attributeFilter: ["aria-valuenow"] });
      });
    });
    await slow.goto(origin + "/?no-worker", { waitUntil: "load" });
    const title = await slow.evaluate(() => document.querySelector("#loading h1").textContent);
    assert.equal(title, "Lapidary");
    await slow.waitForFunction(() => window.lapidary.frames && window.lapidary.frames() > 0,
      { timeout: 60000, polling: 100 });
    const seen = await slow.evaluate(() => ({
      bar: window.lapidaryBar,
      lastByte: Math.max(...performance.getEntriesByType("resource")
        .filter((entry) => /lapidary\.[0-9a-f]+\./.test(entry.name))
        .map((entry) => entry.responseEnd)),
    }));
    const full = seen.bar.find(([percent]) => percent >= 100);
    t.diagnostic(`${seen.bar.length} bar steps; complete at ${full && full[1].toFixed(0)} ms, ` +
      `the last byte in at ${seen.lastByte.toFixed(0)} ms`);
    assert.ok(seen.bar.length > 5, "the bar moved in steps");
    assert.ok(seen.bar.some(([percent]) => percent > 20 && percent < 80), "the bar passed midway");
    assert.ok(full && full[1] >= seen.lastByte - 50, "the bar was complete before the bytes were in");
    const order = seen.bar.map(([percent]) => percent);
    assert.deepEqual(order, [...order].sort((a, b) => a - b), "the bar never goes back");

    const bare = await context.newPage();
    const fetched = [];
    bare.on("request", (request) => fetched.push(request.url()));
    await bare.evaluateOnNewDocument(() => {
      // No worker can ask either: the page's own check is the one that says no.
      window.OffscreenCanvas = undefined;
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === "webgl2" ? null : getContext.call(this, kind, ...rest);
      };
    });
    const started = Date.now();
    await bare.goto(origin + "/", { waitUntil: "domcontentloaded" });
    await bare.waitForFunction(() => document.getElementById("status").className === "error",
      { timeout: 1000, polling: 50 });
    assert.ok(Date.now() - started < 1000, `the message took ${Date.now() - started} ms`);
    assert.match(await bare.evaluate(() => document.getElementById("status").textContent),
      /needs WebGL 2.*\n.*Try a current/s);
    assert.deepEqual(fetched.filter((url) => /lapidary\.[0-9a-f]+\./.test(url)), []);
  } finally {
    await context.close();
  }
});

// A portal that embeds the game in a sandboxed iframe gives it an opaque origin: no storage, no
// service worker, and every fetch cross-origin. It still plays, with no error line.
test("the game plays in a sandboxed iframe", { skip }, async () => {
  server.replace("/portal.html", "<!doctype html><title>Portal</title>" +
    '<iframe sandbox="allow-scripts" src="/index.html" width="360" height="640"></iframe>');
  const context = await browser.createBrowserContext();
  try {
    const portal = await context.newPage();
    await portal.goto(origin + "/portal.html", { waitUntil: "load" });
    const frame = portal.frames().find((f) => f !== portal.mainFrame());
    await frame.waitForFunction(() => (window.lapidary && window.lapidary.error) ||
      (window.lapidary.frames && window.lapidary.frames() > 10), { timeout: startTimeoutMs, polling: 100 });
    assert.equal(await frame.evaluate(() => window.lapidary.error), null);
  } finally {
    await context.close();
  }
});

// Android's browsers keep their bars over the game unless it asks for the whole screen. The
// player turns it off in the game's settings: the page leaves full screen and keeps the choice.
test("the first tap on Android asks for full screen, unless the player turned it off", { skip }, async () => {
  const context = await browser.createBrowserContext();
  try {
    for (const wanted of [true, false]) {
      const phone = await context.newPage();
      await phone.setUserAgent("Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 " +
        "(KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36");
      await phone.setViewport(viewport);
      await phone.goto(origin + "/?no-worker", { waitUntil: "load" });
      await phone.waitForFunction(() => window.lapidary.frames && window.lapidary.frames() > 0,
        { timeout: startTimeoutMs, polling: 100 });
      await phone.evaluate((on) => window.lapidary.setFullScreenWanted(on), wanted);
      await phone.reload({ waitUntil: "load" });
      await phone.waitForFunction(() => window.lapidary.frames && window.lapidary.frames() > 0,
        { timeout: startTimeoutMs, polling: 100 });
      await phone.touchscreen.tap(180, 400);
      await sleep(300);
      assert.equal(await phone.evaluate(() => !!document.fullscreenElement), wanted,
        `full screen wanted: ${wanted}`);
      if (wanted) {
        const tapOn = async (part) => {
          const rect = await phone.evaluate((p) => window.lapidary.uiRect(p), part);
          assert.ok(rect && rect.shown, `${part} shows`);
          await phone.touchscreen.tap((rect.min[0] + rect.max[0]) / 2, (rect.min[1] + rect.max[1]) / 2);
        };
        await tapOn("SettingsScreen/Content/Gear");
        await sleep(800);  // the panel's pop-in
        await tapOn("Panel/FullScreenRow/FullScreen");
        await phone.waitForFunction(() => !document.fullscreenElement, { timeout: 5000, polling: 50 });
        assert.equal(await phone.evaluate(() => localStorage.getItem("lapidary.fullScreen")), "off");
        assert.equal(await phone.evaluate(() => window.lapidary.fullScreenWanted()), false);
      }
      await phone.close();
    }
  } finally {
    await context.close();
  }
});
