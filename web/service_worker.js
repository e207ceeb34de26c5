// SPDX-License-Identifier: MIT
// Offline after the first visit, and each release whole: the site's files
// are kept in a cache named after the site's version, installed together,
// fetched past the browser's HTTP cache, and served from there alone; a new
// version waits until the page, told of it, asks for it, and the caches of
// older versions are then deleted. scripts/stamp-site fills in the version
// (the project's, and a hash of the files) and the list of the files.
const kVersion = '@SITE_VERSION@';
const kFiles = @SITE_FILES@;
const kCache = `orvalis-${kVersion}`;

addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    // Past the HTTP cache: a server that sends only Last-Modified would
    // otherwise have the browser answer with the files of the last version.
    await cache.addAll(kFiles.map((file) => new Request(file, { cache: 'reload' })));
    // The first version takes over at once; a later one waits for the page.
    if (registration.active === null) await skipWaiting();
  })());
});

addEventListener('message', (event) => {
  if (event.data === 'activate') skipWaiting();
});

addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name !== kCache && name.startsWith('orvalis-')) await caches.delete(name);
    }
    await clients.claim();
  })());
});

addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    const cached = await cache.match(request, { ignoreSearch: true });
    return cached ?? fetch(request);
  })());
});
