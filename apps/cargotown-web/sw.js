// Keeps this build of the game for playing offline. tools/web/package_site.py writes the
// version and the list of its files, whose names carry their content's hash.
const VERSION = 'unpackaged';
const FILES = [];
const CACHE = 'cargotown-' + VERSION;

// A new build is fetched whole in the background while the old one plays on; the running
// game has everything it needs in memory, so the new one is taken at the next start.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((key) => key.startsWith('cargotown-') && key !== CACHE)
                                    .map((key) => caches.delete(key))))
    .then(() => self.clients.claim()));
});

// The page (with any query) and every file of the build come from the cache; anything else,
// or an unpackaged build's files, from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const page = request.mode === 'navigate';
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(page ? 'index.html' : request, { ignoreSearch: page }))
    .then((hit) => hit || fetch(request)));
});
