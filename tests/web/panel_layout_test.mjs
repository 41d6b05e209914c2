// The panels on a phone in a real browser: the settings, the upgrade panel and the hire panel,
// with every button, lie inside the page's safe area on a small phone and on a tall one whose
// notch and home bar take 59 and 34 CSS pixels (emulated through DevTools).
//
//   node --test tests/web/panel_layout_test.mjs     (scripts/web.sh --test runs it)
//
// Needs the web build in $LAPIDARY_WEB_SITE (default build/web) and Debian's chromium, as
// browser_test.mjs does.
import { test } from "node:test";
import assert from "node:assert/strict";
import { missingBrowser, siteInBrowser } from "./browser_support.mjs";

const phones = [
  {
    name: "360x640",
    viewport: { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
    insets: { top: 0, bottom: 0 },
  },
  {
    name: "390x844 with a notch and a home bar",
    viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    insets: { top: 59, bottom: 34 },
  },
];
// Hall 1 bought and nobody hired yet: the desk's seller is offered, and money to spend.
const record = JSON.stringify({
  gameLaunch: true, tutorial: 7, startPack: 50, resources: [{ Type: 0, Amount: 5000 }],
  openObjectNumber: 6,
  buildings: ["CashDesk1", "RingTable", "StoneSource", "GoldSource", "SilverSource",
    "EarringsTable"].map((Name) => ({ Name, Price: 0 })),
});
const panels = {
  settings: ["SettingsScreen/Content/Panel", "Panel/SoundRow/Sound", "Panel/MusicRow/Music",
    "Panel/VibrationRow/Vibration", "Panel/StartOver", "Panel/Exit"],
  hire: ["AssistantScreen/Content/HirePanel", "HirePanel/Hire", "HirePanel/Close"],
  upgrade: ["UpgradeScreen/Content/UpgradePanel", "UpgradePanel/0", "UpgradePanel/1",
    "UpgradePanel/2", "UpgradePanel/Exit"],
};
const timeoutMs = 30000;
const skip = missingBrowser;

const site = siteInBrowser();

async function frames(page, more) {
  const from = await page.evaluate(() => window.lapidary.frames());
  await page.waitForFunction((n) => window.lapidary.error || window.lapidary.frames() >= n,
    { timeout: timeoutMs, polling: 50 }, from + more);
  assert.equal(await page.evaluate(() => window.lapidary.error), null, "the page shows an error");
}

async function open(phone) {
  const page = await site.browser.newPage();
  await page.setViewport(phone.viewport);
  const session = await page.createCDPSession();
  await session.send("Emulation.setSafeAreaInsetsOverride", { insets: phone.insets });
  await page.goto(`${site.origin}/index.html`, { waitUntil: "load" });
  await page.waitForFunction(() => window.lapidary && typeof window.lapidary.frames === "function",
    { timeout: timeoutMs });
  await frames(page, 10);
  // The record is a localStorage item named after its file: this game's start wrote one.
  const key = await page.evaluate(() => Object.keys(localStorage).find((k) =>
    k.endsWith("saveKey.json")));
  assert.ok(key, "the game saved its record");
  // Planted by hand: its checksum and last good copy would stand for the record it replaces.
  await page.evaluate((k, text) => {
    localStorage.setItem(k, text);
    const base = k.slice(0, -".json".length);
    localStorage.removeItem(`${base}.sum`);
    localStorage.removeItem(`${base}.good.json`);
  }, key, record);
  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => window.lapidary && typeof window.lapidary.frames === "function",
    { timeout: timeoutMs });
  await frames(page, 10);
  return page;
}

// Steers with the arrow keys until the player stands on the node.
async function walkTo(page, target) {
  const goal = await page.evaluate((p) => window.lapidary.nodePosition(p), target);
  assert.ok(goal, `no node ${target}`);
  const held = new Set();
  const hold = async (key, on) => {
    if (on !== held.has(key)) {
      await (on ? page.keyboard.down(key) : page.keyboard.up(key));
      on ? held.add(key) : held.delete(key);
    }
  };
  const end = Date.now() + timeoutMs;
  for (;;) {
    const at = await page.evaluate(() => window.lapidary.playerPosition());
    const dx = goal.x - at.x;
    const dz = goal.z - at.z;
    const near = Math.hypot(dx, dz) < 0.35;
    await hold("ArrowRight", !near && dx > 0.2);
    await hold("ArrowLeft", !near && dx < -0.2);
    await hold("ArrowUp", !near && dz > 0.2);
    await hold("ArrowDown", !near && dz < -0.2);
    if (near) {
      return;
    }
    assert.ok(Date.now() < end, `the player did not reach ${target}: at ${JSON.stringify(at)}`);
    await frames(page, 2);
  }
}

async function expectInside(page, name) {
  await frames(page, 50);  // the pop-in is over
  const screen = await page.evaluate(() => window.lapidary.screen());
  const [root, ...buttons] = panels[name];
  const base = root.slice(0, root.lastIndexOf("/") + 1);
  for (const part of [root, ...buttons.map((b) => base + b)]) {
    const rect = await page.evaluate((p) => window.lapidary.uiRect(p), part);
    assert.ok(rect && rect.shown, `${name}: ${part} shows`);
    const inside = rect.min[0] >= screen.safeMin[0] - 0.5 && rect.min[1] >= screen.safeMin[1] - 0.5 &&
      rect.max[0] <= screen.safeMax[0] + 0.5 && rect.max[1] <= screen.safeMax[1] + 0.5;
    assert.ok(inside, `${name}: ${part} at ${rect.min}..${rect.max} is outside the safe area ` +
      `${screen.safeMin}..${screen.safeMax}`);
  }
}

for (const phone of phones) {
  test(`every panel and its buttons lie inside the safe area at ${phone.name}`, { skip }, async () => {
    const page = await open(phone);
    try {
      const screen = await page.evaluate(() => window.lapidary.screen());
      assert.equal(screen.safeMin[1], phone.insets.top, "the page's safe area reaches the game");
      assert.equal(screen.size[1] - screen.safeMax[1], phone.insets.bottom);
      const gear = await page.evaluate(() => window.lapidary.uiRect("SettingsScreen/Content/Gear"));
      assert.ok(gear.min[1] >= phone.insets.top, "the gear is below the notch");
      await page.touchscreen.tap((gear.min[0] + gear.max[0]) / 2, (gear.min[1] + gear.max[1]) / 2);
      await expectInside(page, "settings");
      const exit = await page.evaluate(() => window.lapidary.uiRect("Panel/Exit"));
      await page.touchscreen.tap((exit.min[0] + exit.max[0]) / 2, (exit.min[1] + exit.max[1]) / 2);
      await frames(page, 30);
      await walkTo(page, "CashDesk1/Seller/hireSpot");
      await expectInside(page, "hire");
      await walkTo(page, "StoneSource/UpgradeSpot");
      await expectInside(page, "upgrade");
    } finally {
      await page.close();
    }
  });
}
