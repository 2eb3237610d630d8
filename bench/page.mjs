// The page's backend of bench/run: the game's page as players get it (the
// release build, build-web/) beside the floor's page (bench/floor.cpp built
// for the page, build-web/cmake/bench/page/), each served by
// tools/web/server.mjs and played in headless Chromium through
// playwright-core (installed into build-web/node/ by tools/web/check).
//   node bench/page.mjs SIZE        SIZE: the viewport, WxH in CSS pixels
// For each kind, page-software (SDL's software renderer) and page-webgl
// (WebGL on SwiftShader, Chromium's rasteriser without a graphics
// processor), it prints `KIND SIZE game key=value ...` and `KIND SIZE floor
// ...` (docs/performance.md), every figure the median over the runs,
// interleaved game, floor, game, ...:
//   start_ms  from the start of the navigation to the first picture drawn
//             (the moment the page's script drew it, not its animation
//             frame's timestamp, which may be long before), in a fresh
//             browser context, so nothing is cached
//   bytes     what came over the wire before that picture (headers too)
//   fps, most_1s  pictures drawn a second over the measured seconds, and
//             the most in any one second (to 0.25 ms, the wobble of the
//             page's clock)
//   cpu_ms    CPU ms per picture of all Chromium's processes,
//   server_ms of which that of every process but the pages' renderers (the
//             browser's own, its GPU process, its utility processes)
//   peak_mb   the most memory all Chromium's processes held at once, summed
//             proportionally (PSS), sampled every 100 ms
//   renderer  what the page drew with: software (a 2D canvas) or webgl
// A picture is an animation frame in which the page drew on a canvas
// (putImageData, drawImage, or a WebGL clear or draw), counted by a script
// the bench puts in the page before its own: the release page has no hooks.
// The game's page picks WebGL only where it runs on a graphics processor,
// so for page-webgl the bench gives it a WebGL renderer's name that is no
// software rasteriser's, in place of the one its worker asks; the floor's
// page takes the renderer from its address (?renderer=). The game draws its
// first pictures with the software renderer either way: it takes WebGL
// once the answer comes, after its first picture.
// Settings, from the environment (bench/run sets the first three):
//   SKIMWING_BENCH_STARTS=12  SKIMWING_BENCH_RUNS=3  SKIMWING_BENCH_MEASURE_S=10
//   SKIMWING_BENCH_KIND       one of the kinds alone (bench/run names the
//                             one it asks for); both when unset
//   SKIMWING_BENCH_SCALE=1    the device's pixel ratio
//   SKIMWING_BENCH_WEB=build-web  the web build (e.g. a copy of another
//                             commit's, to compare)
//   SKIMWING_CHROMIUM         the browser (default: chromium on the PATH)
//   SKIMWING_BENCH_WEBGL_AT_ONCE=1  for page-webgl, the pretended name there
//                             from the start, for a build that read it at
//                             start-up (before 8e8bb5f)
// It pins nothing (bench/run runs it under taskset where asked) and asserts
// no time; it exits non-zero, saying why on its last line of standard
// error, only when it cannot measure.
import { execFileSync } from "node:child_process";
import { existsSync, readFileSync, readdirSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { CHROMIUM_ARGS, chromiumPath, serveFolder } from "../tools/web/browser.mjs";
import { countPictures, pretendGraphicsProcessor } from "./page_scripts.mjs";

const repo = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const WEB_BUILD = resolve(repo, process.env.SKIMWING_BENCH_WEB ?? "build-web");
const GAME_PAGE = WEB_BUILD;
const FLOOR_PAGE = join(WEB_BUILD, "cmake/bench/page");
const MODULES = join(WEB_BUILD, "node/node_modules");
const KINDS = { "page-software": "software", "page-webgl": "webgl" };
const WARM_UP_MS = 2000;  // start-up and the first frames are left out of the measure
const SAMPLE_MS = 100;
// A second as the page's own pacer counts it (COARSE_CLOCK_SLACK in
// src/app/animation_frame_pacer.hpp): animation frames' timestamps wobble
// by 0.1 ms, so 61 pictures of a steady 60 Hz can fall in 999.8 ms.
const CLOCK_SLACK_MS = 0.25;  // and a little for its rounding to whole nanoseconds

function cannot(reason) {
  console.error(`page: ${reason}`);
  process.exit(1);
}

const number = (name, fallback) => {
  const value = Number(process.env[name] ?? fallback);
  if (!(value > 0)) cannot(`${name} must be a positive number, not ${process.env[name]}`);
  return value;
};
const size = process.argv[2] ?? "";
const sized = size.match(/^(\d+)x(\d+)$/);
if (!sized) cannot(`usage: node bench/page.mjs WxH (not "${size}")`);
const [width, height] = [Number(sized[1]), Number(sized[2])];
const STARTS = number("SKIMWING_BENCH_STARTS", 12);
const RUNS = number("SKIMWING_BENCH_RUNS", 3);
const MEASURE_MS = number("SKIMWING_BENCH_MEASURE_S", 10) * 1000;
const SCALE = number("SKIMWING_BENCH_SCALE", 1);
const asked = process.env.SKIMWING_BENCH_KIND;
if (asked && !(asked in KINDS)) cannot(`no kind ${asked} here (${Object.keys(KINDS).join(", ")})`);
const kinds = asked ? [asked] : Object.keys(KINDS);

for (const [file, what] of [
  [join(GAME_PAGE, "index.html"), "no web build: run tools/web/build"],
  [join(FLOOR_PAGE, "floor.js"), "no floor page in the web build: run tools/web/build"],
  [join(MODULES, "playwright-core"), "no playwright-core in the web build's node/: run tools/web/check"],
]) {
  if (!existsSync(file)) cannot(`${what} (${file} is missing)`);
}
const executable = chromiumPath();
if (!executable) cannot("no chromium on the PATH (tools/install-deps web-check installs it)");
const { chromium } = createRequire(join(MODULES, "index.js"))("playwright-core");

async function serve(folder) {
  const server = await serveFolder(folder);
  serverPids.add(String(server.pid));
  return server;
}

async function launch() {
  return chromium.launch({ executablePath: executable, args: CHROMIUM_ARGS });
}

// The servers' process ids: under this process, but no part of Chromium.
const serverPids = new Set();

// Chromium's processes, all of them started by this one (Playwright
// launches the browser as its child), the servers left out:
// pid -> { cpu_ms, renderer }.
function processTree() {
  const top = String(process.pid);
  const parent = new Map();
  const cpu = new Map();
  for (const pid of readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parent.set(pid, fields[1]);
      cpu.set(pid, ((Number(fields[11]) + Number(fields[12])) * 1000) / 100);  // USER_HZ
    } catch {}
  }
  const tree = new Map();
  for (const pid of cpu.keys()) {
    let at = pid;
    while (at && at !== "0" && at !== top && !serverPids.has(at)) at = parent.get(at);
    if (at !== top || pid === top) continue;
    let renderer = false;
    try {
      renderer = readFileSync(`/proc/${pid}/cmdline`, "utf8").includes("--type=renderer");
    } catch {}
    tree.set(pid, { cpu_ms: cpu.get(pid), renderer });
  }
  return tree;
}

