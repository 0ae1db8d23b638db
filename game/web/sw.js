// The offline copy of the game: every file of the page is kept in the browser's cache. The
// kept copy is served first, so an installed game starts at once whatever the network; each
// start then fetches the files again in the background and, once every one of them has come,
// keeps them all for the next start (never half of a new version beside half of the old).
// Without a network the kept copy plays.
'use strict';
const CACHE = 'bantovelle';
const FILES = ['./', 'index.html', 'index.js', 'index.wasm', 'index.data', 'bantovelle-page.js',
  'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});
self.addEventListener('activate', (event) => { event.waitUntil(self.clients.claim()); });

// Every file anew from the network, kept only when all of them came.
async function refresh() {
  const responses = await Promise.all(FILES.map((f) => fetch(f, { cache: 'no-cache' })));
  if (!responses.every((r) => r.ok)) return;
  const cache = await caches.open(CACHE);
  await Promise.all(FILES.map((f, i) => cache.put(f, responses[i])));
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.match(request, { ignoreSearch: true }).then((kept) => {
    if (kept) {
      if (request.mode === 'navigate') event.waitUntil(refresh().catch(() => {}));
      return kept;
    }
    return fetch(request).then((response) => {
      if (response.ok) {
        const copy = response.clone();
        event.waitUntil(caches.open(CACHE).then((cache) => cache.put(request, copy)));
      }
      return response;
    });
  }));
});
