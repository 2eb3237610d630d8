// Measures the page as people meet it, in headless Chromium held to two
// cores (taskset), and prints the figures docs/web.md gives:
//   NODE_PATH=build-web/node/node_modules node tools/web/measure.mjs [PAGE] [what...]
// PAGE is a test build's page folder (build-web/test by default: it has the
// hooks that count frames); `what` is any of
//   scale    sharpness at device scale 1, 2 and 3, with the software
//            renderer's CPU per frame and game frames a second at each
//   network  bytes on the wire and time to first picture on 1.6 Mbit/s with
//            150 ms and on 10 Mbit/s, first and second visit; the
//            installability check's answer, and an offline reload
// (both unless named). The figures are for reading, never for a test.
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { BIRD_BOX, SCORE_BOX, softness } from "../../tests/web/pictures.mjs";
import { CHROMIUM_ARGS, serveFolder } from "./browser.mjs";

const repo = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const [pageArgument, ...asked] = process.argv.slice(2);
const pageFolder = resolve(pageArgument ?? join(repo, "build-web/test"));
const what = asked.length ? asked : ["scale", "network"];
const modules = resolve(process.env.NODE_PATH ?? join(repo, "build-web/node/node_modules"));
const { chromium } = createRequire(join(modules, "index.js"))("playwright-core");
const nativeIdle = readFileSync(join(repo, "docs/screenshot-idle.png"));

// Chromium on two cores: the machine the cap is chosen for.
const wrapper = join(tmpdir(), "skimwing-chromium-2-cores");
writeFileSync(wrapper, '#!/bin/sh\nexec taskset -c 0,1 chromium "$@"\n', { mode: 0o755 });

const server = await serveFolder(pageFolder);
const address = server.address;
const browser = await chromium.launch({ executablePath: wrapper, args: CHROMIUM_ARGS });

// CPU time (user and system) of each Chromium process, in milliseconds.
function chromiumCpu() {
  const tick = 1000 / 100;  // USER_HZ
  const total = new Map();
  for (const pid of readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
      const name = stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")"));
      if (!/chrom/i.test(name)) continue;
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      total.set(pid, (Number(fields[11]) + Number(fields[12])) * tick);
    } catch {}
  }
  return total;
}

// The CPU time the processes alive at both readings spent between them.
function cpuBetween(first, last) {
  let spent = 0;
  for (const [pid, time] of last) if (first.has(pid)) spent += time - first.get(pid);
  return spent;
}

const ready = (page) => page.waitForFunction(() => {
  try { return Module._skimwing_test_game_frames() > 3; } catch { return false; }
}, null, { timeout: 60_000 });

async function scale() {
  console.log("sharpness (mean difference from the picture enlarged pixel by pixel; lower is sharper)");
  console.log("and the software renderer on two cores, over 5 s of play:");
  const shapes = [
    ["1000 x 550", 1000, 550, 1, false], ["1000 x 550", 1000, 550, 2, false],
    ["1000 x 550", 1000, 550, 3, false], ["laptop 1440 x 900", 1440, 900, 2, false],
    ["phone 390 x 844", 390, 844, 3, true], ["phone 844 x 390", 844, 390, 3, true],
  ];
  for (const [name, width, height, factor, phone] of shapes) {
    const context = await browser.newContext({
      viewport: { width, height }, deviceScaleFactor: factor, isMobile: phone, hasTouch: phone,
    });
    const page = await context.newPage();
    await page.goto(`${address}?renderer=software`);
    await ready(page);
    await page.waitForTimeout(500);
    const canvas = await page.evaluate(() => [canvas.width, canvas.height]);
    let sharp = "";
    if (width === 1000) {
      const shot = await page.screenshot();
      const bird = await softness(page, shot, nativeIdle, factor, BIRD_BOX);
      const score = await softness(page, shot, nativeIdle, factor, SCORE_BOX);
      sharp = `bird ${bird.toFixed(2)} / score ${score.toFixed(2)}, `;
    }
    // The game running, then its crash scene: frames drawn all the while.
    await page.keyboard.press("Space");
    const frames = () => page.evaluate(() => [Module._skimwing_test_game_frames(), performance.now()]);
    const cdp = await context.newCDPSession(page);
    await cdp.send("Performance.enable");
    const task = async () => (await cdp.send("Performance.getMetrics")).metrics
      .find((metric) => metric.name === "TaskDuration").value * 1000;
    const [f0, t0] = await frames();
    const [c0, m0] = [chromiumCpu(), await task()];
    await page.waitForTimeout(5000);
    const [f1, t1] = await frames();
    const [c1, m1] = [chromiumCpu(), await task()];
    const n = f1 - f0;
    console.log(`  ${name} at scale ${factor}: window ${canvas[0]} x ${canvas[1]}, ${sharp}` +
                `${((n * 1000) / (t1 - t0)).toFixed(1)} game frames/s, ` +
                `${((m1 - m0) / n).toFixed(2)} ms of the page's main thread and ` +
                `${(cpuBetween(c0, c1) / n).toFixed(2)} ms of all Chromium's processes per frame`);
    await context.close();
  }
}