// CPU the processes alive at both readings spent between them: all, and
// the part of those that are no page's renderer.
function cpuBetween(first, last) {
  let all = 0;
  let serving = 0;
  for (const [pid, { cpu_ms, renderer }] of last) {
    if (!first.has(pid)) continue;
    const spent = cpu_ms - first.get(pid).cpu_ms;
    all += spent;
    if (!renderer) serving += spent;
  }
  return { all, serving };
}

function memoryMb() {
  let kb = 0;
  for (const pid of processTree().keys()) {
    try {
      kb += Number(readFileSync(`/proc/${pid}/smaps_rollup`, "utf8").match(/^Pss:\s+(\d+)/m)[1]);
    } catch {}
  }
  return kb / 1024;
}

async function openPage(browser, program, renderer) {
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: SCALE });
  const page = await context.newPage();
  await page.addInitScript(countPictures);
  if (program.name === "game" && renderer === "webgl") {
    await page.addInitScript(pretendGraphicsProcessor, process.env.SKIMWING_BENCH_WEBGL_AT_ONCE === "1");
  }
  const problems = [];
  page.on("pageerror", (error) => problems.push(String(error)));
  return { context, page, problems };
}

async function firstPicture(page, program, problems) {
  try {
    await page.waitForFunction(() => window.skimwingBench?.pictures.length > 0, null,
                               { timeout: 60_000, polling: 5 });
  } catch {
    throw new Error(`the ${program.name}'s page drew nothing in 60 s${problems.length ? `: ${problems[0]}` : ""}`);
  }
}

