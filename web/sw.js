// Keeps the page's files so that the game starts offline after the first visit. Each build has a cache
// of its own (its name is the hash of what it serves, written in at build time); older ones are dropped.
'use strict';
var CACHE = 'enchanted-room-@BUILD@';
var FILES = ['./', 'index.html', 'start.js', 'enchanted-room.js', 'enchanted-room.wasm', 'enchanted-room.data',
             'manifest.webmanifest', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // Checked with the server, but not fetched again: the page registers this worker once it runs, so
    // its files are in the browser's HTTP cache by then and a first visit downloads them once.
    return cache.addAll(FILES.map(function (f) {
      return new Request(f, { cache: 'no-cache' });
    }));
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) {
      return n.startsWith('enchanted-room-') && n !== CACHE;
    }).map(function (n) {
      return caches.delete(n);
    }));
  }).then(function () {
    return self.clients.claim();
  }));
});

// The build's own files come from the cache; anything else, or a file not cached yet, from the network.
self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  var lookup = request.mode === 'navigate' ? 'index.html' : request;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(lookup, { ignoreSearch: true }).then(function (hit) {
      return hit || fetch(request);
    });
  }));
});