// One visit of the page in `context`: bytes on the wire, time from the
// start of the navigation to the first picture.
async function visit(context, label) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  let bytes = 0;
  cdp.on("Network.loadingFinished", (event) => { bytes += event.encodedDataLength; });
  return { page, cdp, run: async (conditions) => {
    await cdp.send("Network.emulateNetworkConditions", { offline: false, ...conditions });
    await cdp.send("Network.setCacheDisabled", { cacheDisabled: false });
    await page.goto(`${address}?renderer=software`);
    // The first game frame's animation frame, on the page's own clock from
    // the start of the navigation: the first picture shows in it.
    await page.waitForFunction(() => {
      try { return Module._skimwing_test_game_frames() > 0; } catch { return false; }
    }, null, { timeout: 120_000, polling: 10 });
    const first = await page.evaluate(() => Module._skimwing_test_game_frame_time(1));
    await page.waitForTimeout(300);
    console.log(`  ${label}: ${bytes} bytes on the wire, first picture after ${(first / 1000).toFixed(2)} s`);
  } };
}

async function network() {
  const links = [
    ["1.6 Mbit/s, 150 ms", { latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 }],
    ["10 Mbit/s, 20 ms", { latency: 20, downloadThroughput: 10e6 / 8, uploadThroughput: 5e6 / 8 }],
  ];
  for (const [name, conditions] of links) {
    const context = await browser.newContext({ viewport: { width: 1000, height: 550 } });
    const first = await visit(context, `${name}, first visit`);
    await first.run(conditions);
    // A page with an offline worker: once it has taken the page.
    await first.page.waitForFunction(() => !("serviceWorker" in navigator) ||
      navigator.serviceWorker.controller !== null || !document.querySelector('link[rel="manifest"]'),
    null, { timeout: 60_000 });
    const installable = await first.cdp.send("Page.getInstallabilityErrors");
    if (name.startsWith("10")) {
      console.log(`  the installability check: ${JSON.stringify(installable.installabilityErrors)}`);
    }
    await first.page.close();
    const second = await visit(context, `${name}, second visit`);
    await second.run(conditions);
    if (name.startsWith("10") && installable.installabilityErrors.every((e) => e.errorId !== "no-manifest")) {
      await context.setOffline(true);
      await second.page.reload();
      await ready(second.page);
      await second.page.keyboard.press("Space");
      await second.page.waitForFunction(() => Module._skimwing_test_phase() === 1);
      console.log("  offline: the reload loads and Space starts a game");
    }
    await context.close();
  }
}

// The installability check in a profile of its own, as a person's browser
// has it (the contexts above are private, which the check names).
async function installability() {
  const profile = mkdtempSync(join(tmpdir(), "skimwing-profile-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: wrapper, args: ["--disable-gpu", "--no-first-run", "--disable-sync"],
  });
  try {
    const page = await context.newPage();
    await page.goto(`${address}?renderer=software`);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 60_000 });
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    const manifest = await cdp.send("Page.getAppManifest");
    console.log(`  the installability check in a person's profile: ${JSON.stringify(installabilityErrors)}` +
                ` (manifest ${manifest.url.replace(address, "")}, ${manifest.errors.length} errors)`);
  } finally {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

try {
  if (what.includes("scale")) await scale();
  if (what.includes("network")) {
    await network();
    await installability();
  }
} finally {
  await browser.close();
  await server.stop();
}
