// What the page's browser test, its measurements and its bench share: the
// page's own server on a folder, and headless Chromium as they start it.
import { spawn } from "node:child_process";
import { accessSync, constants } from "node:fs";
import { delimiter, dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const SERVER = join(dirname(fileURLToPath(import.meta.url)), "server.mjs");

// tools/web/server.mjs on FOLDER, on a free port: resolves, once it
// listens, to its address, its process id and a stop that waits for it to
// end; rejects if it ends first.
export function serveFolder(folder) {
  const child = spawn(process.execPath, [SERVER, folder, "0"], { stdio: ["ignore", "pipe", "inherit"] });
  const stop = async () => {
    if (child.exitCode !== null || child.signalCode !== null) return;
    const ended = new Promise((done) => child.on("exit", done));
    child.kill("SIGTERM");
    await ended;
  };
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

// The browser: SKIMWING_CHROMIUM, else chromium on the PATH; null if none.
export function chromiumPath() {
  if (process.env.SKIMWING_CHROMIUM) return process.env.SKIMWING_CHROMIUM;
  for (const folder of (process.env.PATH ?? "").split(delimiter)) {
    try {
      accessSync(join(folder, "chromium"), constants.X_OK);
      return join(folder, "chromium");
    } catch {}
  }
  return null;
}

// Chromium's own calls home find no network here, and fail many at a time;
// Playwright adds --headless and --no-sandbox itself.
export const CHROMIUM_ARGS = ["--disable-gpu", "--disable-quic", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync"];
