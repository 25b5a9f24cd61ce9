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
// The build writes in the version (a hash of all the files and of this
// script) and each file with its SHA-256 (make_app.py).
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

// A file as the server sent its body, checked against its hash. It is kept
// as a response of its own, not as the one fetched: a host may have
// answered through a redirect (index.html to the folder, or back), and a
// browser refuses a redirected response to a navigation. The body is
// decoded already, so the headers that told how it travelled go.
// "no-cache": past the browser's own cache, which may hold the version
// before.
async function fetchChecked(name) {
  const response = await fetch(new URL(name, SCOPE), { cache: "no-cache" });
  const body = await response.arrayBuffer();
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", body));
  if (!response.ok || `sha256-${btoa(String.fromCharCode(...digest))}` !== FILES[name]) {
    throw new Error(`${name}: not this version's file`);
  }
  const headers = new Headers(response.headers);
  for (const header of ["Content-Encoding", "Content-Length"]) headers.delete(header);
  return new Response(body, { status: response.status, statusText: response.statusText, headers });
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const names = Object.keys(FILES);
    const responses = await Promise.all(names.map(fetchChecked));
    // All are whole: now, and only now, they are stored. Should storing
    // fail, this install removes what it wrote, never a cache it found.
    const found = await caches.has(CACHE);
    try {
      const cache = await caches.open(CACHE);
      await Promise.all(names.map((name, i) => cache.put(new URL(name, SCOPE), responses[i])));
    } catch (error) {
      if (!found) await caches.delete(CACHE);
      throw error;
    }
    await self.skipWaiting();
  })());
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
  // From the network if the file cannot be read from this version's cache
  // (the browser may have lost it). Looking it up makes no cache.
  event.respondWith(caches.match(new URL(name, SCOPE), { cacheName: CACHE })
    .catch(() => undefined)
    .then((response) => response || fetch(event.request)));
});
