// The page's service worker: it keeps the page's files, so that after one visit the game starts
// without a network. The build writes the list of files and a version that is a hash of them
// all (stamp-worker.cmake): a new build is a new worker with a cache of its own, which the
// next visit installs. It takes over when that visit's page has all its files (page.js asks for
// it after the first picture: a page never gets half of its files from one build and half from
// the other) and drops the older caches; the load after that plays the new build.
'use strict';
const version = '@LUMO_PAGE_VERSION@';
const files = [@LUMO_PAGE_FILES@];
// The caches are the game's own (NAME-VERSION): another game's on the same site are left alone.
const prefix = '@LUMO_PAGE_PROGRAM@-';
const cacheName = prefix + version;
const olderCache = key => key !== cacheName && key.startsWith(prefix) &&
    /^[0-9a-f]{16}$/.test(key.slice(prefix.length));

self.addEventListener('install', event => {
    // Past the HTTP cache (revalidated), so that a new cache never takes an old file.
    event.waitUntil(caches.open(cacheName)
        .then(cache => cache.addAll(files.map(name => new Request(name, { cache: 'no-cache' })))));
});

self.addEventListener('message', event => {
    if (event.data === 'take over')
        self.skipWaiting();
});

self.addEventListener('activate', event => {
    event.waitUntil(caches.keys()
        .then(keys => Promise.all(keys
            .filter(olderCache)
            .map(key => caches.delete(key))))
        .then(() => self.clients.claim()));
});

// The page's own files come from the cache, whatever the query (index.html?headless...);
// anything else (a script beside the page) goes to the network as it would without the worker.
self.addEventListener('fetch', event => {
    const request = event.request;
    if (request.method !== 'GET')
        return;
    const url = new URL(request.url);
    const scope = new URL(self.registration.scope);
    if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname))
        return;
    let name = url.pathname.slice(scope.pathname.length);
    if (name === '')
        name = 'index.html';
    if (!files.includes(name))
        return;
    event.respondWith(caches.open(cacheName)
        .then(cache => cache.match(name))
        .then(kept => kept || fetch(request)));
});
