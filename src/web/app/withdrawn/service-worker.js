// The worker that withdraws the app. Put in place of the app's
// service-worker.js, with the app's other files deleted, it is what each
// device's browser finds at its next start of the app with the network: it
// takes over at once, deletes the files the app kept for this folder,
// unregisters itself and loads the app's windows again, which then show
// whatever the server has at that address now. A device that never starts
// the app with the network again keeps the app until its browser's data is
// cleared. (make_app.py writes in the rule of the caches' names, the
// app's worker's own.)
"use strict";

@CACHE_RULE@

self.addEventListener("install", () => self.skipWaiting());

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    const scope = self.registration.scope;
    await self.clients.claim();
    for (const name of await caches.keys()) {
      if (isAppCache(name, scope)) await caches.delete(name);
    }
    await self.registration.unregister();
    for (const client of await self.clients.matchAll({ type: "window" })) {
      client.navigate(client.url).catch(() => {});
    }
  })());
});
