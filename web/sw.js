// The page's service worker (web/pack.py writes the version and the page's core files in): it
// keeps this version's files in a cache of its own, so a second visit and a reload without a
// network start the game. Files with a hash in their name never change: they come from the
// cache first. The page itself comes from the network first, from the cache when there is none.
// A new version installs beside the old one, takes over at once and removes the old cache.
var VERSION = /*VERSION*/'';
var CACHE = 'quorbel-' + VERSION;
var CORE = /*CORE*/[];
var HASHED = /\.[0-9a-f]{10}\./;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(CORE); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('quorbel-') === 0 && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  var url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  if (HASHED.test(url.pathname)) {
    event.respondWith(caches.open(CACHE).then(function (cache) {
      return cache.match(request).then(function (hit) {
        return hit || fetch(request).then(function (response) {
          if (response.ok) cache.put(request, response.clone());
          return response;
        });
      });
    }));
    return;
  }
  event.respondWith(fetch(request).then(function (response) {
    if (response.ok) {
      var copy = response.clone();
      caches.open(CACHE).then(function (cache) { cache.put(request, copy); });
    }
    return response;
  }).catch(function () {
    return caches.open(CACHE).then(function (cache) {
      return cache.match(request, {ignoreSearch: true}).then(function (hit) {
        if (hit) return hit;
        if (request.mode !== 'navigate') return Response.error();
        return cache.match('quorbel.html').then(function (page) { return page || Response.error(); });
      });
    });
  }));
});
