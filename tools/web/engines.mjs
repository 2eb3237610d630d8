// The page played the same way in each of the three browser engines a
// player may have: Chromium (through playwright-core), Firefox ESR (through
// puppeteer-core, over WebDriver BiDi) and WebKitGTK (its MiniBrowser,
// through WebKitWebDriver, on an X display of its own with openbox). Each
// tab offers the same few calls, so that one case runs in all three.
//
//   const engine = await launchEngine("firefox", modules);
//   const tab = await engine.open(url, { width, height, scale, touch });
//   await tab.evaluate(fn, argument); await tab.waitFor(fn, argument);
//   await tab.pressSpace(); await tab.tap(x, y); await tab.resize(w, h);
//   await tab.screenshot(); await tab.reload(); await tab.close();
//   await engine.close();
//
// What an engine cannot do is named in ENGINE_LIMITS, so that a case can
// say it is skipped there and why.
import { createRequire } from "node:module";
import { join, resolve } from "node:path";
import {
  CHROMIUM_ARGS, chromiumPath, firefoxPath, firefoxPreferences, miniBrowserPath, startWebKitDriver, startWindowManager,
  startXvfb,
} from "./browser.mjs";
import { webdriverSession } from "./webdriver.mjs";

export const ENGINES = ["chromium", "firefox", "webkit"];
export const ENGINE_NAMES = { chromium: "Chromium", firefox: "Firefox ESR", webkit: "WebKitGTK" };
// What an engine cannot pretend, and why: `touch`, a touch screen (a tap,
// and the page's `pointer: coarse`); `scale`, a device scale other than 1.
export const ENGINE_LIMITS = {
  webkit: {
    touch: "WebKitWebDriver delivers a synthetic touch as a mouse, and MiniBrowser on Xvfb has no touch screen",
    scale: "MiniBrowser takes its device scale from the display, not from WebDriver",
  },
};

// How often a wait asks the page again, in milliseconds.
const POLL = 10;

// Waits until `evaluate(fn, argument)` comes back true: a call that throws
// (the game's hooks before the game has loaded) counts as not yet.
async function poll(evaluate, fn, argument, timeout) {
  const source = `(argument) => { try { return Boolean((${fn})(argument)); } catch { return false; } }`;
  const until = Date.now() + timeout;
  for (;;) {
    if (await evaluate(source, argument)) return;
    if (Date.now() > until) throw new Error(`waited ${timeout} ms in vain for ${fn}`);
    await new Promise((done) => setTimeout(done, POLL));
  }
}

// The calls every tab has, from the few each engine does its own way.
function tab({ evaluate, ...own }) {
  return {
    ...own,
    evaluate: (fn, argument) => evaluate(String(fn), argument),
    waitFor: (fn, argument, timeout = 30_000) => poll(evaluate, fn, argument, timeout),
  };
}

async function launchChromium(required) {
  const { chromium } = required("playwright-core");
  const executablePath = chromiumPath();
  if (!executablePath) throw new Error("no chromium on PATH");
  const browser = await chromium.launch({ executablePath, args: CHROMIUM_ARGS });
  return {
    async open(url, { width, height, scale = 1, touch = false }) {
      const context = await browser.newContext({
        viewport: { width, height }, deviceScaleFactor: scale, hasTouch: touch, isMobile: touch,
      });
      const page = await context.newPage();
      await page.goto(url);
      return tab({
        evaluate: (source, argument) => page.evaluate(([s, a]) => (0, eval)(`(${s})`)(a), [source, argument]),
        pressSpace: () => page.keyboard.press("Space"),
        tap: (x, y) => page.touchscreen.tap(x, y),
        resize: (w, h) => page.setViewportSize({ width: w, height: h }),
        screenshot: () => page.screenshot({ type: "png" }),
        reload: () => page.reload(),
        close: () => context.close(),
      });
    },
    close: () => browser.close(),
  };
}

