// What a player of the page notices, played in one browser engine: the
// page loads and shows the game's picture, Space and a tap flap, a crash
// ends the game in the frame the rules give and a press starts the next,
// a resize mid-game, a reload with the server gone, the loading bar, and
// on a touch screen held upright the line that says to turn it. The same
// cases run in Chromium, Firefox ESR and WebKitGTK (tools/web/engines.mjs);
// what an engine cannot pretend is skipped there, by name.
//
//   SKIMWING_ENGINE=chromium|firefox|webkit node --test tests/web/player_test.mjs
// The page is build-web/test (the test build's, with its hooks) unless
// SKIMWING_WEB_PAGE says otherwise; the drivers are in
// SKIMWING_NODE_MODULES, else build-web/node/node_modules. Screenshots go to
// the page's screenshots/, named after the engine.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { createServer, request } from "node:http";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { serveFolder } from "../../tools/web/browser.mjs";
import { ENGINE_LIMITS, engineUnderTest, launchEngine } from "../../tools/web/engines.mjs";
import { countPixels, decodePng, near, pixelDifference } from "./png.mjs";
import { GAME_OVER_COLOUR, HEIGHT, PHASE, WIDTH, framesUntilTheBirdFallsOut } from "./rules.mjs";

const repo = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const { pageFolder, modules, shots, which, name: NAME } = engineUnderTest(repo);
const cannot = ENGINE_LIMITS[which] ?? {};
// A case that needs a touch screen: skipped, with the reason, where the
// engine has none to pretend.
const needsTouch = cannot.touch ? { skip: cannot.touch } : {};

const nativeIdle = decodePng(readFileSync(join(repo, "docs/screenshot-idle.png")));
const BLACK = near([0, 0, 0], 2);

let server;
let engine;

before(async () => {
  mkdirSync(shots, { recursive: true });
  server = await serveFolder(pageFolder);
  engine = await launchEngine(which, modules);
});

after(async () => {
  await engine?.close();
  await server?.stop();
});

// The game in a new tab, once its first game frames ran, with calls on
// its test hooks.
async function openGame({ width = WIDTH, height = HEIGHT, scale = 1, touch = false, renderer = "software",
                          address = server.address } = {}) {
  const query = renderer ? `?renderer=${renderer}` : "";
  const tab = await engine.open(`${address}${query}`, { width, height, scale, touch });
  const game = {
    ...tab,
    hook: (name, ...args) => tab.evaluate(([hook, values]) => Module[`_skimwing_test_${hook}`](...values), [name, args]),
    waitForPhase: (phase) => tab.waitFor((p) => Module._skimwing_test_phase() === p, phase),
    waitForFrame: (frame) => tab.waitFor((n) => Module._skimwing_test_game_frames() >= n, frame),
    started: () => tab.waitFor(() => Module._skimwing_test_game_frames() > 3),
    // The screenshot, kept as screenshots/NAME-ENGINE.png, decoded.
    shot: async (name) => {
      const png = await tab.screenshot();
      writeFileSync(join(shots, `${name}-${which}.png`), png);
      return decodePng(png);
    },
    // The game frames in which the presses so far were taken: each press
    // comes between two game frames and is the next one's.
    watchPresses: () =>
      tab.evaluate(() => {
        globalThis.pressFrames = [];
        const note = () => pressFrames.push(Module._skimwing_test_game_frames() + 1);
        window.addEventListener("keydown", (event) => { if (event.code === "Space" && event.isTrusted) note(); },
                                { capture: true });
        document.addEventListener("pointerdown", (event) => { if (event.pointerType !== "mouse") note(); },
                                  { capture: true });
      }),
    presses: () => tab.evaluate(() => pressFrames),
  };
  try {
    await game.started();
  } catch (error) {
    await tab.close();
    throw error;
  }
  return game;
}

// Plays one game with `press`: the press that starts it, one more 20
// frames in, then none until the bird falls out, which must be in the
// frame the rules give for exactly those two flaps. `meanwhile` runs while
// the game goes on, after the second press.
async function playTwoFlaps(game, press, meanwhile = async () => {}) {
  const before = (await game.presses()).length;
  await press();
  await game.waitForPhase(PHASE.playing);
  const started = await game.hook("game_started_at");
  await game.waitForFrame(started + 20);
  await press();
  await meanwhile();
  await game.waitForPhase(PHASE.over);
  const ended = await game.hook("game_ended_at");
  const flaps = (await game.presses()).slice(before).map((frame) => frame - started + 1);
  assert.equal(flaps.length, 2, `two presses, taken in game frames ${flaps}`);
  assert.equal(flaps[0], 1, "the first press starts the game");
  assert.equal(ended - started + 1, framesUntilTheBirdFallsOut(flaps),
               `the game of flaps in frames ${flaps}: exactly one flap a press`);
  console.log(`  ${NAME}: flaps in game frames ${flaps}, the bird out in frame ${ended - started + 1}`);
  return ended;
}

