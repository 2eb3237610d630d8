// Asks tools/web/server.mjs what a browser and a stray client would, over a
// small folder of the page's kinds of files.
//   node --test tests/web/server_test.mjs
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const repo = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const folder = mkdtempSync(join(tmpdir(), "skimwing-server-"));
let server;
let port;

before(async () => {
  writeFileSync(join(folder, "index.html"), "<!doctype html><title>page</title>");
  writeFileSync(join(folder, "skimwing.wasm"), "raw wasm");
  writeFileSync(join(folder, "skimwing.wasm.br"), "brotli'd");
  writeFileSync(join(folder, "skimwing.wasm.gz"), "gzip'd!");
  writeFileSync(join(folder, "skimwing.js"), "raw js");
  writeFileSync(join(folder, "cmake.configure.log"), "the build's log");
  mkdirSync(join(folder, "test"));
  writeFileSync(join(folder, "test", "index.html"), "another build's page");
  server = spawn(process.execPath, [join(repo, "tools/web/server.mjs"), folder, "0"], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  port = await new Promise((resolvePort) => {
    let said = "";
    server.stdout.on("data", (chunk) => {
      said += chunk;
      const found = said.match(/listening on http:\/\/127\.0\.0\.1:(\d+)\//);
      if (found) resolvePort(Number(found[1]));
    });
  });
});

after(() => {
  server.kill("SIGTERM");
  rmSync(folder, { recursive: true, force: true });
});

// One request as sent, path and all, not cleaned up by a URL parser.
function ask(path, headers = {}, method = "GET") {
  return new Promise((done, fail) => {
    const sent = request({ host: "127.0.0.1", port, path, method, headers }, (response) => {
      let body = "";
      response.on("data", (chunk) => { body += chunk; });
      response.on("end", () => done({ status: response.statusCode, headers: response.headers, body }));
    });
    sent.on("error", fail);
    sent.end();
  });
}

describe("the page's server", () => {
  // What each address gets: only the page's own files, and a bad address
  // a 400 rather than the end of the server.
  const ADDRESSES = [
    ["/", 200, "<!doctype html><title>page</title>"],
    ["/index.html", 200, "<!doctype html><title>page</title>"],
    ["/%E0", 400],
    ["/%", 400],
    ["/cmake.configure.log", 404],
    ["/test/index.html", 404],
    ["/skimwing.wasm.br", 404],
    ["/../index.html", 200, "<!doctype html><title>page</title>"],  // the URL's own dot segments
    ["/%2e%2e/%2e%2e/etc/passwd", 404],
    ["/.hidden.js", 404],
    ["/missing.js", 404],
  ];
  for (const [path, status, body] of ADDRESSES) {
    test(`GET ${path} is ${status}`, async () => {
      const answer = await ask(path);
      assert.equal(answer.status, status);
      if (body !== undefined) assert.equal(answer.body, body);
    });
  }

  test("goes on serving after malformed addresses", async () => {
    for (let i = 0; i < 3; ++i) assert.equal((await ask("/%E0%A4%A")).status, 400);
    assert.equal((await ask("/skimwing.js")).status, 200);
    assert.equal(server.exitCode, null);
  });

  // The copy the browser takes, by its Accept-Encoding; each its own ETag.
  const ENCODINGS = [
    ["gzip, deflate, br", "br", "brotli'd"],
    ["gzip", "gzip", "gzip'd!"],
    ["br;q=0, gzip", "gzip", "gzip'd!"],
    ["identity", undefined, "raw wasm"],
    [undefined, undefined, "raw wasm"],
  ];
  for (const [accepted, encoding, body] of ENCODINGS) {
    test(`sends skimwing.wasm ${encoding ?? "as it is"} for Accept-Encoding: ${accepted}`, async () => {
      const answer = await ask("/skimwing.wasm", accepted ? { "Accept-Encoding": accepted } : {});
      assert.equal(answer.status, 200);
      assert.equal(answer.headers["content-encoding"], encoding);
      assert.equal(answer.headers["content-type"], "application/wasm");
      assert.equal(answer.headers.vary, "Accept-Encoding");
      assert.equal(answer.body, body);
      assert.equal(Number(answer.headers["content-length"]), body.length);
    });
  }

  test("answers 304 to the ETag it gave, and sends the file again once it changed", async () => {
    const first = await ask("/skimwing.js");
    const tag = first.headers.etag;
    assert.match(tag, /^"[A-Za-z0-9_-]+"$/);
    const again = await ask("/skimwing.js", { "If-None-Match": tag });
    assert.deepEqual([again.status, again.body, again.headers.etag], [304, "", tag]);
    const head = await ask("/skimwing.js", {}, "HEAD");
    assert.deepEqual([head.status, head.body, head.headers.etag], [200, "", tag]);
    const brotli = await ask("/skimwing.wasm", { "Accept-Encoding": "br" });
    const plain = await ask("/skimwing.wasm");
    assert.notEqual(brotli.headers.etag, plain.headers.etag, "one tag per encoding");

    writeFileSync(join(folder, "skimwing.js"), "the next build's js");
    const changed = await ask("/skimwing.js", { "If-None-Match": tag });
    assert.equal(changed.status, 200);
    assert.equal(changed.body, "the next build's js");
    assert.notEqual(changed.headers.etag, tag);
  });

  test("refuses what is not a read", async () => {
    assert.equal((await ask("/index.html", {}, "POST")).status, 405);
  });
});
