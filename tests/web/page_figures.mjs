// Figures of the page in headless chromium, run by hand (the machine's load moves them, so
// compare runs made side by side):
//
//   node tests/web/page_figures.mjs [--size 540x960] [--ratio 1] [--frames 600]
//
// For each of two loads of the page it prints the time from the start of the page's load to
// its first frame, the interval between the browser's animation frames (what a player sees),
// the page's own work per frame, and, with ?arg=--profile, each frame's cost including the
// GPU's (a pixel read back after drawing). The desktop's figure to set beside it:
//   SDL_VIDEODRIVER=offscreen build/release/lapidary --profile --frames 600 --size 540x960
import { launch, loadPuppeteer, missingBrowser, serve, siteDir } from "./browser_support.mjs";

const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : fallback;
};
const [width, height] = option("--size", "540x960").split("x").map(Number);
const frames = Number(option("--frames", "600"));
const ratio = Number(option("--ratio", "1"));

if (missingBrowser) {
  console.error(missingBrowser);
  process.exit(1);
}
const puppeteer = loadPuppeteer();
const server = await serve(siteDir);
const { browser, close } = await launch(puppeteer);
const median = (values, share = 0.5) =>
  [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * share))];
try {
  for (const query of ["", "?arg=--profile"]) {
    const page = await browser.newPage();
    await page.setViewport({ width, height, deviceScaleFactor: ratio, isMobile: true, hasTouch: true });
    await page.goto(`http://127.0.0.1:${server.address().port}/${query}${query ? "&" : "?"}no-worker`);
    await page.waitForFunction((n) => window.lapidary?.frames?.() >= n,
      { timeout: 120000, polling: 200 }, frames);
    const intervals = await page.evaluate((count) => new Promise((resolve) => {
      const seen = [];
      let last = 0;
      const sample = (now) => {
        if (last) {
          seen.push(now - last);
        }
        last = now;
        seen.length < count ? requestAnimationFrame(sample) : resolve(seen);
      };
      requestAnimationFrame(sample);
    }), Math.min(frames, 300));
    const { firstFrameMs, stats } = await page.evaluate(() => ({
      firstFrameMs: window.lapidary.firstFrameMs, stats: window.lapidary.frameStats() }));
    const buffer = await page.evaluate(() => [document.getElementById("canvas").width,
      document.getElementById("canvas").height]);
    console.log(`${query || "plain"} ${width}x${height} at ratio ${ratio} (drawing buffer ` +
      `${buffer.join("x")}): first frame ${firstFrameMs.toFixed(0)} ms; ` +
      `frame interval median ${median(intervals).toFixed(1)} ms, p90 ` +
      `${median(intervals, 0.9).toFixed(1)} ms; page's work per frame median ` +
      `${stats.median.toFixed(2)} ms, p99 ${stats.p99.toFixed(2)} ms (${stats.count} frames)`);
    await page.close();
  }
} finally {
  await close();
  server.close();
}
