// The page as it is deployed, in one browser engine: files of another
// build beside it say so in place of the picture, a failure after the
// game's code ran leaves no loading line standing, and the offline copy,
// deleted while the game runs, is whole again after one visit with the
// network. The same cases run in Chromium, Firefox ESR and WebKitGTK
// (tools/web/engines.mjs), on one folder that each case changes as a
// deploy would, and gives back.
//
//   SKIMWING_ENGINE=chromium|firefox|webkit node --test tests/web/deploy_test.mjs
// The page, the drivers and the screenshots as for player_test.mjs
// (SKIMWING_WEB_PAGE, SKIMWING_NODE_MODULES).
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { serveFolder } from "../../tools/web/browser.mjs";
import { engineUnderTest, launchEngine } from "../../tools/web/engines.mjs";

const repo = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const { pageFolder, modules, shots, which, name: NAME } = engineUnderTest(repo);
const SIZE = { width: 1000, height: 550 };

// The page's files, copied, for the cases to change.
const folder = mkdtempSync(join(tmpdir(), "skimwing-deploy-"));
let server;
let engine;

before(async () => {
  mkdirSync(shots, { recursive: true });
  for (const name of readdirSync(pageFolder)) {
    if (/^(index\.html|skimwing[\w.-]*)$/.test(name)) copyFileSync(join(pageFolder, name), join(folder, name));
  }
  server = await serveFolder(folder);
  engine = await launchEngine(which, modules);
});

after(async () => {
  await engine?.close();
  await server?.stop();
  rmSync(folder, { recursive: true, force: true });
});

const gameRuns = () => Module._skimwing_test_game_frames() > 3;
// Waits until the promise `fn(argument)` gives in the page comes true.
async function until(tab, fn, argument, timeout = 30_000) {
  const stop = Date.now() + timeout;
  while (!(await tab.evaluate(fn, argument))) {
    if (Date.now() > stop) throw new Error(`waited ${timeout} ms in vain for ${fn}`);
    await new Promise((done) => setTimeout(done, 100));
  }
}

// The page's NAME as another build of it made it: what CHANGE makes of its
// bytes, served as it is (its compressed copies gone).
function deployed(name, change) {
  const file = join(folder, name);
  writeFileSync(file, change(readFileSync(file)));
  for (const suffix of [".br", ".gz"]) rmSync(file + suffix, { force: true });
  return () => {
    for (const suffix of ["", ".br", ".gz"]) copyFileSync(join(pageFolder, name + suffix), file + suffix);
  };
}

describe(`the page deployed (${NAME})`, () => {
  const MIXES = [
    ["skimwing.js of another build, longer", "skimwing.js",
      (body) => Buffer.concat([body, Buffer.from("\n// another build\n")]),
      /^skimwing: cannot load skimwing\.js: it is from another build than this page \(\d+ bytes, not \d+\)$/],
    // One line break made another: the same size and the same program,
    // but not the bytes this page was built with.
    ["skimwing.js of another build, of the same size", "skimwing.js",
      (body) => {
        const copy = Buffer.from(body);
        copy[copy.indexOf(0x0a)] = 0x0d;
        return copy;
      },
      /^skimwing: cannot load skimwing\.js: it is from another build than this page \(the same size, another digest\)$/],
    ["skimwing.wasm of another build, longer", "skimwing.wasm",
      (body) => Buffer.concat([body, Buffer.alloc(100)]),
      /^skimwing: cannot load skimwing\.wasm: it is from another build than this page \(\d+ bytes, not \d+\)$/],
    // An error once the game's code has run, before its first picture: a
    // page whose first animation frame after the start fails.
    ["an error after the game's code ran", "index.html",
      (body) => Buffer.from(String(body).replace("<head>", `<head>\n<script>
        const ask = window.requestAnimationFrame.bind(window);
        let thrown = false;
        window.requestAnimationFrame = (callback) => ask((time) => {
          if (!thrown && globalThis.Module?.calledRun) {
            thrown = true;
            throw new Error("broken after the start");
          }
          callback(time);
        });
      </script>`)),
      /^skimwing: the game cannot start \(.*broken after the start\)$/],
  ];
  for (const [name, file, change, expected] of MIXES) {
    test(`says which file does not belong: ${name} (${NAME})`, async () => {
      const restore = deployed(file, change);
      const tab = await engine.open(`${server.address}?renderer=software`, SIZE);
      try {
        await tab.waitFor(() => !document.getElementById("message").hidden);
        const [message, loading] = await tab.evaluate(() => [
          document.getElementById("message").textContent, document.getElementById("loading").hidden]);
        assert.match(message, expected);
        assert.equal(loading, true, "no loading line");
        writeFileSync(join(shots, `mixed-${name.replace(/\W+/g, "-")}-${which}.png`), await tab.screenshot());
      } finally {
        await tab.close();
        restore();
      }
    });
  }

  test(`fills its offline copy again after the caches are deleted while it runs (${NAME})`, async () => {
    // A server of its own, so that the page keeps its files for itself,
    // and ends it to be offline.
    const own = await serveFolder(folder);
    const tab = await engine.open(`${own.address}?renderer=software`, SIZE);
    try {
      await tab.waitFor(gameRuns);
      await tab.waitFor(() => navigator.serviceWorker.controller !== null);
      // The files in the one cache the worker keeps, once it is there.
      const kept = () => caches.keys().then(async (names) =>
        (names.length === 1 ? (await (await caches.open(names[0])).keys()).length : 0));
      await until(tab, () => caches.keys().then((names) => names.length === 1));
      const whole = await tab.evaluate(kept);
      assert.ok(whole > 0);

      // Mid-game, as a person clearing the site's storage does.
      await tab.pressSpace();
      await tab.evaluate(() => caches.keys().then((names) => Promise.all(names.map((name) => caches.delete(name)))));
      // One visit with the network.
      await tab.reload();
      await tab.waitFor(gameRuns);
      await until(tab, (wanted) => caches.keys().then(async (names) =>
        names.length === 1 && (await (await caches.open(names[0])).keys()).length === wanted), whole);

      await own.stop();
      await tab.reload();
      await tab.waitFor(gameRuns);
      assert.equal(await tab.evaluate(() => document.getElementById("message").hidden), true);
    } finally {
      await tab.close();
      await own.stop();
    }
  });
});
