// The app's worker: it keeps one version of the app's files, all of them and
// nothing else, in a cache of that version's own, and answers the app's
// requests from there, so that the app starts without the network. It asks
// the server for nothing but those files, once per version.
//
// A new version is a new worker (the browser compares this script with the
// server's at each start with the network): it fetches all the new files,
// each checked against the hash written here, and only then takes over and
// deletes the caches of the versions before. A server caught half-way
// through a copy fails the check; the version before stays until a later
// start finds the copy whole. So a page is never made of two versions.
//
// The build writes in the version (a hash of all the files) and each file
// with its SHA-256 (make_app.py).
"use strict";

const FILES = @FILES@;

// Per folder, so that two copies of the app on one server keep their own.
const SCOPE = self.registration.scope;
const CACHE = `${SCOPE} @VERSION@`;

// The name of one of the app's files that a request asks for, or null. The
// folder itself is its index.html.
function fileOf(request) {
  const url = new URL(request.url);
  if (request.method !== "GET" || !url.href.startsWith(SCOPE)) return null;
  const name = url.pathname.slice(new URL(SCOPE).pathname.length) || "index.html";
  return Object.hasOwn(FILES, name) ? name : null;
}

self.addEventListener("install", (event) => {
  // "no-cache": past the browser's own cache, which may hold the version
  // before.
  const requests = Object.entries(FILES).map(
    ([name, integrity]) => new Request(new URL(name, SCOPE), { cache: "no-cache", integrity }));
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(requests))
    .catch((error) => caches.delete(CACHE).then(() => { throw error; }))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith(`${SCOPE} `) && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const name = fileOf(event.request);
  if (name === null) return;
  // From the network only if the cache has lost the file.
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(new URL(name, SCOPE)))
    .then((response) => response || fetch(event.request)));
});
