// The web build in a page whose storage cannot be used: a browser that blocks it for the site
// throws on the first touch of window.localStorage. The game must say it is not saving (the
// banner along the bottom) rather than keep its records in memory files that a reload loses.
//
//   node --test tests/web/blocked_storage_test.mjs     (scripts/web.sh --test runs it)
import { test } from "node:test";
import assert from "node:assert/strict";
import { decodePng, missingBrowser, siteInBrowser } from "./browser_support.mjs";

const viewport = { width: 360, height: 640, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
const skip = missingBrowser;

const site = siteInBrowser();

// The pixel a little above the bottom edge, left of the banner's text.
function bottomPixel(png) {
  const { width, height, pixels } = decodePng(png);
  const at = ((height - 4) * width + Math.floor(width / 12)) * 3;
  return [pixels[at], pixels[at + 1], pixels[at + 2]];
}

test("a page whose storage throws on access shows the banner and claims no save", { skip }, async () => {
  const page = await site.browser.newPage();
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(window, "localStorage", {
      configurable: true,
      get() {
        throw new DOMException("The operation is insecure.", "SecurityError");
      },
    });
  });
  await page.goto(site.origin + "/", { waitUntil: "load" });
  await page.waitForFunction(
    () => window.lapidary && typeof window.lapidary.frames === "function" &&
      window.lapidary.frames() >= 30,
    { timeout: 30000, polling: 100 });
  assert.equal(await page.evaluate(() => window.lapidary.error), null, "the page shows an error");
  // The first start saves at once (the game has been launched): none of it may claim to land.
  assert.equal(await page.evaluate(() => window.lapidary.saving()), false, "the store claims to save");
  const [red, green, blue] = bottomPixel(await page.screenshot({ type: "png" }));
  assert.ok(red > green + 60 && red > blue + 60, `no red banner at the bottom: ${red},${green},${blue}`);
  await page.close();
});