// One start: navigation to the first picture, and the bytes that came
// before it.
async function oneStart(browser, program, renderer) {
  const { context, page, problems } = await openPage(browser, program, renderer);
  try {
    await page.goto(`${program.address}?renderer=${renderer}`, { waitUntil: "commit" });
    await firstPicture(page, program, problems);
    return await page.evaluate(() => {
      const first = window.skimwingBench.firstDrawn;
      const loads = [...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource")];
      const bytes = loads.filter((load) => load.responseEnd <= first)
        .reduce((sum, load) => sum + load.transferSize, 0);
      return { start_ms: first, bytes };
    });
  } finally {
    await context.close();
  }
}

// One steady run in a browser of its own: Space pressed at random moments
// (the game plays, crashes and starts again; the floor takes no key).
async function oneRun(program, renderer) {
  const browser = await launch();
  let peak = 0;
  const sampler = setInterval(() => { peak = Math.max(peak, memoryMb()); }, SAMPLE_MS);
  let pressing = true;
  try {
    const { page, problems } = await openPage(browser, program, renderer);
    await page.goto(`${program.address}?renderer=${renderer}`, { waitUntil: "commit" });
    await firstPicture(page, program, problems);
    const presses = (async () => {
      while (pressing) {
        await page.waitForTimeout(200 + Math.random() * 400);
        if (pressing) await page.keyboard.press("Space").catch(() => {});
      }
    })();
    await page.waitForTimeout(WARM_UP_MS);
    const cpuFrom = processTree();
    const from = await page.evaluate(() => performance.now());
    await page.waitForTimeout(MEASURE_MS);
    const cpuTo = processTree();
    const to = await page.evaluate(() => performance.now());
    pressing = false;
    await presses;
    const { pictures, drawnWith } = await page.evaluate(
      () => ({ pictures: window.skimwingBench.pictures, drawnWith: window.skimwingBench.renderer }));
    const measured = pictures.filter((at) => at >= from && at < to);
    if (measured.length < 2) throw new Error(`the ${program.name}'s page drew ${measured.length} pictures in ${MEASURE_MS} ms`);
    let most = 0;
    for (let oldest = 0, i = 0; i < measured.length; ++i) {
      while (measured[i] - measured[oldest] >= 1000 - CLOCK_SLACK_MS) ++oldest;
      most = Math.max(most, i - oldest + 1);
    }
    const cpu = cpuBetween(cpuFrom, cpuTo);
    return {
      fps: (measured.length * 1000) / (to - from),
      most_1s: most,
      cpu_ms: cpu.all / measured.length,
      server_ms: cpu.serving / measured.length,
      peak_mb: Math.max(peak, memoryMb()),
      renderer: drawnWith,
    };
  } finally {
    pressing = false;
    clearInterval(sampler);
    await browser.close();
  }
}

// The benches' one median, bench/figures' (printed to the last bit).
function median(values) {
  const out = execFileSync(join(repo, "bench/figures"), ["median"], { input: values.join("\n") });
  return Number(out.toString());
}

// One line of key=value: each number the median over the runs (4
// significant digits, as bench/run prints its own; whole numbers whole), a
// word its first value.
function line(runs) {
  return Object.keys(runs[0]).map((key) => {
    const values = runs.map((run) => run[key]);
    if (typeof values[0] !== "number") return `${key}=${values[0]}`;
    const middle = median(values);
    return `${key}=${Number.isInteger(middle) ? middle : Number(middle.toPrecision(4))}`;
  }).join(" ");
}

const servers = [];
let failure = null;
try {
  const programs = [];
  for (const [name, folder] of [["game", GAME_PAGE], ["floor", FLOOR_PAGE]]) {
    const server = await serve(folder);
    servers.push(server);
    programs.push({ name, address: server.address });
  }
  for (const kind of kinds) {
    const renderer = KINDS[kind];
    const starts = { game: [], floor: [] };
    const runs = { game: [], floor: [] };
    const browser = await launch();
    try {
      // The browser's first page starts its first renderer process and
      // more: one start of each, not counted, before those that are.
      for (const program of programs) await oneStart(browser, program, renderer);
      for (let i = 0; i < STARTS; ++i) {
        for (const program of programs) starts[program.name].push(await oneStart(browser, program, renderer));
      }
    } finally {
      await browser.close();
    }
    for (let i = 0; i < RUNS; ++i) {
      for (const program of programs) runs[program.name].push(await oneRun(program, renderer));
    }
    for (const program of programs) {
      console.log(`${kind} ${size} ${program.name} ${line(starts[program.name])} ${line(runs[program.name])}`);
    }
  }
} catch (error) {
  failure = error.message;
} finally {
  for (const server of servers) server.stop();
}
if (failure) cannot(failure);
