// The service worker: keeps every file of the build (listed by tools/web/package.py, which
// also sets the version from their contents) so the game starts and plays offline after the
// first visit. Each build has its own cache; a new one replaces the old ones once installed.
// The files are revalidated, not fetched again: what the page has just loaded costs a 304.
'use strict';
const VERSION = '__ZOODROP_VERSION__';
const FILES = __ZOODROP_FILES__;
// Fetched by the page later (the music, at the first tap): kept once fetched, not at install.
const LATER = __ZOODROP_LATER_FILES__;
const CACHE = 'zoodrop-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((key) => key.startsWith('zoodrop-') && key !== CACHE)
      .map((key) => caches.delete(key))))
    .then(() => self.clients.claim()));
});

// The build's own files from the cache (a page address with any query is the page), anything
// else from the network as the page asked for it; the later files are kept as they come.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (new URL(request.url).origin !== self.location.origin) return;
  // The page asks its own address with HEAD to learn whether a game server serves it: with no
  // network a blank answer says so (X-ZooDrop-Offline), where a failed request or an error status
  // would only be an error on the page's console.
  if (request.method === 'HEAD') {
    event.respondWith(fetch(request).catch(() => new Response(null, { status: 204, headers: { 'X-ZooDrop-Offline': '1' } })));
    return;
  }
  if (request.method !== 'GET') return;
  const navigation = request.mode === 'navigate';
  const later = LATER.some((file) => new URL(file, self.location).href === request.url);
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(navigation ? './' : request, { ignoreSearch: navigation })
    .then((hit) => hit || fetch(request).then((response) => {
      if (later && response.ok) cache.put(request, response.clone());
      return response;
    }))));
});
