// Plays the web build's page in headless Chromium, as a player meets it:
// the page served over HTTP from 127.0.0.1, Space pressed as the browser
// delivers a key, the picture read from the browser's own screenshots.
// The page is the test build's (tools/web/check), whose hooks tell the
// frame count, the game frames' timestamps and the game's phase and score.
//
//   node --test tests/web/browser_test.mjs
// Needs SKIMWING_NODE_MODULES (where playwright-core is installed) unless it
// is build-web/node/node_modules; the page is build-web/test unless
// SKIMWING_WEB_PAGE says otherwise; Chromium is the one on PATH unless
// SKIMWING_CHROMIUM names another. Screenshots go to build-web/test/screenshots.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { accessSync, constants, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { delimiter, dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const repo = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const pageFolder = process.env.SKIMWING_WEB_PAGE ?? join(repo, "build-web/test");
const modules = process.env.SKIMWING_NODE_MODULES ?? join(repo, "build-web/node/node_modules");
const shots = join(pageFolder, "screenshots");
const { chromium } = createRequire(join(modules, "index.js"))("playwright-core");

// The rules' settings (src/game/settings.hpp) the checks below count with.
const WIDTH = 1000;
const HEIGHT = 550;
const FPS = 60;
const GRAVITY = 0.3;
const JUMP_HEIGHT = 5;
const PIPE_SCROLL_SPEED = 5;
const GAME_OVER_COLOUR = [150, 75, 0];
const PHASE = { idle: 0, playing: 1, over: 2 };
// How far the page's clock can tell a second: Chromium coarsens its
// timestamps to 0.1 ms, and its animation frames' wobble by about as much
// (src/app/animation_frame_pacer.hpp).
const CLOCK_SLACK = 0.2;

// The game frame, counted from the one in which Space starts the game, in
// which the bird falls out of the bottom of the picture when nothing else
// is pressed: one flap from the middle, then gravity, as the rules count
// them. The first column is still far to the right by then.
function framesUntilTheBirdFallsOut() {
  let y = HEIGHT / 2;
  let velocity = -JUMP_HEIGHT;
  let frames = 0;
  do {
    y += velocity;
    velocity += GRAVITY;
    ++frames;
  } while (y <= HEIGHT);
  return frames;
}

function onPath(name) {
  for (const folder of (process.env.PATH ?? "").split(delimiter)) {
    try {
      accessSync(join(folder, name), constants.X_OK);
      return join(folder, name);
    } catch {}
  }
  throw new Error(`no ${name} on PATH`);
}

// The static server, ended by its process id.
let server;
let address;
let browser;

