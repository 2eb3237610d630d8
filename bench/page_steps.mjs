// The page on a slower processor: the release page (build-web/) in
// headless Chromium with its page's CPU throttled (the DevTools protocol's
// Emulation.setCPUThrottlingRate: 4 is about a mid-range phone's speed
// against this machine's, 6 a slow one's), as a desktop, a phone both ways
// and a tablet, with SDL's software renderer and with WebGL (on
// SwiftShader, the game told it runs on a graphics processor, as
// bench/page.mjs does for page-webgl). Space is pressed at random moments;
// the page settles first, then is measured.
//   node bench/page_steps.mjs
// prints one line a case:
//   KIND SHAPE xRATE fps=... gaps=... canvas=WxH sizes=... renderer=...
//   fps       pictures drawn a second over the measured seconds
//   gaps      intervals between pictures over 20 ms (a 60 Hz display's
//             frame missed) in them
//   canvas    the canvas's own pixels at the end (what the backing settled
//             at), and sizes: how many sizes it had while measured
//   blank     animation frames, from the start, that put in a new canvas or
//             resized it without drawing on it (bench/page_scripts.mjs)
//   renderer  what the page drew with at the end
// Settings, from the environment:
//   SKIMWING_BENCH_RATES="4 6"  SKIMWING_BENCH_SETTLE_S=10  SKIMWING_BENCH_MEASURE_S=10
//   SKIMWING_BENCH_SHAPES="desktop phone-upright phone-sideways tablet"
//                        (and picture: 1000 x 550 at 1, the steps' floor)
//   SKIMWING_BENCH_KINDS="page-software page-webgl"
//   SKIMWING_BENCH_WEB=build-web   the web build (a copy of another commit's,
//                                  to compare)
//   SKIMWING_BENCH_WEBGL_AT_ONCE=1 the pretended graphics processor's name
//                                  there from the start, for a build that
//                                  read it at start-up (before 8e8bb5f)
// It asserts no time; it exits non-zero, saying why, only when it cannot
// measure.
import { existsSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { CHROMIUM_ARGS, chromiumPath, serveFolder } from "../tools/web/browser.mjs";
import { countPictures, pretendGraphicsProcessor } from "./page_scripts.mjs";

const repo = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const WEB_BUILD = resolve(repo, process.env.SKIMWING_BENCH_WEB ?? "build-web");
const MODULES = join(WEB_BUILD, "node/node_modules");
const SHAPES = {
  // The picture's own size, which no step can lower: what the others can
  // reach at best.
  picture: { viewport: { width: 1000, height: 550 }, deviceScaleFactor: 1 },
  desktop: { viewport: { width: 1920, height: 1080 }, deviceScaleFactor: 1 },
  "phone-upright": { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  "phone-sideways": { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  tablet: { viewport: { width: 1024, height: 1366 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
};
const KINDS = { "page-software": "software", "page-webgl": "webgl" };
const GAP_MS = 20;
const AT_ONCE = process.env.SKIMWING_BENCH_WEBGL_AT_ONCE === "1";

function cannot(reason) {
  console.error(`page_steps: ${reason}`);
  process.exit(1);
}

const words = (name, fallback, known) => {
  const list = (process.env[name] ?? fallback).split(/\s+/).filter(Boolean);
  for (const word of list) if (known && !(word in known)) cannot(`${name}: no ${word} here (${Object.keys(known).join(", ")})`);
  return list;
};
const seconds = (name, fallback) => {
  const value = Number(process.env[name] ?? fallback);
  if (!(value > 0)) cannot(`${name} must be a positive number, not ${process.env[name]}`);
  return value * 1000;
};
const RATES = words("SKIMWING_BENCH_RATES", "4 6").map(Number);
if (RATES.some((rate) => !(rate >= 1))) cannot("SKIMWING_BENCH_RATES must be numbers of 1 or more");
const shapes = words("SKIMWING_BENCH_SHAPES", "desktop phone-upright phone-sideways tablet", SHAPES);
const kinds = words("SKIMWING_BENCH_KINDS", Object.keys(KINDS).join(" "), KINDS);
const SETTLE_MS = seconds("SKIMWING_BENCH_SETTLE_S", 10);
const MEASURE_MS = seconds("SKIMWING_BENCH_MEASURE_S", 10);

if (!existsSync(join(WEB_BUILD, "index.html"))) cannot(`no web build in ${WEB_BUILD}: run tools/web/build`);
if (!existsSync(join(MODULES, "playwright-core"))) cannot(`no playwright-core in ${MODULES}: run tools/web/check`);
const executable = chromiumPath();
if (!executable) cannot("no chromium on the PATH (tools/install-deps web-check installs it)");
const { chromium } = createRequire(join(MODULES, "index.js"))("playwright-core");

async function oneCase(browser, address, kind, shape, rate) {
  const context = await browser.newContext(SHAPES[shape]);
  let pressing = true;
  try {
    const page = await context.newPage();
    await page.addInitScript(countPictures);
    if (KINDS[kind] === "webgl") await page.addInitScript(pretendGraphicsProcessor, AT_ONCE);
    const cdp = await context.newCDPSession(page);
    await page.goto(address, { waitUntil: "commit" });
    await page.waitForFunction(() => window.skimwingBench?.pictures.length > 0, null, { timeout: 60_000 });
    await cdp.send("Emulation.setCPUThrottlingRate", { rate });
    const presses = (async () => {
      while (pressing) {
        await page.waitForTimeout(200 + Math.random() * 400);
        if (pressing) await page.keyboard.press("Space").catch(() => {});
      }
    })();
    await page.waitForTimeout(SETTLE_MS);
    const from = await page.evaluate(() => performance.now());
    const sizes = new Set();
    const canvasSize = () => page.evaluate(() => {
      const canvas = document.getElementById("canvas");
      return `${canvas.width}x${canvas.height}`;
    });
    for (let waited = 0; waited < MEASURE_MS; waited += 250) {
      await page.waitForTimeout(250);
      sizes.add(await canvasSize());
    }
    const to = await page.evaluate(() => performance.now());
    pressing = false;
    await presses;
    const { pictures, renderer, blank } = await page.evaluate(() => window.skimwingBench);
    const measured = pictures.filter((at) => at >= from && at < to);
    let gaps = 0;
    for (let i = 1; i < measured.length; ++i) gaps += measured[i] - measured[i - 1] > GAP_MS ? 1 : 0;
    const fps = (measured.length * 1000) / (to - from);
    return `fps=${fps.toFixed(1)} gaps=${gaps} canvas=${await canvasSize()} sizes=${sizes.size} blank=${blank} renderer=${renderer}`;
  } finally {
    pressing = false;
    await context.close();
  }
}

const server = await serveFolder(WEB_BUILD);
let failure = null;
try {
  const browser = await chromium.launch({ executablePath: executable, args: CHROMIUM_ARGS });
  try {
    for (const kind of kinds) {
      for (const shape of shapes) {
        for (const rate of RATES) {
          console.log(`${kind} ${shape} x${rate} ${await oneCase(browser, server.address, kind, shape, rate)}`);
        }
      }
    }
  } finally {
    await browser.close();
  }
} catch (error) {
  failure = error.message;
} finally {
  server.stop();
}
if (failure) cannot(failure);
