// Asks tools/web/server.mjs what a browser and a stray client would, over a
// small folder of the page's kinds of files, also while that folder
// changes under it as a build beside it changes it.
//   node --test tests/web/server_test.mjs
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn, spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import {
  mkdirSync, mkdtempSync, rmSync, symlinkSync, utimesSync, writeFileSync,
} from "node:fs";
import { rm, writeFile } from "node:fs/promises";
import { Agent, request } from "node:http";
import { connect } from "node:net";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const repo = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const SERVER = join(repo, "tools/web/server.mjs");
const work = mkdtempSync(join(tmpdir(), "skimwing-server-"));
const folder = join(work, "page");
let server;
let port;

// The server on `folder`, started by `command` (which ends in its own
// arguments); resolves to the process and its port once it listens.
function startServer(command = [process.execPath, SERVER, folder, "0"]) {
  const child = spawn(command[0], command.slice(1), { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((done, failed) => {
    let said = "";
    child.stdout.on("data", (chunk) => {
      said += chunk;
      const found = said.match(/listening on http:\/\/127\.0\.0\.1:(\d+)\//);
      if (found) done({ child, port: Number(found[1]) });
    });
    child.on("exit", (code) => failed(new Error(`the server ended with ${code}`)));
  });
}

before(async () => {
  mkdirSync(folder);
  writeFileSync(join(folder, "index.html"), "<!doctype html><title>page</title>");
  writeFileSync(join(folder, "skimwing.wasm"), "raw wasm");
  writeFileSync(join(folder, "skimwing.wasm.br"), "brotli'd");
  writeFileSync(join(folder, "skimwing.wasm.gz"), "gzip'd!");
  writeFileSync(join(folder, "skimwing.js"), "raw js");
  writeFileSync(join(folder, "cmake.configure.log"), "the build's log");
  mkdirSync(join(folder, "test"));
  writeFileSync(join(folder, "test", "index.html"), "another build's page");
  // Links: one to a file outside the folder, one to the page's own file,
  // and a named pipe, which is no file to send.
  writeFileSync(join(work, "secret.txt"), "not the page's");
  symlinkSync(join(work, "secret.txt"), join(folder, "leak.js"));
  symlinkSync("/etc/passwd", join(folder, "passwd.js"));
  symlinkSync("skimwing.js", join(folder, "alias.js"));
  execFileSync("mkfifo", [join(folder, "pipe.js")]);
  ({ child: server, port } = await startServer());
});

after(() => {
  server.kill("SIGTERM");
  rmSync(work, { recursive: true, force: true });
});

// One request as sent, path and all, not cleaned up by a URL parser; the
// body as bytes in `bytes`, as text in `body`. Fails if no whole answer
// comes within 10 s (a body shorter than its length never ends).
function ask(path, headers = {}, method = "GET", { agent, at = port } = {}) {
  return new Promise((done, fail) => {
    const sent = request({ host: "127.0.0.1", port: at, path, method, headers, agent }, (response) => {
      const parts = [];
      response.on("data", (chunk) => parts.push(chunk));
      response.on("end", () => {
        const bytes = Buffer.concat(parts);
        done({ status: response.statusCode, headers: response.headers, bytes, body: bytes.toString() });
      });
      response.on("error", fail);
    });
    sent.setTimeout(10_000, () => sent.destroy(new Error(`no whole answer to ${path}`)));
    sent.on("error", fail);
    sent.end();
  });
}

// The tag the server gives a body: from its content.
const tagOf = (bytes) => `"${createHash("sha256").update(bytes).digest("base64url").slice(0, 27)}"`;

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
    ["/leak.js", 404],  // links that lead out of the folder
    ["/passwd.js", 404],
    ["/alias.js", 200, "raw js"],  // one that stays inside it
    ["/pipe.js", 404],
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
    ["BR;Q=0, gzip", "gzip", "gzip'd!"],  // names and parameters in any case
    ["br ; q=0.000, GZIP", "gzip", "gzip'd!"],
    ["br;q=0.5, gzip;q=0.9", "gzip", "gzip'd!"],  // the heavier wins
    ["br;q=nonsense, gzip", "gzip", "gzip'd!"],  // a weight that is none refuses
    ["*", "br", "brotli'd"],
    ["gzip;q=0, *;q=0.1", "br", "brotli'd"],
    ["*;q=0", undefined, "raw wasm"],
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

// A folder that changes while it is served, and a server short of
// descriptors: each answer is a file as it was, whole, and the server
// goes on. Twelve clients poll on kept-alive connections while the folder
// changes, as a page's tabs do beside a build.
describe("the page's server while its folder changes", () => {
  const poll = async (path, headers, changing) => {
    const agent = new Agent({ keepAlive: true, maxSockets: 12 });
    const answers = [];
    try {
      const client = async () => {
        for (let i = 0; i < 40; ++i) answers.push(await ask(path, headers, "GET", { agent }));
      };
      await Promise.all([...Array(12)].map(client));
    } finally {
      agent.destroy();
      await changing.stop();
    }
    return answers;
  };
  // Runs CHANGE over and over until stopped.
  const keepChanging = (change) => {
    let going = true;
    const loop = (async () => { while (going) await change(); })();
    return { stop: () => { going = false; return loop; } };
  };
  const big = (fill, size) => Buffer.alloc(size, fill);

  const CHANGES = [
    // A build deletes each compressed copy before it writes it anew.
    ["the compressed copies deleted and written anew", "/skimwing.data", { "Accept-Encoding": "br, gzip" },
      async () => {
        for (const suffix of [".br", ".gz"]) {
          await rm(join(folder, `skimwing.data${suffix}`), { force: true });
          await writeFile(join(folder, `skimwing.data${suffix}`), big(suffix === ".br" ? 0x62 : 0x67, 300_000));
        }
      }],
    // The file rewritten in place, a size of its own each time.
    ["the file rewritten in place", "/skimwing.data", {}, async () => {
      await writeFile(join(folder, "skimwing.data"), big(0x31, 1_000_000));
      await writeFile(join(folder, "skimwing.data"), big(0x32, 600_000));
    }],
  ];
  for (const [name, path, headers, change] of CHANGES) {
    test(`answers whole files and goes on: ${name}`, async () => {
      writeFileSync(join(folder, "skimwing.data"), big(0x30, 800_000));
      const answers = await poll(path, headers, keepChanging(change));
      for (const answer of answers) {
        assert.equal(answer.status, 200);
        assert.equal(answer.bytes.length, Number(answer.headers["content-length"]), "the length it said");
        assert.equal(answer.headers.etag, tagOf(answer.bytes), "the tag of what it sent");
      }
      assert.equal(server.exitCode, null, "still serving");
      assert.equal((await ask("/index.html")).status, 200);
    });
  }

  test("sends a file rewritten with the same size and time, not 304, to the old tag", async () => {
    // Settled first: the server trusts a file's change time once it is
    // older than its clock's grain.
    // Each build's files carry the time of its commit, as a release's do.
    const worker = join(folder, "skimwing-sw.js");
    const commitTime = 1_700_000_000;
    writeFileSync(worker, "const CACHE = 'skimwing-aaaa';");
    utimesSync(worker, commitTime, commitTime);
    await new Promise((done) => setTimeout(done, 2500));
    const { etag } = (await ask("/skimwing-sw.js")).headers;
    assert.equal((await ask("/skimwing-sw.js", { "If-None-Match": etag })).status, 304);
    // As cp -p, rsync -a or tar put a new build's file in place.
    writeFileSync(worker, "const CACHE = 'skimwing-bbbb';");
    utimesSync(worker, commitTime, commitTime);
    const answer = await ask("/skimwing-sw.js", { "If-None-Match": etag });
    assert.deepEqual([answer.status, answer.body], [200, "const CACHE = 'skimwing-bbbb';"]);
  });

  test("out of descriptors, refuses connections for a moment and serves again", async () => {
    const short = await startServer(["bash", "-c", `ulimit -n 64 && exec "$@"`, "bash",
      process.execPath, SERVER, folder, "0"]);
    const idle = [];
    try {
      for (let i = 0; i < 100; ++i) {
        const socket = connect(short.port, "127.0.0.1");
        socket.on("error", () => {});
        idle.push(socket);
      }
      await Promise.all(idle.map((socket) => new Promise((done) => {
        socket.on("connect", done);
        socket.on("close", done);
      })));
      let answer;
      for (let tries = 0; tries < 20 && answer?.status !== 200; ++tries) {
        answer = await ask("/skimwing.js", {}, "GET", { at: short.port }).catch((error) => ({ error }));
        if (answer.status !== 200) await new Promise((done) => setTimeout(done, 100));
      }
      assert.equal(answer.status, 200, `answered ${answer.error ?? answer.status}`);
      assert.equal(short.child.exitCode, null, "still serving");
    } finally {
      for (const socket of idle) socket.destroy();
      short.child.kill("SIGTERM");
    }
  });
});

// Arguments it cannot serve with: one line saying why, no stack trace.
describe("the page's server given bad arguments", () => {
  const CASES = [
    [[process.execPath, SERVER, "FOLDER", "99999"], 2, /^server\.mjs: the port is a number from 0 to 65535, not 99999$/],
    [[process.execPath, SERVER, "FOLDER", "-1"], 2, /^server\.mjs: the port is a number/],
    [[process.execPath, SERVER], 2, /^usage: server\.mjs FOLDER/],
    [[process.execPath, SERVER, "/nonexistent/folder"], 1, /^server\.mjs: cannot serve \/nonexistent\/folder: no such folder$/],
    [[process.execPath, SERVER, "FOLDER", "PORT"], 1, /^server\.mjs: cannot serve on 127\.0\.0\.1:\d+: .*EADDRINUSE/],
    [[join(repo, "tools/web/serve"), "99999"], 1, /^skimwing web: the port is a number from 0 to 65535, not 99999$/],
    [[join(repo, "tools/web/serve"), "--host"], 1, /^skimwing web: --host needs an address$/],
  ];
  for (const [command, status, expected] of CASES) {
    const shown = command.map((each) => (each === process.execPath ? "node" : each.replace(`${repo}/`, ""))).join(" ");
    test(`${shown}: exit ${status}`, () => {
      const given = command.map((each) => (each === "FOLDER" ? folder : each === "PORT" ? String(port) : each));
      const ran = spawnSync(given[0], given.slice(1), { encoding: "utf8", timeout: 10_000 });
      assert.equal(ran.status, status);
      assert.match(ran.stderr.trim(), expected);
      assert.equal(ran.stderr.trim().split("\n").length, 1, `one line: ${ran.stderr}`);
    });
  }
});
