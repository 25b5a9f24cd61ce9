// The app's worker: it keeps one version of the app's files, all of them and
// nothing else, in a cache of that version's own, and answers the app's
// requests from there, so that the app starts without the network. It asks
// the server for nothing but those files, once per version.
//
// A new version is a new worker (the browser compares this script with the
// server's at each start with the network): it fetches all the new files
// and checks each against the hash written here; only when all match does
// it store them, under its own version's name, and take over, deleting the
// caches of the versions before. A server caught half-way through a copy,
// or one file it fails to send, fails the check: nothing is stored and
// nothing deleted, and the version before stays whole until a later start
// finds the copy whole. So a page is never made of two versions.
//
// Should the browser lose this version's cache (its storage evicted, or
// another app's worker on the same origin deleting it), the first start with
// the network is answered from the network, and the worker fills its cache
// again by the same rule: every file fetched and checked, all stored at once.
//
// The build writes in the version (a hash of all the files and of this
// script), each file with its SHA-256 and each file's type (make_app.py).
"use strict";

const FILES = @FILES@;
const TYPES = @TYPES@;

@CACHE_RULE@

const SCOPE = self.registration.scope;
const CACHE = appCacheName(SCOPE, "@VERSION@");

// The name of one of the app's files that a request asks for, or null. The
// folder itself is its index.html.
function fileOf(request) {
  const url = new URL(request.url);
  if (request.method !== "GET" || !url.href.startsWith(SCOPE)) return null;
  const name = url.pathname.slice(new URL(SCOPE).pathname.length) || "index.html";
  return Object.hasOwn(FILES, name) ? name : null;
}

// A file as the server sent its body, checked against its hash. It is kept
// as a response of its own, not as the one fetched, with the one header the
// build knows to be true of it, its type (text as UTF-8), and none of the
// host's: a host may have answered through a redirect (index.html to the
// folder, or back), and a browser refuses a redirected response to a
// navigation; a charset the host declares (Shift_JIS, say) would outrank
// the page's own; a Vary of * would match no request; and the caching
// headers and validators were for the browser's cache, not this one.
// "no-cache": past the browser's own cache, which may hold the version
// before.
async function fetchChecked(name) {
  const response = await fetch(new URL(name, SCOPE), { cache: "no-cache" });
  const body = await response.arrayBuffer();
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", body));
  if (!response.ok || `sha256-${btoa(String.fromCharCode(...digest))}` !== FILES[name]) {
    throw new Error(`${name}: not this version's file`);
  }
  return new Response(body, { headers: { "Content-Type": TYPES[name] } });
}

// Every file fetched and checked; then, only when all are whole, all
// stored in this version's cache. Should storing fail, what was written is
// removed, never a cache that was there before.
async function storeAll() {
  const names = Object.keys(FILES);
  const responses = await Promise.all(names.map(fetchChecked));
  const found = await caches.has(CACHE);
  try {
    const cache = await caches.open(CACHE);
    await Promise.all(names.map((name, i) => cache.put(new URL(name, SCOPE), responses[i])));
  } catch (error) {
    if (!found) await caches.delete(CACHE);
    throw error;
  }
}

// The cache filled again after the browser lost it: one filling at a time,
// and a failed one (no network, or a server half-way through a copy of
// another version) tried again at the next request the cache cannot answer.
let filling = null;
function fillAgain() {
  filling = filling || storeAll().catch(() => {}).finally(() => { filling = null; });
  return filling;
}

self.addEventListener("install", (event) => {
  event.waitUntil(storeAll().then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => isAppCache(name, SCOPE) && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const name = fileOf(event.request);
  if (name === null) return;
  // From the network if the file cannot be read from this version's cache
  // (the browser may have lost it), which is then filled again. Looking the
  // file up makes no cache.
  const kept = caches.match(new URL(name, SCOPE), { cacheName: CACHE }).catch(() => undefined);
  event.respondWith(kept.then((response) => response || fetch(event.request)));
  event.waitUntil(kept.then((response) => response || fillAgain()));
});
