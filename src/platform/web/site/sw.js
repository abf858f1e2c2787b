// The game's service worker: keeps this version's files (their names carry their contents'
// hash) so that the game starts without a network after the first visit. A new version
// installs beside the running one and waits; the page lets it take over between hands.
// scripts/web.sh puts the build's version and file list in front of this text.
'use strict';
var build = self.orvantaBuild;
var cacheName = 'orvanta-' + build.version;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(cacheName).then(function (cache) {
    // The page itself fresh from the host, not from the browser's HTTP cache.
    return cache.addAll(build.files.map(function (file) {
      return new Request(file, {cache: 'reload'});
    }));
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('orvanta-') === 0 && name !== cacheName;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

// The page asks for this when the player is between hands.
self.addEventListener('message', function (event) {
  if (event.data && event.data.type === 'take-new-version') self.skipWaiting();
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The operator's settings beside the page may change without a new version: from the host
  // when it answers, else as kept.
  if (/\/leaderboard\.json$/.test(new URL(request.url).pathname)) {
    event.respondWith(fetch(request).catch(function () {
      return caches.open(cacheName).then(function (cache) { return cache.match('leaderboard.json'); });
    }));
    return;
  }
  // The page's address with any options (?seed=7) is this version's page.
  var key = request.mode === 'navigate' ? './' : request;
  event.respondWith(caches.open(cacheName).then(function (cache) {
    return cache.match(key, {ignoreSearch: request.mode === 'navigate'}).then(function (kept) {
      return kept || fetch(request);
    });
  }));
});
