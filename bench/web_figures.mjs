// What the page costs a phone, in headless chromium with its processor slowed four times
// (CDP's CPU throttling), at the start and with everything bought. Run by hand beside a build of
// the other version (the machine's load moves wall times):
//
//   node bench/web_figures.mjs [site folder, default build/web] [--throttle 4] [--frames 300]
//
// For each state it prints the time from the start of the page's load to its first frame, the
// page's own work per frame (the game's frame, measured by the game), and the renderer's counts
// of the last frame (lapidary.stats()).
import fs from "node:fs";
import path from "node:path";
import { launch, loadPuppeteer, missingBrowser, serve, siteDir } from "../tests/web/browser_support.mjs";

const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : fallback;
};
const throttle = Number(option("--throttle", "4"));
const frames = Number(option("--frames", "300"));
const here = path.dirname(new URL(import.meta.url).pathname);
const everything = fs.readFileSync(
  path.join(here, "..", "tests", "unlocking", "data", "everything_bought_record.json"), "utf8");

if (missingBrowser) {
  console.error(missingBrowser);
  process.exit(1);
}
const puppeteer = loadPuppeteer();
const server = await serve(siteDir);
const { browser, close } = await launch(puppeteer);
const address = `http://127.0.0.1:${server.address().port}/`;

// One load of the page on a fresh storage holding `record` under `key` (none when null).
async function measure(key, record) {
  const setup = await browser.newPage();
  await setup.goto(address, { waitUntil: "domcontentloaded" });
  await setup.evaluate((name, text) => {
    localStorage.clear();
    if (name) {
      localStorage.setItem(name, text);
    }
  }, key, record);
  await setup.close();
  const page = await browser.newPage();
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1, isMobile: true,
                           hasTouch: true });
  const session = await page.target().createCDPSession();
  await session.send("Emulation.setCPUThrottlingRate", { rate: throttle });
  await page.goto(address);
  await page.waitForFunction((n) => window.lapidary?.frames?.() >= n,
    { timeout: 600000, polling: 500 }, frames);
  const figures = await page.evaluate(() => ({
    firstFrameMs: window.lapidary.firstFrameMs,
    work: window.lapidary.frameStats(),
    stats: window.lapidary.stats ? window.lapidary.stats() : null,
    keys: Object.keys(localStorage),
  }));
  await page.close();
  return figures;
}

const report = (what, figures) => console.log(
  `${what}, CPU ${throttle}x: first frame ${figures.firstFrameMs.toFixed(0)} ms; page's work per ` +
  `frame median ${figures.work.median.toFixed(2)} ms, p99 ${figures.work.p99.toFixed(2)} ms ` +
  `(${figures.work.count} frames); last frame ${JSON.stringify(figures.stats)}`);

try {
  const fresh = await measure(null, null);
  report("start", fresh);
  // The record's key is known once the game has written one.
  const recordKey = fresh.keys.find((key) => key.endsWith("saveKey.json"));
  if (!recordKey) {
    throw new Error("the game kept no record in the page's storage: " + fresh.keys.join(", "));
  }
  report("everything bought", await measure(recordKey, everything));
} finally {
  await close();
  server.close();
}