// After a crash: the game-over line on the picture, and the next press
// starts a new game.
async function expectOverThenRestart(game, press, ended, picture) {
  await game.waitForFrame(ended + 3);
  const over = await game.shot(`over-${picture.name}`);
  const line = { x: picture.x + picture.w * 0.2, y: picture.y + picture.h * 0.4, w: picture.w * 0.6, h: picture.h * 0.2 };
  const box = Object.fromEntries(Object.entries(line).map(([k, v]) => [k, Math.round(v * picture.scale)]));
  assert.ok(countPixels(over, box, near(GAME_OVER_COLOUR, 40)) > 200 * picture.scale ** 2, "the game-over line");
  await press();
  await game.waitForPhase(PHASE.playing);
  assert.ok((await game.hook("game_started_at")) > ended, "a new game");
}

// Where the page's #turn line is, or null while it is not shown.
const turnLine = (game) =>
  game.evaluate(() => {
    const box = document.getElementById("turn").getBoundingClientRect();
    return box.width > 0 ? { x: box.x, y: box.y, w: box.width, h: box.height } : null;
  });

describe(`the page in ${NAME}`, () => {
  test(`shows the desktop's start-up picture on the renderer it picks (${NAME})`, async () => {
    const game = await openGame({ renderer: null });
    try {
      const shot = await game.shot("idle");
      const { differing, largest, pixels, sizes } = pixelDifference(shot, nativeIdle);
      assert.equal(sizes, undefined, `sizes ${sizes}`);
      console.log(`  ${NAME}, renderer ${await game.hook("renderer")}: ${differing} of ${pixels} pixels ` +
                  `differ from the desktop's by more than 24 of 255, the most by ${largest}`);
      assert.ok(differing < pixels / 1000, `${differing} pixels differ, by up to ${largest}`);
      assert.equal(await game.hook("phase"), PHASE.idle);
    } finally {
      await game.close();
    }
  });

  test(`Space: one flap a press, the crash in the rules' frame, Space starts the next game (${NAME})`, async () => {
    const game = await openGame();
    try {
      await game.watchPresses();
      const space = () => game.pressSpace();
      const ended = await playTwoFlaps(game, space);
      await expectOverThenRestart(game, space, ended, { name: "space", x: 0, y: 0, w: WIDTH, h: HEIGHT, scale: 1 });
    } finally {
      await game.close();
    }
  });

  test(`a tap on a phone held sideways: one flap, and the next game after a crash (${NAME})`, needsTouch, async () => {
    const [width, height, scale] = [844, 390, 3];
    const game = await openGame({ width, height, scale, touch: true });
    try {
      await game.watchPresses();
      const tap = () => game.tap(width / 2, height / 2);
      const ended = await playTwoFlaps(game, tap);
      // 844 x 390: the picture 709 x 390 in the middle.
      const picture = { name: "tap", x: (width - 709) / 2, y: 0, w: 709, h: 390, scale };
      await expectOverThenRestart(game, tap, ended, picture);
    } finally {
      await game.close();
    }
  });

  test(`a resize mid-game: the game goes on, letterboxed at the new size (${NAME})`, async () => {
    const game = await openGame();
    try {
      await game.watchPresses();
      // From 1000 x 550 to 600 x 800: the picture 600 x 330, bars above and
      // below; none of it a line to turn, on a desktop.
      await playTwoFlaps(game, () => game.pressSpace(), () => game.resize(600, 800));
      const frames = await game.hook("game_frames");
      await game.waitForFrame(frames + 5);
      const size = await game.evaluate(() => {
        const canvas = document.getElementById("canvas");
        return [innerWidth, innerHeight, canvas.width, canvas.height];
      });
      // The canvas is the picture alone; the bars are the page's.
      assert.deepEqual(size, [600, 800, 600, 330], "the window, and the canvas's own pixels");
      const shot = await game.shot("resized");
      const band = { x: 0, y: 0, w: 600, h: 230 };
      for (const [label, bar] of [["top bar", band], ["bottom bar", { ...band, y: 800 - 230 }]]) {
        assert.equal(countPixels(shot, bar, BLACK), bar.w * bar.h, `the ${label} wholly black`);
      }
      const picture = { x: 0, y: 240, w: 600, h: 320 };
      assert.ok(countPixels(shot, picture, BLACK) < (picture.w * picture.h) / 20, "the picture between the bars");
      assert.equal(await turnLine(game), null, "no line to turn without a touch screen");
    } finally {
      await game.close();
    }
  });

  test(`reloads and plays with its server gone, after one visit (${NAME})`, async () => {
    // A server of its own, so that the page keeps its files for itself.
    const own = await serveFolder(pageFolder);
    let game;
    try {
      game = await openGame({ address: own.address });
      await game.waitFor(() => navigator.serviceWorker.controller !== null);
      await own.stop();
      await game.reload();
      await game.started();
      await game.pressSpace();
      await game.waitForPhase(PHASE.playing);
    } finally {
      await game?.close();
      await own.stop();
    }
  });

  test(`shows the loading bar's track as well as how far it has come (${NAME})`, async () => {
    // The page's server behind one that sends the first half of
    // skimwing.wasm (uncompressed) and holds the rest back: the page waits
    // with the bar about half way.
    const held = [];
    const holding = createServer((asked, answer) => {
      const wasm = asked.url.startsWith("/skimwing.wasm");
      const headers = { ...asked.headers };
      if (wasm) delete headers["accept-encoding"];
      const onward = request(new URL(asked.url, server.address), { method: asked.method, headers }, (response) => {
        answer.writeHead(response.statusCode, response.headers);
        if (!wasm) {
          response.pipe(answer);
          return;
        }
        const half = Number(response.headers["content-length"]) / 2;
        let sent = 0;
        held.push(answer);
        response.on("data", (chunk) => {
          if (sent < half) answer.write(chunk.subarray(0, half - sent));
          sent += chunk.length;
        });
      });
      asked.pipe(onward);
    });
    await new Promise((done) => holding.listen(0, "127.0.0.1", done));
    const tab = await engine.open(`http://127.0.0.1:${holding.address().port}/?renderer=software`,
                                  { width: WIDTH, height: HEIGHT });
    try {
      // Everything come but the rest of skimwing.wasm, and drawn.
      await tab.waitFor(() => document.getElementById("loading-bar").value >=
        FILE_SIZES["skimwing.js"] + FILE_SIZES["skimwing.data"] + Math.floor(FILE_SIZES["skimwing.wasm"] / 2));
      await tab.evaluate(() => new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn))));
      const bar = await tab.evaluate(() => {
        const element = document.getElementById("loading-bar");
        const box = element.getBoundingClientRect();
        return { x: box.x, y: box.y, w: box.width, h: box.height, part: element.value / element.max };
      });
      const png = await tab.screenshot();
      writeFileSync(join(shots, `loading-${which}.png`), png);
      const shot = decodePng(png);
      // A strip through the bar's middle, clear of its rounded ends.
      const strip = (from, to) => ({
        x: Math.round(bar.x + bar.w * from), y: Math.round(bar.y + bar.h / 2) - 1, w: Math.round(bar.w * (to - from)), h: 2,
      });
      const done = strip(0.05, bar.part - 0.05);
      const left = strip(bar.part + 0.05, 0.95);
      assert.ok(bar.part > 0.1 && bar.part < 0.9, `the bar ${bar.part} of the way`);
      const bright = (r, g, b) => Math.min(r, g, b) > 200;
      const track = (r, g, b) => Math.min(r, g, b) >= 30 && Math.max(r, g, b) <= 160;
      assert.equal(countPixels(shot, done, bright), done.w * done.h, "the part come so far, bright");
      assert.equal(countPixels(shot, left, track), left.w * left.h, "the part still to come, grey on the black");
    } finally {
      await tab.close();
      for (const answer of held) answer.destroy();
      await new Promise((done) => holding.close(done));
    }
  });

  // A touch screen held upright says to turn it, in the bar above the
  // picture; held sideways, nothing but the picture.
  const SHAPES = [
    ["a phone held upright", 390, 844, 3, true],
    ["a phone held sideways", 844, 390, 3, false],
    ["a tablet held upright", 1024, 1366, 2, true],
  ];
  for (const [shape, width, height, scale, shown] of SHAPES) {
    test(`on ${shape}, ${shown ? "a line and an icon in the bar say to turn it" : "no line to turn"} (${NAME})`,
         needsTouch, async () => {
      const game = await openGame({ width, height, scale, touch: true });
      try {
        const slug = `turn-${width}x${height}`;
        const shot = await game.shot(slug);
        const canvas = await game.evaluate(() => {
          const { width: w, height: h } = document.getElementById("canvas");
          return [w, h];
        });
        console.log(`  ${NAME}, ${shape}: canvas ${canvas.join(" x ")}, screenshots/${slug}-${which}.png`);
        const line = await turnLine(game);
        if (!shown) {
          assert.equal(line, null);
          return;
        }
        // Within the bar above the picture, which is 0.55 of the width tall.
        const bar = (height - width * 0.55) / 2;
        assert.ok(line && line.y >= 0 && line.y + line.h <= bar + 0.5, `the line ${JSON.stringify(line)} in the bar`);
        const text = await game.evaluate(() => document.getElementById("turn").textContent.trim());
        assert.equal(text, "Turn your phone sideways to play");
        const box = { x: 0, y: 0, w: width * scale, h: Math.floor(bar * scale) };
        const light = (r, g, b) => Math.min(r, g, b) > 150;
        assert.ok(countPixels(shot, box, light) > 500 * scale ** 2, "the line and its icon drawn on the black");
        // A tap on the line itself is the game's.
        await game.watchPresses();
        await game.tap(line.x + line.w / 2, line.y + line.h / 2);
        await game.waitForPhase(PHASE.playing);
        // Turned: the line goes, and the game goes on.
        const frames = await game.hook("game_frames");
        await game.resize(height, width);
        await game.waitForFrame(frames + 10);
        assert.equal(await turnLine(game), null, "no line once turned");
        await game.shot(`${slug}-turned`);
      } finally {
        await game.close();
      }
    });
  }
});
