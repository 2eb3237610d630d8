// Keeps the page's files on the device after one visit, so that the game
// loads and plays with no network. The build writes the files' SHA-256
// digests in below, and names the cache after all of them: one build's
// files live in one cache, taken whole or not at all (a file that does not
// match its digest fails the install), and a new build, a new worker, takes
// over once every page of the old one is closed, then removes the old cache.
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

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(event.request, { ignoreSearch: true });
    return kept ?? fetch(event.request);
  })());
});
