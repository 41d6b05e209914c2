// Keeps this version of the game for offline play. Each build names its own cache; installing
// a new worker fills its cache whole before it takes over, and the old caches go when it does,
// so a page never runs on a mix of two versions' files. web/build_site.mjs fills in the version
// and the file list.
"use strict";
const VERSION = /*{{VERSION}}*/"";
const FILES = /*{{FILES}}*/[];
const CACHE = `lapidary-${VERSION}`;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE)
    // The hashed files never change, so the copies the page just downloaded will do; the page
    // and the manifest are asked of the host again, so the cache matches this version.
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file,
      { cache: /lapidary\.[0-9a-f]+\./.test(file) ? "default" : "reload" }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith("lapidary-") && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) {
    return;
  }
  // The page itself from the network while there is one, so a new version is seen on the next
  // visit; the cached page when there is none. The hashed files never change: cache first.
  if (request.mode === "navigate") {
    event.respondWith(fetch(request).catch(() =>
      caches.open(CACHE).then((cache) => cache.match("./")).then((page) => page || Response.error())));
    return;
  }
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request, { ignoreSearch: false }).then((hit) => hit || fetch(request))));
});