async function startServer() {
  server = spawn(process.execPath, [join(repo, "tools/web/server.mjs"), pageFolder, "0"], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  address = await new Promise((resolveAddress, reject) => {
    let said = "";
    server.stdout.on("data", (chunk) => {
      said += chunk;
      const found = said.match(/listening on (\S+)/);
      if (found) resolveAddress(found[1]);
    });
    server.on("exit", (code) => reject(new Error(`the server ended with ${code}`)));
  });
}

async function stopServer() {
  if (!server || server.exitCode !== null) return;
  const ended = new Promise((done) => server.on("exit", done));
  process.kill(server.pid, "SIGTERM");
  await ended;
}

before(async () => {
  mkdirSync(shots, { recursive: true });
  await startServer();
  browser = await chromium.launch({
    executablePath: process.env.SKIMWING_CHROMIUM ?? onPath("chromium"),
    // Chromium's own calls home find no network here, and fail many at a
    // time; Playwright adds --headless and --no-sandbox itself.
    args: [
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
});

after(async () => {
  await browser?.close();
  await stopServer();
});

// The page in a new tab of the given size, once its first game frames ran.
// `renderer` is "software" or "webgl"; `hertz` pretends a display of that
// rate by driving the page's animation frames from a timer.
async function openGame({ width = WIDTH, height = HEIGHT, renderer = "software", hertz } = {}) {
  const context = await browser.newContext({ viewport: { width, height } });
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(String(error)));
  page.on("console", (message) => {
    if (message.type() === "error") problems.push(message.text());
  });
  if (hertz) {
    await page.addInitScript((rate) => {
      // Animation frames at `rate`, on an absolute schedule, each with the
      // timestamp of its display frame, as a display of that rate gives them.
      const period = 1000 / rate;
      const start = performance.now();
      let waiting = [];
      let next = 1;
      function tick() {
        const timestamp = start + next * period;
        const callbacks = waiting;
        waiting = [];
        for (const callback of callbacks) callback(timestamp);
        ++next;
        setTimeout(tick, Math.max(0, start + next * period - performance.now()));
      }
      setTimeout(tick, period);
      window.requestAnimationFrame = (callback) => waiting.push(callback);
    }, hertz);
  }
  await page.goto(`${address}?renderer=${renderer}`);
  // The hooks' exports exist before the game's code has loaded, and throw
  // until it has.
  await page.waitForFunction(
    () => {
      try {
        return Module._skimwing_test_game_frames() > 3;
      } catch {
        return false;
      }
    },
    null,
    { timeout: 30_000 },
  );
  const game = {
    page,
    problems,
    hook: (name, ...args) =>
      page.evaluate(([hook, values]) => Module[`_skimwing_test_${hook}`](...values), [name, args]),
    waitFor: (condition, argument, timeout = 30_000) =>
      page.waitForFunction(condition, argument, { timeout, polling: 10 }),
    close: () => context.close(),
  };
  return game;
}

// The page's screenshot, also kept under build-web/test/screenshots.
async function screenshot(game, name) {
  const png = await game.page.screenshot({ type: "png" });
  writeFileSync(join(shots, `${name}.png`), png);
  return png;
}

// Compares two PNG pictures of the same size in the page: how many pixels
// differ by more than `tolerance` in any channel, and by how much at most.
async function difference(game, a, b, tolerance = 24) {
  return game.page.evaluate(
    async ([first, second, allowed]) => {
      const decode = async (base64) => {
        const bitmap = await createImageBitmap(
          await (await fetch(`data:image/png;base64,${base64}`)).blob(),
        );
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext("2d");
        context.drawImage(bitmap, 0, 0);
        return context.getImageData(0, 0, bitmap.width, bitmap.height);
      };
      const [x, y] = [await decode(first), await decode(second)];
      if (x.width !== y.width || x.height !== y.height) {
        return { sizes: [x.width, x.height, y.width, y.height] };
      }
      let differing = 0;
      let largest = 0;
      for (let i = 0; i < x.data.length; i += 4) {
        const d = Math.max(
          Math.abs(x.data[i] - y.data[i]),
          Math.abs(x.data[i + 1] - y.data[i + 1]),
          Math.abs(x.data[i + 2] - y.data[i + 2]),
        );
        largest = Math.max(largest, d);
        if (d > allowed) ++differing;
      }
      return { differing, largest, pixels: x.width * x.height };
    },
    [a.toString("base64"), b.toString("base64"), tolerance],
  );
}

// Pixels of one colour, give or take, in a rectangle of a screenshot.
async function countColour(game, png, [r, g, b], box, tolerance = 40) {
  return game.page.evaluate(
    async ([base64, colour, area, allowed]) => {
      const bitmap = await createImageBitmap(
        await (await fetch(`data:image/png;base64,${base64}`)).blob(),
      );
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext("2d");
      context.drawImage(bitmap, 0, 0);
      const { data } = context.getImageData(area.x, area.y, area.w, area.h);
      let count = 0;
      for (let i = 0; i < data.length; i += 4) {
        if (
          Math.abs(data[i] - colour[0]) <= allowed &&
          Math.abs(data[i + 1] - colour[1]) <= allowed &&
          Math.abs(data[i + 2] - colour[2]) <= allowed
        ) {
          ++count;
        }
      }
      return count;
    },
    [png.toString("base64"), [r, g, b], box, tolerance],
  );
}

const nativeIdle = readFileSync(join(repo, "docs/screenshot-idle.png"));

describe("the page", () => {
  for (const renderer of ["software", "webgl"]) {
    test(`shows the desktop's start-up picture (${renderer})`, async () => {
      const game = await openGame({ renderer });
      try {
        const expected = renderer === "software" ? [2, 3] : [1];
        assert.ok(expected.includes(await game.hook("renderer")), "the renderer asked for");
        const shot = await screenshot(game, `idle-${renderer}`);
        const { differing, largest, pixels, sizes } = await difference(game, shot, nativeIdle);
        assert.equal(sizes, undefined, `sizes ${sizes}`);
        console.log(`  ${renderer}: ${differing} of ${pixels} pixels differ from the desktop's ` +
                    `by more than 24 of 255, the most by ${largest}`);
        // The same images, the same font through the same FreeType: only
        // the antialiasing of a few edges may differ a little.
        assert.ok(differing < pixels / 1000, `${differing} pixels differ, by up to ${largest}`);
        assert.equal(await game.hook("phase"), PHASE.idle);
        assert.deepEqual(game.problems, []);
      } finally {
        await game.close();
      }
    });
  }

  test("letterboxes the picture in a window of any shape, and after a resize", async () => {
    const game = await openGame({ width: 1200, height: 400 });
    try {
      // Both bars wholly black, the picture between them black only in its
      // score line.
      const black = [0, 0, 0];
      const expectLetterbox = async (name, bars, picture) => {
        const shot = await screenshot(game, name);
        for (const [label, bar] of bars) {
          assert.equal(await countColour(game, shot, black, bar, 2), bar.w * bar.h, label);
        }
        assert.ok(
          (await countColour(game, shot, black, picture, 2)) < (picture.w * picture.h) / 20,
          `the picture between the bars (${name})`,
        );
      };
      // 1200 x 400: the picture is 727 x 400 in the middle, bars left and right.
      const bar = { x: 0, y: 0, w: 230, h: 400 };
      await expectLetterbox(
        "letterbox-wide",
        [["left bar", bar], ["right bar", { ...bar, x: 1200 - 230 }]],
        { x: 250, y: 0, w: 700, h: 400 },
      );

      // 600 x 800: the picture is 600 x 330, bars above and below.
      await game.page.setViewportSize({ width: 600, height: 800 });
      const frames = await game.hook("game_frames");
      await game.waitFor((since) => Module._skimwing_test_game_frames() > since + 5, frames);
      const band = { x: 0, y: 0, w: 600, h: 230 };
      await expectLetterbox(
        "letterbox-tall",
        [["top bar", band], ["bottom bar", { ...band, y: 800 - 230 }]],
        { x: 0, y: 240, w: 600, h: 320 },
      );
      // Nothing else on the page, and nothing to scroll.
      const layout = await game.page.evaluate(() => {
        const canvas = document.getElementById("canvas").getBoundingClientRect();
        return {
          canvas: [canvas.x, canvas.y, canvas.width, canvas.height],
          scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
        };
      });
      assert.deepEqual(layout, { canvas: [0, 0, 600, 800], scroll: [600, 800] });
    } finally {
      await game.close();
    }
  });

  test("plays: Space starts a game, a crash ends it, Space starts the next, the columns scroll", async () => {
    const game = await openGame();
    const frames = () => game.hook("game_frames");
    const waitForFrame = (frame) =>
      game.waitFor((n) => Module._skimwing_test_game_frames() >= n, frame);
    const waitForPhase = (phase) =>
      game.waitFor((p) => Module._skimwing_test_phase() === p, phase);
    try {
      await game.page.evaluate(() => {
        globalThis.spaceKept = [];
        window.addEventListener("keydown", (event) => {
          if (event.code === "Space") spaceKept.push(event.defaultPrevented);
        });
      });
      await game.page.keyboard.press("Space");
      await waitForPhase(PHASE.playing);
      const started = await game.hook("game_started_at");

      // No more presses: the bird falls out of the picture.
      await waitForPhase(PHASE.over);
      const ended = await game.hook("game_ended_at");
      assert.equal(ended - started + 1, framesUntilTheBirdFallsOut(), "frames of the game");
      await waitForFrame(ended + 3);
      const over = await screenshot(game, "over");
      const line = { x: 200, y: HEIGHT / 2 - 50, w: 600, h: 100 };
      assert.ok(
        (await countColour(game, over, GAME_OVER_COLOUR, line)) > 2000,
        "the game-over line in the middle of the picture",
      );
      assert.equal(await game.hook("score"), 0);

      await game.page.keyboard.press("Space");
      await waitForPhase(PHASE.playing);
      const next = await game.hook("game_started_at");
      assert.ok(next > ended, "a new game");
      assert.equal(await game.hook("score"), 0);

      // A flap every 30 frames keeps the bird about where it is, until the
      // first column (in at the right edge 60 frames in) is well on the
      // picture; it moves PIPE_SCROLL_SPEED px a frame.
      let flapped = next;
      while ((await game.hook("first_column_x")) > 700) {
        await waitForFrame(flapped + 30);
        await game.page.keyboard.press("Space");
        flapped = await frames();
      }
      // Read together, in one task of the page: no frame runs in between.
      const column = () =>
        game.page.evaluate(() => [
          Module._skimwing_test_first_column_x(),
          Module._skimwing_test_game_frames(),
          Module._skimwing_test_phase(),
        ]);
      const [x1, f1, phase1] = await column();
      assert.equal(phase1, PHASE.playing);
      const playing = await screenshot(game, "playing");
      await waitForFrame(f1 + 10);
      const [x2, f2, phase2] = await column();
      assert.equal(phase2, PHASE.playing);
      assert.equal(x1 - x2, (f2 - f1) * PIPE_SCROLL_SPEED, "the column's travel");
      const moved = await difference(game, playing, nativeIdle);
      assert.ok(moved.differing > 5000, "the columns are drawn");

      assert.ok((await game.page.evaluate(() => spaceKept)).every((kept) => kept));
      assert.deepEqual(await game.page.evaluate(() => [scrollX, scrollY]), [0, 0]);
      assert.deepEqual(game.problems, []);
    } finally {
      await game.close();
    }
  });

  test("shows the game's own message when it cannot start", async () => {
    const context = await browser.newContext({ viewport: { width: WIDTH, height: HEIGHT } });
    const page = await context.newPage();
    try {
      // The game's files without the background image.
      await page.route("**/skimwing.data", async (route) => {
        const response = await route.fetch();
        const body = Buffer.from(await response.body());
        const png = Buffer.from([0x89, 0x50, 0x4e, 0x47]);
        body.set(Buffer.from("JUNKJUNK"), body.indexOf(png));
        await route.fulfill({ response, body });
      });
      await page.goto(`${address}?renderer=software`);
      const message = page.locator("#message");
      await message.waitFor({ state: "visible", timeout: 30_000 });
      const text = await message.textContent();
      assert.match(text, /^skimwing: .*assets\/background\.png/);
      assert.equal(await page.locator("#canvas").isVisible(), false);
      writeFileSync(join(shots, "startup-error.png"), await page.screenshot({ type: "png" }));
    } finally {
      await context.close();
    }
  });
});

// Game frames a second and the intervals between them, over `seconds` of
// the page's own timestamps, read from the hooks.
async function pacing(game, seconds) {
  // Both counts in one task of the page, so that no frame runs in between.
  const counts = () =>
    game.page.evaluate(() => [
      Module._skimwing_test_game_frames(),
      Module._skimwing_test_animation_frames(),
      performance.now(),
    ]);
  const [firstFrame, firstAnimation, firstMoment] = await counts();
  await game.page.waitForTimeout(seconds * 1000);
  const [lastFrame, lastAnimation, lastMoment] = await counts();
  const times = await game.page.evaluate(
    ([from, to]) => {
      const kept = [];
      for (let n = from; n <= to; ++n) kept.push(Module._skimwing_test_game_frame_time(n));
      return kept;
    },
    [firstFrame + 1, lastFrame],
  );
  const intervals = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
  // The shortest time FPS + 1 game frames took, from the first one's start
  // to the last one's.
  let shortestSecond = Infinity;
  for (let i = 0; i + FPS < times.length; ++i) {
    shortestSecond = Math.min(shortestSecond, times[i + FPS] - times[i]);
  }
  return {
    gameFrames: times.length,
    animationFrames: lastAnimation - firstAnimation,
    animationPerSecond: ((lastAnimation - firstAnimation) * 1000) / (lastMoment - firstMoment),
    perSecond: ((times.length - 1) * 1000) / (times.at(-1) - times[0]),
    median: intervals[Math.floor(intervals.length / 2)],
    p99: intervals[Math.floor(intervals.length * 0.99)],
    shortestSecond,
  };
}

describe("the pace", () => {
  // Over 10 s; SDL's software renderer, since WebGL in headless Chromium
  // is a software rasteriser that cannot keep up on two cores.
  const SECONDS = 10;
  for (const hertz of [undefined, 50, 120, 144]) {
    const display = hertz ? `a pretended ${hertz} Hz display` : "Chromium's own animation frames";
    test(`${Math.min(hertz ?? FPS, FPS)} game frames a second on ${display}`, async () => {
      const game = await openGame({ hertz });
      try {
        await game.page.keyboard.press("Space");  // a game, then its crash scene
        const figures = await pacing(game, SECONDS);
        const rate = hertz ?? FPS;
        console.log(
          `  ${display}: ${figures.perSecond.toFixed(2)} game frames/s, ` +
            `${figures.animationPerSecond.toFixed(1)} animation frames/s, ` +
            `interval median ${figures.median.toFixed(2)} ms, p99 ${figures.p99.toFixed(2)} ms, ` +
            `${FPS + 1} game frames in ${figures.shortestSecond.toFixed(2)} ms at the least`,
        );
        // Never more than FPS in any second, as far as the page's clock can
        // tell; never two game frames in one animation frame.
        assert.ok(
          figures.shortestSecond >= 1000 - CLOCK_SLACK - 1e-6,
          `${FPS + 1} game frames in ${figures.shortestSecond} ms`,
        );
        assert.ok(
          figures.gameFrames <= figures.animationFrames,
          `${figures.gameFrames} game frames in ${figures.animationFrames} animation frames`,
        );
        // And no fewer than the display allows: a slower display runs one
        // game frame in each of its frames, a faster one FPS a second.
        const expected = Math.min(rate, FPS);
        assert.ok(
          figures.perSecond > expected * 0.97,
          `${figures.perSecond.toFixed(2)} game frames a second, not ${expected}`,
        );
      } finally {
        await game.close();
      }
    });
  }
});
