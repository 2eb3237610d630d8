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
import { createHash } from "node:crypto";
import {
  cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { createRequire } from "node:module";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { CHROMIUM_ARGS, chromiumPath, serveFolder } from "../../tools/web/browser.mjs";
import { BIRD_BOX, SCORE_BOX, softness } from "./pictures.mjs";
import {
  FPS, GAME_OVER_COLOUR, HEIGHT, PHASE, PIPE_SCROLL_SPEED, WIDTH, framesUntilTheBirdFallsOut,
} from "./rules.mjs";

const repo = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const pageFolder = resolve(process.env.SKIMWING_WEB_PAGE ?? join(repo, "build-web/test"));
const modules = process.env.SKIMWING_NODE_MODULES ?? join(repo, "build-web/node/node_modules");
const shots = join(pageFolder, "screenshots");
const { chromium } = createRequire(join(modules, "index.js"))("playwright-core");

// How far the page's clock can tell a second: Chromium coarsens its
// timestamps to 0.1 ms, and its animation frames' wobble by about as much
// (src/app/animation_frame_pacer.hpp).
const CLOCK_SLACK = 0.2;

// The static server, ended by its process id.
let server;
let address;
let browser;

before(async () => {
  mkdirSync(shots, { recursive: true });
  server = await serveFolder(pageFolder);
  address = server.address;
  const executablePath = chromiumPath();
  if (!executablePath) throw new Error("no chromium on PATH");
  browser = await chromium.launch({ executablePath, args: CHROMIUM_ARGS });
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

// The page in a new tab of the given size, once its first game frames ran.
// `renderer` is "software" or "webgl"; `hertz` pretends a display of that
// rate by driving the page's animation frames from a timer.
// `device` is what else the browser's context pretends (a phone's touch
// screen, a device scale); `context` is one to open the tab in. `full`
// keeps the canvas at the device's pixels, however late frames come on a
// loaded machine (the page lowers its resolution then).
async function openGame({
  width = WIDTH, height = HEIGHT, renderer = "software", hertz, device = {}, context: given,
  address: at = address, full = false,
} = {}) {
  const context = given ?? (await browser.newContext({ viewport: { width, height }, ...device }));
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(String(error)));
  page.on("console", (message) => {
    // Errors, and the browser's word that the page let a touch through.
    if (message.type() === "error" || /Ignored attempt to cancel/.test(message.text())) {
      problems.push(message.text());
    }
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
  await page.goto(`${at}?renderer=${renderer}${full ? "&backing=full" : ""}`);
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
    close: () => (given ? page.close() : context.close()),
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
      // Nothing else on the page, and nothing to scroll: the canvas is the
      // picture, the bars are the page's own black.
      const layout = await game.page.evaluate(() => {
        const canvas = document.getElementById("canvas").getBoundingClientRect();
        return {
          canvas: [canvas.x, canvas.y, canvas.width, canvas.height],
          scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
        };
      });
      assert.deepEqual(layout, { canvas: [0, 235, 600, 330], scroll: [600, 800] });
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

  // Every way the game can fail to come: what the page shows in its place,
  // one line in the game's own voice.
  const cutShort = (fraction) => async (route) => {
    const response = await route.fetch();
    const body = Buffer.from(await response.body());
    await route.fulfill({ response, body: body.subarray(0, Math.floor(body.length * fraction)) });
  };
  const FAILURES = [
    ["skimwing.data missing", "**/skimwing.data", (route) => route.fulfill({ status: 404, body: "not found" }),
     /^skimwing: cannot load skimwing\.data: the server answers 404/],
    ["skimwing.wasm cut short", "**/skimwing.wasm", cutShort(0.5),
     /^skimwing: cannot load skimwing\.wasm: it is cut short, or from another build than this page \(\d+ bytes, not \d+\)$/],
    ["skimwing.js cut in half", "**/skimwing.js", cutShort(0.5),
     /^skimwing: cannot load skimwing\.js: it is cut short, or from another build than this page \(\d+ bytes, not \d+\)$/],
    ["a server's HTML page in place of skimwing.js", "**/skimwing.js",
     (route) => route.fulfill({ status: 200, contentType: "text/html", body: "<!DOCTYPE html><p>Welcome</p>" }),
     /^skimwing: cannot load skimwing\.js: the server sends it as text\/html$/],
    ["skimwing.data cut short", "**/skimwing.data", cutShort(0.9),
     /^skimwing: cannot load skimwing\.data: it is cut short, or from another build than this page \(\d+ bytes, not \d+\)$/],
    ["skimwing.js refused", "**/skimwing.js", (route) => route.abort("connectionrefused"),
     /^skimwing: cannot load skimwing\.js: the connection failed/],
    ["skimwing.wasm of the wrong type", "**/skimwing.wasm",
     async (route) => route.fulfill({ response: await route.fetch(), headers: { "content-type": "text/html" } }),
     /^skimwing: cannot load skimwing\.wasm: the server sends it as text\/html$/],
    ["no WebAssembly", null, null, /^skimwing: this browser cannot run WebAssembly/],
    ["a page opened as a file", null, null, /^skimwing: cannot load the game from a file: /],
    // The game's files without the background image: the game's own
    // start-up message.
    ["the game's own start-up error", "**/skimwing.data", async (route) => {
      const response = await route.fetch();
      const body = Buffer.from(await response.body());
      const png = Buffer.from([0x89, 0x50, 0x4e, 0x47]);
      body.set(Buffer.from("JUNKJUNK"), body.indexOf(png));
      await route.fulfill({ response, body });
    }, /^skimwing: .*assets\/background\.png/],
  ];
  for (const [name, files, answer, expected] of FAILURES) {
    test(`says why when it cannot start: ${name}`, async () => {
      const context = await browser.newContext({ viewport: { width: WIDTH, height: HEIGHT } });
      const page = await context.newPage();
      try {
        if (files) await page.route(files, answer);
        if (name === "no WebAssembly") await page.addInitScript(() => delete globalThis.WebAssembly);
        const url = name === "a page opened as a file"
          ? `file://${join(pageFolder, "index.html")}` : `${address}?renderer=software`;
        await page.goto(url);
        const message = page.locator("#message");
        await message.waitFor({ state: "visible", timeout: 30_000 });
        assert.match(await message.textContent(), expected);
        assert.equal(await page.locator("#canvas").isVisible(), false, "no canvas");
        assert.equal(await page.locator("#loading").isVisible(), false, "no loading line");
        const slug = name.replace(/\W+/g, "-");
        writeFileSync(join(shots, `failure-${slug}.png`), await page.screenshot({ type: "png" }));
      } finally {
        await context.close();
      }
    });
  }

  test("shows a loading line with the bytes come so far, until the first picture", async () => {
    const context = await browser.newContext({ viewport: { width: WIDTH, height: HEIGHT } });
    const page = await context.newPage();
    try {
      // skimwing.data held back until the line has been read.
      let release;
      const held = new Promise((done) => { release = done; });
      await page.route("**/skimwing.data", async (route) => {
        await held;
        await route.continue();
      });
      await page.goto(`${address}?renderer=software`);
      const line = page.locator("#loading-line");
      await page.waitForFunction(() => /of 1,?\d{3} kB/.test(document.getElementById("loading-line").textContent));
      assert.match(await line.textContent(), /^Skimwing: loading, \d[\d,]* of [\d,]+ kB$/);
      writeFileSync(join(shots, "loading.png"), await page.screenshot({ type: "png" }));
      release();
      await page.waitForFunction(() => Module._skimwing_test_game_frames?.() > 3, null, { timeout: 30_000 })
        .catch(() => {});
      await page.locator("#loading").waitFor({ state: "hidden", timeout: 30_000 });
    } finally {
      await context.close();
    }
  });

  test("plays offline after one visit, and a new build replaces the old one whole", async () => {
    // A copy of the page, which the test changes into a second build.
    const folder = mkdtempSync(join(tmpdir(), "skimwing-page-"));
    cpSync(pageFolder, folder, { recursive: true, filter: (path) => !path.includes("screenshots") });
    const own = await serveFolder(folder);
    const context = await browser.newContext({ viewport: { width: WIDTH, height: HEIGHT } });
    try {
      let game = await openGame({ context, address: own.address });
      await game.page.evaluate(() => navigator.serviceWorker.ready);
      await game.waitFor(() => navigator.serviceWorker.controller !== null);
      const firstCaches = await game.page.evaluate(() => caches.keys());
      assert.equal(firstCaches.length, 1);
      assert.match(firstCaches[0], /^skimwing-[0-9a-f]{16}$/);

      await context.setOffline(true);
      await game.page.reload();
      await game.waitFor(() => { try { return Module._skimwing_test_game_frames() > 3; } catch { return false; } });
      await game.page.keyboard.press("Space");
      await waitForPhase(game, PHASE.playing);
      await game.close();
      await context.setOffline(false);

      // The second build: another page, and its worker naming its digest.
      const index = join(folder, "index.html");
      const changed = readFileSync(index, "utf8").replace("<title>", "<!-- the second build -->\n<title>");
      writeFileSync(index, changed);
      const worker = join(folder, "skimwing-sw.js");
      const digest = createHash("sha256").update(changed).digest("hex");
      writeFileSync(worker, readFileSync(worker, "utf8")
        .replace(/("index\.html": ")[0-9a-f]+/, `$1${digest}`)
        .replace(/skimwing-[0-9a-f]{16}/, "skimwing-0123456789abcdef"));
      for (const file of ["index.html", "skimwing-sw.js"]) {
        rmSync(`${join(folder, file)}.br`);
        rmSync(`${join(folder, file)}.gz`);
      }
      // The old build's page, once more, finds the new worker; it takes
      // over when no page of the old build is left open.
      game = await openGame({ context, address: own.address });
      await game.page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        await registration.update();
        const worker = registration.installing ?? registration.waiting;
        if (worker && worker.state !== "installed") {
          await new Promise((done) => worker.addEventListener("statechange", () => {
            if (worker.state === "installed" || worker.state === "redundant") done();
          }));
        }
      });
      assert.match(await game.page.content(), /<title>/);
      assert.doesNotMatch(await game.page.content(), /the second build/, "the old build while it runs");
      await game.close();
      let names = [];
      for (let tries = 0; tries < 50 && names.join() !== "skimwing-0123456789abcdef"; ++tries) {
        game = await openGame({ context, address: own.address });
        names = await game.page.evaluate(() => caches.keys());
        if (names.join() !== "skimwing-0123456789abcdef") await game.close();
      }
      assert.deepEqual(names, ["skimwing-0123456789abcdef"], "the old build's cache removed");
      await game.page.reload();
      await game.waitFor(() => { try { return Module._skimwing_test_game_frames() > 3; } catch { return false; } });
      assert.match(await game.page.content(), /the second build/);
      await game.close();
    } finally {
      await context.close();
      await own.stop();
      rmSync(folder, { recursive: true, force: true });
    }
  });
});

// The frame numbers of the game's frames in which the presses (Space, or
// a finger or pen on the picture) so far were taken: each press comes
// between two game frames and is the next one's.
async function watchPresses(game) {
  await game.page.evaluate(() => {
    globalThis.pressFrames = [];
    const note = () => pressFrames.push(Module._skimwing_test_game_frames() + 1);
    window.addEventListener("keydown", (event) => { if (event.code === "Space" && event.isTrusted) note(); },
                            { capture: true });
    // On the document: a tap on the bars beside the picture is a press too.
    document.addEventListener("pointerdown", (event) => {
      if (event.pointerType !== "mouse") note();
    }, { capture: true });
  });
  return () => game.page.evaluate(() => pressFrames);
}

const waitForPhase = (game, phase) => game.waitFor((p) => Module._skimwing_test_phase() === p, phase);
const waitForFrame = (game, frame) =>
  game.waitFor((n) => Module._skimwing_test_game_frames() >= n, frame);

// Plays one game with `press` (a key or a tap): the press that starts it,
// one more 20 frames in, then none until the bird falls out, which must be
// in the frame the rules give for exactly those two flaps.
async function playTwoFlaps(game, press, presses) {
  const before = (await presses()).length;
  await press();
  await waitForPhase(game, PHASE.playing);
  const started = await game.hook("game_started_at");
  await waitForFrame(game, started + 20);
  await press();
  await waitForPhase(game, PHASE.over);
  const ended = await game.hook("game_ended_at");
  const flaps = (await presses()).slice(before).map((frame) => frame - started + 1);
  assert.equal(flaps.length, 2, "two presses");
  assert.equal(flaps[0], 1, "the first press starts the game");
  assert.equal(ended - started + 1, framesUntilTheBirdFallsOut(flaps),
               `the game of flaps in frames ${flaps}: exactly one flap a press`);
  console.log(`  two presses, flaps in game frames ${flaps}, the bird out in frame ${ended - started + 1} ` +
              "as the rules give for those two flaps");
  return ended;
}

describe("the page on a phone", () => {
  // Pretended phones: a touch screen, no keyboard used, device scale 3.
  for (const [shape, width, height] of [["portrait", 390, 844], ["landscape", 844, 390]]) {
    test(`a tap is one flap, and starts the next game after a crash (${shape})`, async () => {
      const game = await openGame({
        width, height, device: { isMobile: true, hasTouch: true, deviceScaleFactor: 3 },
      });
      try {
        const presses = await watchPresses(game);
        // Upright, on the bar above the picture: a tap there is a press too.
        const tap = () => game.page.touchscreen.tap(width / 2, shape === "portrait" ? 60 : height / 2);
        const ended = await playTwoFlaps(game, tap, presses);
        await waitForFrame(game, ended + 3);
        await tap();
        await waitForPhase(game, PHASE.playing);
        assert.ok((await game.hook("game_started_at")) > ended, "a new game");
        await screenshot(game, `phone-${shape}`);

        // Two fingers spread apart: the page neither zooms nor scrolls.
        const cdp = await game.page.context().newCDPSession(game.page);
        await cdp.send("Input.synthesizePinchGesture", {
          x: width / 2, y: height / 2, scaleFactor: 3, gestureSourceType: "touch",
        });
        await cdp.send("Input.synthesizeScrollGesture", {
          x: width / 2, y: height / 2, yDistance: -300, gestureSourceType: "touch",
        });
        const view = await game.page.evaluate(() => ({
          scale: visualViewport.scale, scroll: [scrollX, scrollY, visualViewport.offsetTop],
          selected: String(getSelection()),
        }));
        assert.deepEqual(view, { scale: 1, scroll: [0, 0, 0], selected: "" });
        assert.deepEqual(game.problems, []);
      } finally {
        await game.close();
      }
    });
  }

  test("a mouse click on a desktop browser is no press; a pen's touch and Space are", async () => {
    const game = await openGame();
    try {
      const presses = await watchPresses(game);
      await game.page.mouse.click(WIDTH / 2, HEIGHT / 2);
      const frames = await game.hook("game_frames");
      await waitForFrame(game, frames + 30);
      assert.equal(await game.hook("phase"), PHASE.idle, "still waiting after a click");
      const cdp = await game.page.context().newCDPSession(game.page);
      const pen = async () => {
        for (const type of ["mousePressed", "mouseReleased"]) {
          await cdp.send("Input.dispatchMouseEvent", {
            type, x: WIDTH / 2, y: HEIGHT / 2, button: "left", clickCount: 1, pointerType: "pen",
          });
        }
      };
      const ended = await playTwoFlaps(game, pen, presses);
      await waitForFrame(game, ended + 3);
      await playTwoFlaps(game, () => game.page.keyboard.press("Space"), presses);
    } finally {
      await game.close();
    }
  });
});

describe("the picture at a device's scale", () => {
  for (const [scale, renderer] of [[1, "software"], [2, "software"], [2, "webgl"], [3, "webgl"]]) {
    test(`is drawn in the device's pixels at scale ${scale} (${renderer})`, async () => {
      const game = await openGame({ renderer, device: { deviceScaleFactor: scale }, full: true });
      try {
        const shot = await screenshot(game, `scale-${scale}-${renderer}`);
        const window = await game.page.evaluate(() => {
          const canvas = document.getElementById("canvas");
          return [canvas.width, canvas.height];
        });
        assert.deepEqual(window, [WIDTH * scale, HEIGHT * scale], "the canvas's own pixels");
        const bird = await softness(game.page, shot, nativeIdle, scale, BIRD_BOX);
        const score = await softness(game.page, shot, nativeIdle, scale, SCORE_BOX);
        console.log(`  scale ${scale} (${renderer}): bird ${bird.toFixed(2)}, score ${score.toFixed(2)} ` +
                    "from the desktop's picture enlarged pixel by pixel");
        // A picture drawn at CSS pixels and stretched differs by 4 to 15.
        assert.ok(bird < 2 && score < 2, `bird ${bird}, score ${score}`);
      } finally {
        await game.close();
      }
    });
  }

  // The canvas is the picture alone, the bars the page's: the software
  // renderer's cap counts the picture's pixels.
  const CAPPED = [
    ["past the cap", 1440, 900, 2, false],
    ["a phone upright, under the cap", 390, 844, 3, true],
    ["a tablet upright, past the cap", 1024, 1366, 2, false],
  ];
  for (const [name, width, height, scale, whole] of CAPPED) {
    test(`the software renderer's canvas: ${name} at ${width} x ${height}, scale ${scale}`, async () => {
      const game = await openGame({ width, height, device: { deviceScaleFactor: scale }, full: true });
      try {
        const [w, h] = await game.page.evaluate(() => {
          const canvas = document.getElementById("canvas");
          return [canvas.width, canvas.height];
        });
        assert.ok(Math.abs(w / h - WIDTH / HEIGHT) < 0.01, `${w} x ${h} keeps the picture's shape`);
        const pictureWidth = Math.min(width, (height * WIDTH) / HEIGHT) * scale;
        if (whole) assert.equal(w, pictureWidth, `${w} x ${h}: the picture's own pixels`);
        else assert.ok(w * h <= 2000 * 1100 && w * h > 1990 * 1090, `${w} x ${h} pixels`);
        await screenshot(game, `canvas-${width}x${height}-${scale}`);
      } finally {
        await game.close();
      }
    });
  }
});

describe("the page while nobody looks", () => {
  test("holds when it loses the focus or is hidden, repaints at a resize, and the next press goes on with its flap", async () => {
    // The game in a frame of another page, beside a field of that page.
    const context = await browser.newContext({ viewport: { width: WIDTH + 20, height: HEIGHT + 80 } });
    const page = await context.newPage();
    try {
      await page.setContent(
        `<body style="margin:0;background:#fff"><input id="other" style="height:40px;width:200px"><br>` +
          `<iframe id="game" src="${address}?renderer=software" ` +
          `style="width:${WIDTH}px;height:${HEIGHT}px;border:0;display:block"></iframe></body>`);
      const frame = page.frame({ url: /renderer=software/ });
      const hook = (name) => frame.evaluate((which) => Module[`_skimwing_test_${which}`](), name);
      const waitFor = (condition, argument) =>
        frame.waitForFunction(condition, argument, { timeout: 30_000, polling: 10 });
      await waitFor(() => { try { return Module._skimwing_test_game_frames() > 3; } catch { return false; } });
      await frame.evaluate(() => {
        globalThis.pressFrames = [];
        window.addEventListener("keydown", (event) => {
          if (event.code === "Space") pressFrames.push(Module._skimwing_test_game_frames() + 1);
        }, { capture: true });
      });
      await page.click("#game");  // the focus; a click is no press
      await page.keyboard.press("Space");
      await waitFor(() => Module._skimwing_test_phase() === 1);
      const started = await hook("game_started_at");

      // Held: no game frame runs while the animation frames go on, and the
      // picture stays as it was.
      const expectHeld = async (why) => {
        await page.waitForTimeout(100);
        const [frames, animation] = [await hook("game_frames"), await hook("animation_frames")];
        const still = await page.screenshot();
        await page.waitForTimeout(700);
        assert.equal(await hook("game_frames"), frames, `no game frame (${why})`);
        assert.ok((await hook("animation_frames")) > animation + 10, `animation frames (${why})`);
        const shot = await page.screenshot();
        assert.ok(still.equals(shot), `the picture stays (${why})`);
        return shot;
      };
      const waitForFrames = (n) => waitFor((at) => Module._skimwing_test_game_frames() >= at, n);

      await waitForFrames(started + 10);
      await page.click("#other");
      await expectHeld("another field has the focus");
      // A resize while held paints the held picture again, at the new size.
      const frames = await hook("game_frames");
      await page.evaluate(() => { document.getElementById("game").style.width = "700px"; });
      await frame.waitForFunction(() => document.getElementById("canvas").width === 700);
      await page.waitForTimeout(200);
      const resized = await page.screenshot({ clip: { x: 0, y: 42, width: 700, height: HEIGHT } });
      writeFileSync(join(shots, "held-resized.png"), resized);
      const picture = { x: 0, y: 100, w: 700, h: 300 };
      const dark = await countColour({ page }, resized, [0, 0, 0], picture, 2);
      assert.ok(dark < (picture.w * picture.h) / 20, "the held picture, not black, after the resize");
      assert.equal(await hook("game_frames"), frames, "still held after the resize");
      // The press that goes on is that frame's flap.
      await page.click("#game");
      await page.keyboard.press("Space");
      await waitForFrames(frames + 10);

      // Hidden: as the browser says when the tab goes to the background.
      await frame.evaluate(() => {
        Object.defineProperty(document, "hidden", { value: true, configurable: true });
        document.dispatchEvent(new Event("visibilitychange"));
      });
      await expectHeld("the tab is hidden");
      await frame.evaluate(() => {
        Object.defineProperty(document, "hidden", { value: false, configurable: true });
        document.dispatchEvent(new Event("visibilitychange"));
      });
      await page.keyboard.press("Space");

      await waitFor(() => Module._skimwing_test_phase() === 2);
      const ended = await hook("game_ended_at");
      const flaps = (await frame.evaluate(() => pressFrames)).map((at) => at - started + 1);
      assert.equal(flaps.length, 3);
      assert.equal(ended - started + 1, framesUntilTheBirdFallsOut(flaps),
                   `flaps in frames ${flaps}, none lost or added by the holds`);
    } finally {
      await context.close();
    }
  });
});

// The browser takes the page's WebGL context away (WEBGL_lose_context, as it
// does under a graphics processor's memory pressure): the picture must come
// back without a reload, on the context given back or, when none comes,
// on SDL's software renderer, and the game go on.
describe("the picture after the WebGL context is lost", () => {
  const CASES = [["given back a second later", true, 1], ["never given back", false, 2]];
  for (const [name, restore, renderer] of CASES) {
    test(`comes back, the context ${name}`, async () => {
      const game = await openGame({ renderer: "webgl" });
      const slug = restore ? "restored" : "gone";
      const whole = { x: 0, y: 0, w: WIDTH, h: HEIGHT };
      const black = async (png) => countColour(game, png, [0, 0, 0], whole, 2);
      try {
        assert.equal(await game.hook("renderer"), 1, "WebGL at first");
        await game.page.evaluate(() => {
          const canvas = document.getElementById("canvas");
          const context = canvas.getContext("webgl2") ?? canvas.getContext("webgl");
          globalThis.losing = context.getExtension("WEBGL_lose_context");
          losing.loseContext();
        });
        await game.waitFor(() => Module.webglContext === 1);
        await game.page.waitForTimeout(1000);
        const lost = await screenshot(game, `context-lost-${slug}`);
        if (restore) await game.page.evaluate(() => losing.restoreContext());
        await game.waitFor(() => Module.webglContext === 0, null, 10_000);
        const frames = await game.hook("game_frames");
        await game.waitFor((n) => Module._skimwing_test_game_frames() >= n, frames + 5);
        const back = await screenshot(game, `context-back-${slug}`);
        console.log(`  ${name}: ${await black(lost)} black pixels while lost, ` +
                    `${await black(back)} after`);
        const { differing, pixels } = await difference(game, back, nativeIdle);
        assert.ok(differing < pixels / 1000, `${differing} pixels differ from the start-up picture`);
        assert.equal(await game.hook("renderer"), renderer, "the renderer drawing now");
        await game.page.keyboard.press("Space");
        await game.waitFor((p) => Module._skimwing_test_phase() === p, PHASE.playing);
        assert.deepEqual(game.problems, []);
      } finally {
        await game.close();
      }
    });
  }
});

// Where the page has not said what WebGL runs on when the game starts (it
// asks once the first picture shows), the game draws with SDL's software
// renderer, and takes WebGL on a fresh canvas when the answer names a
// graphics processor: the same picture, and no animation frame that puts in
// a new canvas or resizes it without drawing on it.
describe("WebGL taken once the page's answer comes", () => {
  test("after the first pictures in software, with the same picture and no blank frame", async () => {
    const context = await browser.newContext({ viewport: { width: WIDTH, height: HEIGHT } });
    await context.addInitScript(() => {
      // The answer, when the page gives one, names a graphics processor.
      let module;
      let answered = false;
      Object.defineProperty(window, "Module", {
        configurable: true,
        get: () => module,
        set: (value) => {
          module = value;
          Object.defineProperty(value, "webglRenderer", {
            get: () => (answered ? "A graphics processor, as the test says" : undefined),
            set: (name) => { answered = typeof name === "string"; },
            configurable: true,
          });
        },
      });
      // What the page drew with, in turn, and the animation frames that put
      // in or resized a canvas without drawing on it.
      const seen = { drawnWith: [], blank: 0 };
      window.pageSeen = seen;
      const drawnOn = new Set();
      const watch = (prototype, names, kind) => {
        for (const name of names) {
          const call = prototype[name];
          prototype[name] = function (...values) {
            drawnOn.add(this.canvas);
            if (seen.drawnWith.at(-1) !== kind) seen.drawnWith.push(kind);
            return call.apply(this, values);
          };
        }
      };
      watch(CanvasRenderingContext2D.prototype, ["putImageData"], "software");
      watch(WebGLRenderingContext.prototype, ["clear", "drawArrays", "drawElements"], "webgl");
      watch(WebGL2RenderingContext.prototype, ["clear", "drawArrays", "drawElements"], "webgl");
      const showing = () => {
        const canvas = document.getElementById("canvas");
        return canvas && { canvas, shape: `${canvas.width}x${canvas.height}` };
      };
      const original = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (callback) => original((timestamp) => {
        const before = showing();
        try {
          callback(timestamp);
        } finally {
          const after = showing();
          if (after && (after.canvas !== before?.canvas || after.shape !== before?.shape) &&
              !drawnOn.has(after.canvas)) {
            ++seen.blank;
          }
          drawnOn.clear();
        }
      });
    });
    const game = await openGame({ renderer: "", context });
    try {
      await game.waitFor(() => Module._skimwing_test_renderer() === 1);
      const frames = await game.hook("game_frames");
      await game.waitFor((n) => Module._skimwing_test_game_frames() >= n, frames + 5);
      const seen = await game.page.evaluate(() => window.pageSeen);
      assert.deepEqual(seen.drawnWith, ["software", "webgl"], "software first, then WebGL");
      assert.equal(seen.blank, 0, "animation frames that left a new or resized canvas undrawn");
      const shot = await screenshot(game, "idle-webgl-late");
      const { differing, pixels } = await difference(game, shot, nativeIdle);
      assert.ok(differing < pixels / 1000, `${differing} pixels differ from the desktop's`);
      assert.deepEqual(game.problems, []);
    } finally {
      await context.close();
    }
  });
});

// Space as a player's keyboard gives it while the page loses the focus and
// gets it back: the browser's auto-repeats of a key held all along are no
// new press, a press after the key was let go elsewhere is one. The game in
// a frame of another page, beside a field of that page that takes the focus.
describe("one flap per press across a change of focus", () => {
  const CASES = [
    ["held all along, its repeats after the focus came back are no press", "held", 1],
    ["let go while away, the next press after the focus came back flaps", "let go", 2],
  ];
  for (const [name, away, presses] of CASES) {
    test(name, async () => {
      const context = await browser.newContext({ viewport: { width: WIDTH + 20, height: HEIGHT + 80 } });
      const page = await context.newPage();
      try {
        await page.setContent(
          `<body style="margin:0"><input id="other" style="height:40px;width:200px"><br>` +
            `<iframe id="game" src="${address}?renderer=software" ` +
            `style="width:${WIDTH}px;height:${HEIGHT}px;border:0;display:block"></iframe></body>`);
        const frame = page.frame({ url: /renderer=software/ });
        const hook = (which) => frame.evaluate((h) => Module[`_skimwing_test_${h}`](), which);
        const waitFor = (condition, argument) =>
          frame.waitForFunction(condition, argument, { timeout: 30_000, polling: 10 });
        await waitFor(() => { try { return Module._skimwing_test_game_frames() > 3; } catch { return false; } });
        await frame.evaluate(() => {
          globalThis.presses = [];
          window.addEventListener("keydown", (event) => {
            if (event.code === "Space" && !event.repeat) presses.push(Module._skimwing_test_game_frames() + 1);
          }, { capture: true });
        });
        await page.click("#game");
        await page.keyboard.down("Space");
        await waitFor(() => Module._skimwing_test_phase() === 1);
        const started = await hook("game_started_at");
        await waitFor((at) => Module._skimwing_test_game_frames() >= at, started + 10);

        await page.click("#other");
        if (away === "let go") await page.keyboard.up("Space");
        await page.waitForTimeout(200);
        await page.click("#game");
        if (away === "held") {
          for (let i = 0; i < 5; ++i) {
            await page.keyboard.down("Space");  // a repeat: the key is down already
            await page.waitForTimeout(30);
          }
        } else {
          await page.keyboard.press("Space");
        }
        await waitFor(() => Module._skimwing_test_phase() === 2);
        const ended = await hook("game_ended_at");
        const flaps = (await frame.evaluate(() => presses)).map((at) => at - started + 1);
        assert.equal(flaps.length, presses, `presses not marked as repeats: ${flaps}`);
        assert.equal(ended - started + 1, framesUntilTheBirdFallsOut(flaps),
                     `frames of the game, for flaps in frames ${flaps} and none more`);
      } finally {
        await context.close();
      }
    });
  }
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
