// Keeps the game's files so that a player who opened it once can start it again with no network.
// Every file is asked of the network first, so a new build is played as soon as it is served,
// and the copy kept is refreshed on the way; with no network the kept copy answers. The online
// services' routes are never kept: offline they fail, and the game plays on without them.
'use strict';

const KEPT = 'hexspin-files-v1';
const FILES = [
  './', 'index.html', 'page.js', 'hexspin.js', 'hexspin.wasm', 'hexspin.worker.js', 'hexspin.data',
  'manifest.webmanifest', 'icons/icon-192.png', 'icons/icon-512.png', 'icons/icon-maskable-512.png',
  'signin.html', 'signin.js',
];
const scope = new URL(self.registration.scope);
const keptPaths = new Set(FILES.map((file) => new URL(file, scope).pathname));

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(KEPT).then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('hexspin-files-') && n !== KEPT).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== scope.origin || !keptPaths.has(url.pathname)) return;
  // The page's own address with a query (?seed=1) is the page.
  const key = new URL(url.pathname, scope).href;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      event.waitUntil(caches.open(KEPT).then((cache) => cache.put(key, copy)));
    }
    return response;
  }).catch(() => caches.match(key).then((kept) => kept || Response.error())));
});
