// A static file server for the page.
//   node tools/web/server.mjs FOLDER [PORT] [--host ADDRESS]
// PORT 0 (the default) takes any free port; ADDRESS is 127.0.0.1 unless
// given. Prints "listening on URL" once it serves, and serves until it is
// ended (SIGTERM or SIGINT).
//
// It serves only the page's own files, the ones directly in FOLDER with a
// type of the page's (not the build's logs or folders, nor a link that
// leads out of FOLDER), each with an ETag from its content, so that a
// browser that has it asks again and gets 304, and brotli'd or gzip'd from
// the copy beside it (FILE.br, FILE.gz) when the browser takes that.
//
// The folder may change while it serves: a build beside it deletes and
// rewrites files. Each answer is what one open file held when it was read,
// whole, with its length and its tag; a file that is gone is a 404 and a
// file that cannot be opened a 500 or, out of descriptors, a 503, for that
// request alone. The server itself ends only when told to.
import { createServer } from "node:http";
import { createHash } from "node:crypto";
import { constants, readFileSync, realpathSync } from "node:fs";
import { open, readlink, realpath } from "node:fs/promises";
import { extname, join, sep } from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};
// The copies beside a file, in the order they are preferred at one weight.
const ENCODINGS = [
  ["br", ".br"],
  ["gzip", ".gz"],
];
// A file changed less than this long before it was read may change again
// within the same tick of the file system's clock, unseen: it is read anew
// at each request until it has stood still this long.
const SETTLED_MS = 2000;

function quit(line, status) {
  console.error(line.startsWith("usage:") ? line : `server.mjs: ${line}`);
  process.exit(status);
}
const USAGE = "usage: server.mjs FOLDER [PORT] [--host ADDRESS]";

const positional = [];
let host = "127.0.0.1";
const argumentsGiven = process.argv.slice(2);
for (let i = 0; i < argumentsGiven.length; ++i) {
  if (argumentsGiven[i] === "--host") {
    host = argumentsGiven[++i];
    if (!host) quit(USAGE, 2);
  } else {
    positional.push(argumentsGiven[i]);
  }
}
const [folderArgument, portArgument = "0"] = positional;
if (!folderArgument || positional.length > 2) quit(USAGE, 2);
if (!/^\d{1,5}$/.test(portArgument) || Number(portArgument) > 65535) {
  quit(`the port is a number from 0 to 65535, not ${portArgument}`, 2);
}
let root;
try {
  root = realpathSync(folderArgument);
} catch (error) {
  quit(`cannot serve ${folderArgument}: ${error.code === "ENOENT" ? "no such folder" : error.message}`, 1);
}

// The page's file a path names, or null: one name, no folder, a page type;
// undefined for what is no address at all.
function pageFile(pathname) {
  let name;
  try {
    name = decodeURIComponent(pathname);
  } catch {
    return undefined;
  }
  if (name === "/") name = "/index.html";
  if (!/^\/[A-Za-z0-9][A-Za-z0-9._-]*$/.test(name) || !TYPES[extname(name)]) return null;
  return name.slice(1);
}

// The coding to send of those the build made, by Accept-Encoding: a list of
// codings, each with parameters, of which q (0 to 1, at most three decimals)
// weighs it; names are case-insensitive, q=0 (or a q that is no weight)
// refuses, and "*" weighs every coding not named. The heaviest wins, and of
// equal weights the earlier in ENCODINGS.
function encodingsTaken(header) {
  const weights = new Map();
  for (const part of String(header ?? "").split(",")) {
    const [coding, ...parameters] = part.split(";").map((each) => each.trim().toLowerCase());
    if (!coding) continue;
    let weight = 1;
    for (const parameter of parameters) {
      const [name, value = ""] = parameter.split("=").map((each) => each.trim());
      if (name === "q") weight = /^(0(\.\d{0,3})?|1(\.0{0,3})?)$/.test(value) ? Number(value) : 0;
    }
    weights.set(coding, weight);
  }
  const weightOf = (coding) => weights.get(coding) ?? weights.get("*") ?? 0;
  return ENCODINGS.filter(([coding]) => weightOf(coding) > 0)
    .sort((a, b) => weightOf(b[0]) - weightOf(a[0]));
}

class NotServed extends Error {}

// What each file held when last read, kept while it is the same file: the
// same inode, size and change time, settled before it was read. Requests
// that come while it is read share that read.
const kept = new Map();
const tagOf = (body) => `"${createHash("sha256").update(body).digest("base64url").slice(0, 27)}"`;
const identity = (stat) => `${stat.dev}:${stat.ino}:${stat.size}:${stat.mtimeNs}:${stat.ctimeNs}`;

// The file FILE as it is now, { body, tag }: opened first, then looked at
// through its descriptor and read whole. NotServed if it is no page's file
// (gone, not a regular file, a link out of the folder).
async function readPageFile(file) {
  let handle;
  try {
    // Not blocking, so that a named pipe in the folder is looked at and
    // refused rather than waited on.
    handle = await open(file, constants.O_RDONLY | constants.O_NONBLOCK);
  } catch (error) {
    if (["ENOENT", "ENOTDIR", "ELOOP"].includes(error.code)) throw new NotServed();
    throw error;
  }
  try {
    const stat = await handle.stat({ bigint: true });
    if (!stat.isFile()) throw new NotServed();
    // Where the descriptor leads, links followed.
    const real = await readlink(`/proc/self/fd/${handle.fd}`).catch(() => realpath(file));
    if (!real.startsWith(root + sep)) throw new NotServed();
    // The same file being read already, or read before: its bytes, once.
    const known = kept.get(file);
    if (known?.identity === identity(stat)) return await known.read;
    const readAt = Date.now();
    let settled = false;
    const read = (async () => {
      const body = await handle.readFile();
      const after = await handle.stat({ bigint: true });
      settled = identity(after) === identity(stat) && BigInt(body.length) === stat.size &&
        readAt - Number(stat.ctimeMs) > SETTLED_MS;
      return { body, tag: tagOf(body) };
    })();
    const entry = { identity: identity(stat), read };
    kept.set(file, entry);
    try {
      return await read;
    } finally {
      if (!settled && kept.get(file) === entry) kept.delete(file);
    }
  } finally {
    await handle.close();
  }
}

