// SPDX-License-Identifier: MIT
// Offline after the first visit: the site's few files are kept in a cache,
// served from there, and refreshed from the network whenever it answers.
const kCache = 'orvalis';
const kFiles = [
  './', 'index.html', 'style.css', 'page.js', 'batch_worker.js', 'orvalis.js', 'orvalis.wasm',
  'formula.png', 'icon.svg', 'icon-192.png', 'icon-512.png', 'manifest.webmanifest',
];

addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => skipWaiting()));
});

addEventListener('activate', (event) => event.waitUntil(clients.claim()));

addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    const cached = await cache.match(request, { ignoreSearch: true });
    const fresh = fetch(request).then((response) => {
      if (response.ok) cache.put(request, response.clone());
      return response;
    });
    if (cached !== undefined) {
      event.waitUntil(fresh.catch(() => {}));
      return cached;
    }
    return fresh;
  })());
});
