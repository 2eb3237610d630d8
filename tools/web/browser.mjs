// What the page's browser test, its measurements and its bench share: the
// page's own server on a folder, and the browsers as they start them:
// headless Chromium; Firefox ESR, headless; WebKitGTK's MiniBrowser through
// its WebDriver, on an X display of its own (Xvfb, with openbox).
import { spawn } from "node:child_process";
import { accessSync, constants, readdirSync } from "node:fs";
import { delimiter, dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const SERVER = join(dirname(fileURLToPath(import.meta.url)), "server.mjs");

// Ends a child process by its id (SIGTERM) and waits until it has ended.
function stopper(child) {
  return async () => {
    if (child.exitCode !== null || child.signalCode !== null) return;
    const ended = new Promise((done) => child.on("exit", done));
    child.kill("SIGTERM");
    await ended;
  };
}

// tools/web/server.mjs on FOLDER, on a free port: resolves, once it
// listens, to its address, its process id and a stop that waits for it to
// end; rejects if it ends first.
export function serveFolder(folder) {
  const child = spawn(process.execPath, [SERVER, folder, "0"], { stdio: ["ignore", "pipe", "inherit"] });
  const stop = stopper(child);
  return new Promise((done, failed) => {
    let said = "";
    child.stdout.on("data", (chunk) => {
      said += chunk;
      const found = said.match(/listening on (\S+)/);
      if (found) done({ address: found[1], pid: child.pid, stop });
    });
    child.on("exit", (code) => failed(new Error(`the server of ${folder} ended with ${code}`)));
  });
}

// A program on the PATH, or null.
function onPath(name) {
  for (const folder of (process.env.PATH ?? "").split(delimiter)) {
    try {
      accessSync(join(folder, name), constants.X_OK);
      return join(folder, name);
    } catch {}
  }
  return null;
}

// The browser: SKIMWING_CHROMIUM, else chromium on the PATH; null if none.
export function chromiumPath() {
  return process.env.SKIMWING_CHROMIUM || onPath("chromium");
}

// Firefox: SKIMWING_FIREFOX, else Debian's firefox-esr; null if none.
export function firefoxPath() {
  return process.env.SKIMWING_FIREFOX || onPath("firefox-esr");
}

// WebKitGTK's browser for automation (libwebkit2gtk-4.1-0 has it beside
// its other programs, in the architecture's own folder): SKIMWING_MINIBROWSER,
// else that one; null if none.
export function miniBrowserPath() {
  if (process.env.SKIMWING_MINIBROWSER) return process.env.SKIMWING_MINIBROWSER;
  for (const folder of readdirSync("/usr/lib")) {
    const path = join("/usr/lib", folder, "webkit2gtk-4.1/MiniBrowser");
    try {
      accessSync(path, constants.X_OK);
      return path;
    } catch {}
  }
  return null;
}

// Chromium's own calls home find no network here, and fail many at a time;
// Playwright adds --headless and --no-sandbox itself.
export const CHROMIUM_ARGS = ["--disable-gpu", "--disable-quic", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync"];

// Firefox's settings for the test: no first-run pages or calls home, and,
// for `touch`, a touch screen as its only pointer (touch events, and the
// page's `pointer: coarse`), as on a phone.
export function firefoxPreferences({ touch = false } = {}) {
  return {
    "browser.shell.checkDefaultBrowser": false,
    "datareporting.policy.dataSubmissionEnabled": false,
    "app.update.disabledForTesting": true,
    ...(touch ? { "dom.w3c_touch_events.enabled": 1, "ui.primaryPointerCapabilities": 1 } : {}),
  };
}

// Waits for the line `pattern` matches on a child's stream; rejects if the
// child ends first.
function lineOf(child, stream, pattern, what) {
  return new Promise((done, failed) => {
    let said = "";
    stream.on("data", (chunk) => {
      said += chunk;
      const found = said.match(pattern);
      if (found) done(found);
    });
    child.on("exit", (code) => failed(new Error(`${what} ended with ${code} before it was ready`)));
    child.on("error", failed);
  });
}

// An X server of its own (Xvfb) on a display it finds free: resolves to
// the display (":N"), its process id and a stop.
export async function startXvfb({ width = 1920, height = 1080 } = {}) {
  // Its words on the displays it found taken are shown only if it fails.
  const child = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", `${width}x${height}x24`, "-nolisten", "tcp"],
                      { stdio: ["ignore", "ignore", "pipe", "pipe"] });
  let said = "";
  child.stderr.on("data", (chunk) => { said += chunk; });
  const [, display] = await lineOf(child, child.stdio[3], /^(\d+)\n/, "Xvfb").catch((error) => {
    throw new Error(`${error.message}: ${said}`);
  });
  return { display: `:${display}`, pid: child.pid, stop: stopper(child) };
}

// openbox on the X `display`: resolves, once it manages the screen, to its
// process id and a stop.
export async function startWindowManager(display) {
  const child = spawn("openbox", ["--sm-disable", "--startup", "echo ready"],
                      { stdio: ["ignore", "pipe", "ignore"], env: { ...process.env, DISPLAY: display } });
  await lineOf(child, child.stdout, /^ready$/m, "openbox");
  return { pid: child.pid, stop: stopper(child) };
}

// WebKitGTK's WebDriver on a free port, starting its browsers on the X
// `display`: resolves to its address, its process id and a stop.
export async function startWebKitDriver(display) {
  const path = onPath("WebKitWebDriver");
  if (!path) throw new Error("no WebKitWebDriver on PATH (Debian's webkit2gtk-driver)");
  // It takes the port it is given; one free a moment ago, from the system.
  const { createServer } = await import("node:net");
  const port = await new Promise((done) => {
    const probe = createServer().listen(0, "127.0.0.1", () => {
      const { port: free } = probe.address();
      probe.close(() => done(free));
    });
  });
  const child = spawn(path, [`--port=${port}`, "--host=local"], {
    stdio: ["ignore", "ignore", "pipe"],
    env: { ...process.env, DISPLAY: display, GDK_BACKEND: "x11" },
  });
  child.stderr.on("data", (chunk) => process.stderr.write(chunk));
  const address = `http://127.0.0.1:${port}`;
  const stop = stopper(child);
  // Ready once it answers its status.
  for (let tries = 0; ; ++tries) {
    try {
      const answer = await fetch(`${address}/status`);
      if (answer.ok) break;
    } catch (error) {
      if (child.exitCode !== null || tries > 100) {
        await stop();
        throw new Error(`WebKitWebDriver did not answer on ${address} (${error.message})`);
      }
    }
    await new Promise((done) => setTimeout(done, 50));
  }
  return { address, pid: child.pid, stop };
}
