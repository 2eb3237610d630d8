// The page as it is deployed, in headless Chromium: files of another build
// beside it say so in place of the picture, a failure after the game's
// code ran leaves no loading line standing, and the offline copy, deleted
// while the game runs, is whole again after one visit with the network.
//
//   node --test tests/web/deploy_test.mjs
// The page, the modules and the browser as for browser_test.mjs
// (SKIMWING_WEB_PAGE, SKIMWING_NODE_MODULES, SKIMWING_CHROMIUM).
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { writeFileSync, mkdirSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { CHROMIUM_ARGS, chromiumPath, serveFolder } from "../../tools/web/browser.mjs";

const repo = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const pageFolder = resolve(process.env.SKIMWING_WEB_PAGE ?? join(repo, "build-web/test"));
const modules = process.env.SKIMWING_NODE_MODULES ?? join(repo, "build-web/node/node_modules");
const shots = join(pageFolder, "screenshots");
const { chromium } = createRequire(join(modules, "index.js"))("playwright-core");
const VIEWPORT = { width: 1000, height: 550 };

let server;
let browser;

before(async () => {
  mkdirSync(shots, { recursive: true });
  server = await serveFolder(pageFolder);
  const executablePath = chromiumPath();
  if (!executablePath) throw new Error("no chromium on PATH");
  browser = await chromium.launch({ executablePath, args: CHROMIUM_ARGS });
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

const gameRuns = () => {
  try {
    return Module._skimwing_test_game_frames() > 3;
  } catch {
    return false;
  }
};

describe("the page deployed", () => {
  // A file of the page replaced by what BODY makes of it, as a deploy that
  // mixes two builds serves it.
  const replaced = (make) => async (route) => {
    const response = await route.fetch();
    await route.fulfill({ response, body: make(Buffer.from(await response.body())) });
  };
  const MIXES = [
    ["skimwing.js of another build, longer", "**/skimwing.js",
      replaced((body) => Buffer.concat([body, Buffer.from("\n// another build\n")])),
      /^skimwing: cannot load skimwing\.js: it is from another build than this page \(\d+ bytes, not \d+\)$/],
    // One line break made another: the same size and the same program,
    // but not the bytes this page was built with.
    ["skimwing.js of another build, of the same size", "**/skimwing.js",
      replaced((body) => {
        const copy = Buffer.from(body);
        copy[copy.indexOf(0x0a)] = 0x0d;
        return copy;
      }),
      /^skimwing: cannot load skimwing\.js: it is from another build than this page \(the same size, another digest\)$/],
    ["skimwing.wasm of another build, longer", "**/skimwing.wasm",
      replaced((body) => Buffer.concat([body, Buffer.alloc(100)])),
      /^skimwing: cannot load skimwing\.wasm: it is from another build than this page \(\d+ bytes, not \d+\)$/],
    // An error once the game's code has run, before its first picture.
    ["an error after the game's code ran", null, null, /^skimwing: the game cannot start \(.*broken after the start\)$/],
  ];
  for (const [name, files, answer, expected] of MIXES) {
    test(`says which file does not belong: ${name}`, async () => {
      const context = await browser.newContext({ viewport: VIEWPORT });
      const page = await context.newPage();
      try {
        if (files) await page.route(files, answer);
        if (!files) {
          await page.addInitScript(() => {
            const ask = window.requestAnimationFrame.bind(window);
            let thrown = false;
            window.requestAnimationFrame = (callback) => ask((time) => {
              if (!thrown && globalThis.Module?.calledRun) {
                thrown = true;
                throw new Error("broken after the start");
              }
              callback(time);
            });
          });
        }
        await page.goto(`${server.address}?renderer=software`);
        const message = page.locator("#message");
        await message.waitFor({ state: "visible", timeout: 30_000 });
        assert.match(await message.textContent(), expected);
        assert.equal(await page.locator("#loading").isVisible(), false, "no loading line");
        writeFileSync(join(shots, `mixed-${name.replace(/\W+/g, "-")}.png`), await page.screenshot({ type: "png" }));
      } finally {
        await context.close();
      }
    });
  }

  test("fills its offline copy again after the caches are deleted while it runs", async () => {
    const context = await browser.newContext({ viewport: VIEWPORT });
    try {
      const page = await context.newPage();
      const address = `${server.address}?renderer=software`;
      await page.goto(address);
      await page.waitForFunction(gameRuns, null, { timeout: 30_000 });
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      const kept = () => page.evaluate(async () => {
        const names = await caches.keys();
        return names.length === 1 ? (await (await caches.open(names[0])).keys()).length : 0;
      });
      const whole = await kept();
      assert.ok(whole > 0);

      // Mid-game, as a person clearing the site's storage does.
      await page.keyboard.press("Space");
      await page.evaluate(async () => {
        for (const name of await caches.keys()) await caches.delete(name);
      });
      // One visit with the network.
      await page.reload();
      await page.waitForFunction(gameRuns, null, { timeout: 30_000 });
      await page.waitForFunction(async (count) => {
        const names = await caches.keys();
        return names.length === 1 && (await (await caches.open(names[0])).keys()).length === count;
      }, whole, { timeout: 30_000, polling: 100 });

      await context.setOffline(true);
      await page.reload();
      await page.waitForFunction(gameRuns, null, { timeout: 30_000 });
      assert.equal(await page.locator("#message").isVisible(), false);
    } finally {
      await context.close();
    }
  });
});
