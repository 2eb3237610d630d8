// Keeps the page's files on the device after one visit, so that the game
// loads and plays with no network. The build writes the files' SHA-256
// digests in below, and names the cache after all of them: one build's
// files live in one cache, taken whole or not at all (a file that does not
// match its digest fails the install), and a new build, a new worker, takes
// over once every page of the old one is closed, then removes the old cache.
// A cache that has lost files is filled again from the network the next
// time the page asks for one of them there.
"use strict";

const FILES = {/*skimwing-file-digests*/};
const CACHE = "skimwing-/*skimwing-build*/";
const PREFIX = "skimwing-";

async function digest(buffer) {
  const bytes = new Uint8Array(await crypto.subtle.digest("SHA-256", buffer));
  return Array.from(bytes, (byte) => byte.toString(16).padStart(2, "0")).join("");
}

async function keepBuild() {
  const cache = await caches.open(CACHE);
  const responses = await Promise.all(Object.keys(FILES).map(async (name) => {
    const response = await fetch(name, { cache: "no-cache" });
    if (!response.ok) throw new Error(`${name}: ${response.status}`);
    const body = await response.clone().arrayBuffer();
    if ((await digest(body)) !== FILES[name]) throw new Error(`${name} is not this build's`);
    return [name, response];
  }));
  await Promise.all(responses.map(([name, response]) => cache.put(name, response)));
  // The page itself, also under the folder's own address.
  await cache.put("./", (await cache.match("index.html")).clone());
}

self.addEventListener("install", (event) => event.waitUntil(keepBuild()));

self.addEventListener("activate", (event) => event.waitUntil((async () => {
  for (const name of await caches.keys()) {
    if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
  }
  await self.clients.claim();
})()));

// Whether REQUEST asks for one of this build's files (the folder's own
// address is its page).
function isOwnFile(request) {
  const scope = new URL(self.registration.scope);
  const url = new URL(request.url);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return false;
  const name = url.pathname.slice(scope.pathname.length);
  return name === "" || Object.hasOwn(FILES, name);
}

// Makes the cache whole again where it is not (the browser dropped some of
// it, or someone deleted it): from the network, checked and taken whole as
// at the install, one refill at a time. Without the network, or with
// another build's files there, it stays as it is until the next try.
let refilling = null;
async function refill() {
  const cache = await caches.open(CACHE);
  const kept = await Promise.all(["./", ...Object.keys(FILES)].map((name) => cache.match(name)));
  if (!kept.every(Boolean)) await keepBuild();
}

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  // Looked up without opening the cache, which would make an empty one.
  const kept = caches.match(event.request, { ignoreSearch: true, cacheName: CACHE });
  event.respondWith(kept.then((response) => response ?? fetch(event.request)));
  event.waitUntil(kept.then((response) => {
    if (response || !isOwnFile(event.request)) return undefined;
    refilling ??= refill().catch(() => {}).finally(() => { refilling = null; });
    return refilling;
  }));
});
