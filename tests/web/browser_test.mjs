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
  // The vibration motor, as a record of what the page asked of it.
  await page.evaluateOnNewDocument(() => {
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
      status: getComputedStyle(document.getElementById("status")).display };
  });
  // One drawing-buffer pixel per device pixel, on a portrait canvas filling the screen.
  assert.deepEqual(canvas.css, [viewport.width, viewport.height]);
  assert.equal(canvas.width, viewport.width * viewport.deviceScaleFactor);
  assert.equal(canvas.height, viewport.height * viewport.deviceScaleFactor);
  assert.equal(canvas.status, "none", "the loading line is gone");
  // The game lays its screen out in CSS pixels, clear of the notch and the home bar.
  assert.deepEqual(await page.evaluate(() => window.lapidary.screen()), {
    size: [viewport.width, viewport.height],
    safeMin: [0, insets.top],
    safeMax: [viewport.width, viewport.height - insets.bottom],
    pixelScale: viewport.deviceScaleFactor,
  });

  const shot = path.join(workDir, "workshop.png");
  await page.screenshot({ path: shot });
  const colours = countColours(fs.readFileSync(shot));
  assert.ok(colours > 200, `the screenshot shows only ${colours} colours`);

  // A wide window shows a phone-shaped column as tall as the window, at the new size.
  await page.setViewport({ ...viewport, width: 800, height: 480 });
  await waitForFrames((await page.evaluate(() => window.lapidary.frames())) + 5);
  const column = await page.evaluate(() => [document.getElementById("canvas").width,
    document.getElementById("canvas").height, window.lapidary.screen().size]);
  assert.deepEqual(column, [540, 960, [270, 480]]);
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
    { name: "no module", query: "", block: /index\.wasm$/, says: /stopped|could not start/ },
  ];
  for (const { name, query, block, says } of cases) {
    const broken = await browser.newPage();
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
    await broken.close();
  }
});
