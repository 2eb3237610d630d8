// A static file server for the page.
//   node tools/web/server.mjs FOLDER [PORT] [--host ADDRESS]
// PORT 0 (the default) takes any free port; ADDRESS is 127.0.0.1 unless
// given. Prints "listening on URL" once it serves, and serves until it is
// ended (SIGTERM or SIGINT).
//
// It serves only the page's own files, the ones directly in FOLDER with a
// type of the page's (not the build's logs or folders), each with an ETag
// from its content, so that a browser that has it asks again and gets 304,
// and brotli'd or gzip'd from the copy beside it (FILE.br, FILE.gz) when
// the browser takes that.
import { createServer } from "node:http";
import { createHash } from "node:crypto";
import { createReadStream, readFileSync, statSync } from "node:fs";
import { extname, join, resolve } from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};
const ENCODINGS = [
  ["br", ".br"],
  ["gzip", ".gz"],
];

function usage() {
  console.error("usage: server.mjs FOLDER [PORT] [--host ADDRESS]");
  process.exit(2);
}

const positional = [];
let host = "127.0.0.1";
const argumentsGiven = process.argv.slice(2);
for (let i = 0; i < argumentsGiven.length; ++i) {
  if (argumentsGiven[i] === "--host") {
    host = argumentsGiven[++i];
    if (!host) usage();
  } else {
    positional.push(argumentsGiven[i]);
  }
}
const [folderArgument, portArgument = "0"] = positional;
if (!folderArgument || positional.length > 2 || !/^\d+$/.test(portArgument)) usage();
const root = resolve(folderArgument);

// The digest of a file, kept while its size and time stay the same.
const tags = new Map();
function entityTag(file, stat) {
  const known = tags.get(file);
  if (known && known.mtimeMs === stat.mtimeMs && known.size === stat.size) return known.tag;
  const tag = `"${createHash("sha256").update(readFileSync(file)).digest("base64url").slice(0, 27)}"`;
  tags.set(file, { mtimeMs: stat.mtimeMs, size: stat.size, tag });
  return tag;
}

// The page's file a path names, or null: one name, no folder, a page type.
function pageFile(pathname) {
  let name;
  try {
    name = decodeURIComponent(pathname);
  } catch {
    return undefined;  // not an address at all
  }
  if (name === "/") name = "/index.html";
  if (!/^\/[A-Za-z0-9][A-Za-z0-9._-]*$/.test(name) || !TYPES[extname(name)]) return null;
  return name.slice(1);
}

function regularFile(path) {
  try {
    const stat = statSync(path);
    return stat.isFile() ? stat : null;
  } catch {
    return null;
  }
}

function handle(request, response) {
  const plain = { "Content-Type": "text/plain; charset=utf-8" };
  if (request.method !== "GET" && request.method !== "HEAD") {
    response.writeHead(405, { ...plain, Allow: "GET, HEAD" }).end("only GET and HEAD\n");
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
    response.writeHead(400, plain).end("bad address\n");
    return;
  }
  const file = name && join(root, name);
  const stat = file && regularFile(file);
  if (!stat) {
    response.writeHead(404, plain).end("not found\n");
    return;
  }
  const accepted = String(request.headers["accept-encoding"] ?? "")
    .split(",")
    .map((part) => part.trim().split(";"))
    .filter(([, quality]) => !/^\s*q=0(\.0*)?\s*$/.test(quality ?? ""))
    .map(([coding]) => coding.trim().toLowerCase());
  let sent = file;
  let sentStat = stat;
  let encoding = null;
  for (const [coding, suffix] of ENCODINGS) {
    const copy = accepted.includes(coding) && regularFile(file + suffix);
    if (copy) {
      [sent, sentStat, encoding] = [file + suffix, copy, coding];
      break;
    }
  }
  const tag = entityTag(sent, sentStat);
  const headers = {
    "Content-Type": TYPES[extname(file)],
    "Cache-Control": "no-cache",
    ETag: tag,
    Vary: "Accept-Encoding",
  };
  if (encoding) headers["Content-Encoding"] = encoding;
  const asked = String(request.headers["if-none-match"] ?? "");
  if (asked.split(",").some((each) => each.trim().replace(/^W\//, "") === tag || each.trim() === "*")) {
    response.writeHead(304, headers).end();
    return;
  }
  response.writeHead(200, { ...headers, "Content-Length": sentStat.size });
  if (request.method === "HEAD") response.end();
  else createReadStream(sent).pipe(response);
}

const server = createServer((request, response) => {
  try {
    handle(request, response);
  } catch (error) {
    console.error(`server.mjs: ${request.url}: ${error.message}`);
    if (!response.headersSent) response.writeHead(500).end();
    else response.destroy();
  }
});
server.on("clientError", (error, socket) => {
  if (socket.writable) socket.end("HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n");
  else socket.destroy();
});
server.on("error", (error) => {
  console.error(`server.mjs: cannot serve on ${host}:${portArgument}: ${error.message}`);
  process.exit(1);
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