const PLAIN = { "Content-Type": "text/plain; charset=utf-8" };

async function handle(request, response) {
  if (request.method !== "GET" && request.method !== "HEAD") {
    response.writeHead(405, { ...PLAIN, Allow: "GET, HEAD" }).end("only GET and HEAD\n");
    return;
  }
  let pathname;
  try {
    pathname = new URL(request.url, "http://localhost").pathname;
  } catch {
    pathname = null;
  }
  const name = pathname === null ? undefined : pageFile(pathname);
  if (name === undefined) {
    response.writeHead(400, PLAIN).end("bad address\n");
    return;
  }
  if (name === null) {
    response.writeHead(404, PLAIN).end("not found\n");
    return;
  }
  const file = join(root, name);
  // The copy the browser takes if the build made it, else the file itself.
  let sent;
  let encoding = null;
  for (const [coding, suffix] of [...encodingsTaken(request.headers["accept-encoding"]), [null, ""]]) {
    try {
      sent = await readPageFile(file + suffix);
      encoding = coding;
      break;
    } catch (error) {
      if (!(error instanceof NotServed)) throw error;
    }
  }
  if (!sent) {
    response.writeHead(404, PLAIN).end("not found\n");
    return;
  }
  const headers = {
    "Content-Type": TYPES[extname(file)],
    "Cache-Control": "no-cache",
    ETag: sent.tag,
    Vary: "Accept-Encoding",
  };
  if (encoding) headers["Content-Encoding"] = encoding;
  const asked = String(request.headers["if-none-match"] ?? "");
  if (asked.split(",").some((each) => each.trim().replace(/^W\//, "") === sent.tag || each.trim() === "*")) {
    response.writeHead(304, headers).end();
    return;
  }
  response.writeHead(200, { ...headers, "Content-Length": sent.body.length });
  response.end(request.method === "HEAD" ? undefined : sent.body);
}

// Out of descriptors: the connections that wait idle are let go to make
// room, and the one request that found none is asked to come again.
const OUT_OF_DESCRIPTORS = ["EMFILE", "ENFILE"];
let lastNoted = 0;
function note(line) {
  const now = Date.now();
  if (now - lastNoted < 1000) return;  // one line a second at most, under a flood
  lastNoted = now;
  console.error(`server.mjs: ${line}`);
}

// How many files this process may have open (its soft limit), or null.
function openFilesLimit() {
  try {
    const found = readFileSync("/proc/self/limits", "utf8").match(/^Max open files\s+(\d+)/m);
    return found ? Number(found[1]) : null;
  } catch {
    return null;
  }
}

const server = createServer((request, response) => {
  handle(request, response).catch((error) => {
    const short = OUT_OF_DESCRIPTORS.includes(error.code);
    note(`${request.url}: ${error.message}`);
    if (short) letIdleGo();
    if (response.headersSent) {
      response.destroy();
    } else {
      response.writeHead(short ? 503 : 500, { ...PLAIN, ...(short ? { "Retry-After": "1" } : {}) })
        .end(short ? "busy, try again\n" : "cannot read the file\n");
    }
  });
});
// Connections beyond what the descriptors allow, with room kept for the
// files being read, are refused as they come; each refused one lets go
// of those that wait idle, so that the server is soon of use again.
const descriptors = openFilesLimit();
if (descriptors) server.maxConnections = descriptors - Math.max(32, Math.floor(descriptors / 4));
const connections = new Set();
const answering = new Set();
server.on("connection", (socket) => {
  connections.add(socket);
  socket.on("close", () => connections.delete(socket));
});
server.on("request", (request, response) => {
  answering.add(request.socket);
  response.on("close", () => answering.delete(request.socket));
});
function letIdleGo() {
  for (const socket of connections) if (!answering.has(socket)) socket.destroy();
}
server.on("drop", () => {
  note(`refusing connections for now: ${server.maxConnections} are open`);
  letIdleGo();
});
server.on("clientError", (error, socket) => {
  if (socket.writable) socket.end("HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n");
  else socket.destroy();
});
server.on("error", (error) => {
  // A connection the system had no descriptor for is refused (closed at
  // once); the server makes room and goes on.
  if (server.listening && OUT_OF_DESCRIPTORS.includes(error.code)) {
    note(`refusing connections for now: ${error.message}`);
    letIdleGo();
    return;
  }
  if (server.listening) {
    note(error.message);
    return;
  }
  quit(`cannot serve on ${host}:${portArgument}: ${error.message}`, 1);
});

server.listen(Number(portArgument), host, () => {
  const { address, port } = server.address();
  const shown = address.includes(":") ? `[${address}]` : address;
  console.log(`listening on http://${shown}:${port}/`);
});
for (const signal of ["SIGTERM", "SIGINT"]) {
  process.on(signal, () => {
    server.close(() => process.exit(0));
    server.closeAllConnections?.();
  });
}
