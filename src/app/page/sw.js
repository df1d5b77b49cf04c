// Keeps the game's files so that a player who opened it once can start it again at once, with or
// without a network. The files of one build are kept together under that build's version (a
// digest of them, written in at build time), and answered from what is kept first: a start never
// waits for the network. A new build is a new version of this file, which the browser finds when
// the page is opened; it keeps the new build's files beside the old ones and waits. The next
// start, before any of the game is loaded, hands over to it (page.js) and loads again, so a page
// runs one build's files from its first to its last, never a mix of two. The online services'
// routes are never kept: offline they fail, and the game plays on without them.
'use strict';

const VERSION = '@HEXSPIN_FILES_VERSION@';
const KEPT = `hexspin-files-${VERSION}`;
const FILES = [
  './', 'index.html', 'page.js', 'hexspin.js', 'hexspin.wasm', 'hexspin.worker.js', 'hexspin.data',
  'manifest.webmanifest', 'icons/icon-192.png', 'icons/icon-512.png', 'icons/icon-maskable-512.png',
  'signin.html', 'signin.js',
];
const scope = new URL(self.registration.scope);
const keptPaths = new Set(FILES.map((file) => new URL(file, scope).pathname));

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(KEPT).then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' }))))
    .then(() => {
      // The first build kept takes over at once; a later one waits for the next start.
      if (!self.registration.active) return self.skipWaiting();
      return undefined;
    }));
});

// The page, at its start, when it finds a newer build waiting.
self.addEventListener('message', (event) => {
  if (event.data === 'hexspin-take-update') self.skipWaiting();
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
  event.respondWith(caches.open(KEPT).then((cache) => cache.match(key).then((kept) => {
    if (kept) return kept;
    // Not kept (the browser dropped it): from the network, and kept again.
    return fetch(request).then((response) => {
      if (response.ok) event.waitUntil(cache.put(key, response.clone()));
      return response;
    });
  })));
});
