// Keeps the page working offline: every file of the site is cached when the
// worker installs, and served from the cache first. The build writes the
// site's version below, so a new build replaces the cache as a whole.
'use strict';

const VERSION = 'rarideve-@SITE_VERSION@';
const FILES = ['./', 'index.html', 'style.css', 'app.js', 'explain.js', 'worker.js', 'engine.js',
  'flerp_engine.js', 'flerp_engine.wasm', 'rarideve.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(VERSION).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('rarideve-') && name !== VERSION).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.match(event.request, { ignoreSearch: true })
    .then((cached) => cached || fetch(event.request)));
});