async function launchFirefox(required) {
  const puppeteer = required("puppeteer-core");
  const executablePath = firefoxPath();
  if (!executablePath) throw new Error("no firefox-esr on PATH");
  // A touch screen is the whole browser's: a second one, started when a
  // case first asks for it.
  const browsers = {};
  const browserFor = (touch) => {
    browsers[touch] ??= puppeteer.launch({
      browser: "firefox", executablePath, headless: true, extraPrefsFirefox: firefoxPreferences({ touch }),
    });
    return browsers[touch];
  };
  return {
    async open(url, { width, height, scale = 1, touch = false }) {
      const context = await (await browserFor(touch)).createBrowserContext();
      const page = await context.newPage();
      const viewport = { width, height, deviceScaleFactor: scale, hasTouch: touch, isMobile: touch };
      await page.setViewport(viewport);
      await page.goto(url);
      return tab({
        evaluate: (source, argument) => page.evaluate((s, a) => (0, eval)(`(${s})`)(a), source, argument),
        pressSpace: () => page.keyboard.press(" "),
        tap: (x, y) => page.touchscreen.tap(x, y),
        resize: (w, h) => page.setViewport({ ...viewport, width: w, height: h }),
        screenshot: () => page.screenshot({ type: "png" }),
        reload: () => page.reload(),
        close: () => context.close(),
      });
    },
    async close() {
      for (const browser of Object.values(browsers)) await (await browser).close();
    },
  };
}

async function launchWebKit() {
  const binary = miniBrowserPath();
  if (!binary) throw new Error("no MiniBrowser (Debian's libwebkit2gtk-4.1-0)");
  // A window manager keeps the focus in the window as it is resized, as a
  // desktop does; without one, MiniBrowser loses it, and the game holds.
  const xvfb = await startXvfb();
  let windowManager;
  let driver;
  try {
    windowManager = await startWindowManager(xvfb.display);
    driver = await startWebKitDriver(xvfb.display);
  } catch (error) {
    await windowManager?.stop();
    await xvfb.stop();
    throw error;
  }
  const capabilities = { "webkitgtk:browserOptions": { binary, args: ["--automation"] } };
  const cannot = ENGINE_LIMITS.webkit;
  return {
    // A session, and so a MiniBrowser of its own, for each tab: as new as
    // the other engines' contexts.
    async open(url, { width, height, scale = 1, touch = false }) {
      if (touch || scale !== 1) throw new Error(`WebKitGTK: ${touch ? cannot.touch : cannot.scale}`);
      const session = await webdriverSession(driver.address, capabilities);
      // The window's size is its content's and MiniBrowser's own bars.
      const resize = async (w, h) => {
        await session.windowRect({ width: w, height: h });
        const [inner, outer] = await session.execute("() => [[innerWidth, innerHeight], [outerWidth, outerHeight]]");
        await session.windowRect({ width: w + outer[0] - inner[0], height: h + outer[1] - inner[1] });
      };
      await resize(width, height);
      await session.goto(url);
      return tab({
        evaluate: (source, argument) => session.execute(source, argument),
        pressSpace: () => session.pressSpace(),
        tap: () => { throw new Error(`WebKitGTK: ${cannot.touch}`); },
        resize,
        screenshot: () => session.screenshot(),
        reload: () => session.refresh(),
        close: () => session.close(),
      });
    },
    async close() {
      await driver.stop();
      await windowManager.stop();
      await xvfb.stop();
    },
  };
}

// Starts `engine` (one of ENGINES) with the drivers installed in the
// folder `modules`; resolves to its name, `open` and `close`.
// Where a test of the page in one engine starts, from its environment: the
// page (SKIMWING_WEB_PAGE, else build-web/test, the test build's with its
// hooks), the drivers (SKIMWING_NODE_MODULES, else build-web/node/node_modules),
// the folder for its screenshots, and the engine (SKIMWING_ENGINE, else
// chromium) with the name its output gives it.
export function engineUnderTest(repo) {
  const pageFolder = resolve(process.env.SKIMWING_WEB_PAGE ?? join(repo, "build-web/test"));
  const which = process.env.SKIMWING_ENGINE ?? "chromium";
  const name = ENGINE_NAMES[which];
  if (!name) throw new Error(`SKIMWING_ENGINE=${which}: one of ${Object.keys(ENGINE_NAMES).join(", ")}`);
  return {
    pageFolder,
    modules: process.env.SKIMWING_NODE_MODULES ?? join(repo, "build-web/node/node_modules"),
    shots: join(pageFolder, "screenshots"),
    which,
    name,
  };
}

export async function launchEngine(engine, modules) {
  const required = createRequire(join(modules, "index.js"));
  const launch = { chromium: launchChromium, firefox: launchFirefox, webkit: launchWebKit }[engine];
  if (!launch) throw new Error(`no engine ${engine}: one of ${ENGINES.join(", ")}`);
  return { engine, name: ENGINE_NAMES[engine], ...(await launch(required)) };
}
