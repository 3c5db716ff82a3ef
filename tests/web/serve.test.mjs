// The page served as the README tells a player to serve it, by scripts/serve-page.py: each file
// as the build's brotli or gzip copy to a browser that takes it, as it is otherwise; the game
// plays from it, and after one visit without it, from a service worker that kept each file once,
// unpacked.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { request } from 'node:http';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { launch, newPage, pageDir } from './browser.mjs';
import { servePage } from './page-server.mjs';

// One GET with the given Accept-Encoding: status, headers and the bytes as sent.
function get(url, acceptEncoding) {
    return new Promise((done, fail) => {
        const headers = acceptEncoding === null ? {} : { 'Accept-Encoding': acceptEncoding };
        const asked = request(url, { headers, timeout: 10000 }, response => {
            const chunks = [];
            response.on('data', chunk => chunks.push(chunk));
            response.on('end', () => done({ status: response.statusCode,
                headers: response.headers, body: Buffer.concat(chunks) }));
        });
        asked.on('timeout', () => asked.destroy(new Error(`${url}: no answer in 10 s`)));
        asked.on('error', fail);
        asked.end();
    });
}

let server;
let browser;
before(async () => {
    server = await servePage(pageDir);
    browser = await launch();
});
after(async () => {
    await browser?.close();
    await server?.stop();
});

test('each file goes out as the copy the browser takes, or as it is', async () => {
    const file = name => readFileSync(join(pageDir, name));
    const brotli = existsSync(join(pageDir, 'lumojump.wasm.br'));
    const cases = [
        // [path, Accept-Encoding, the encoding sent, the bytes sent]
        ['lumojump.wasm', 'gzip, deflate, br', brotli ? 'br' : 'gzip',
            file(brotli ? 'lumojump.wasm.br' : 'lumojump.wasm.gz')],
        ['lumojump.data', 'gzip', 'gzip', file('lumojump.data.gz')],
        ['lumojump.js', 'br;q=0, gzip;q=0.5', 'gzip', file('lumojump.js.gz')],
        ['', 'gzip', 'gzip', file('index.html.gz')],
        ['index.html?headless&script=x.txt', 'gzip', 'gzip', file('index.html.gz')],
        ['lumojump.wasm', null, undefined, file('lumojump.wasm')],
        ['lumojump.wasm', 'identity', undefined, file('lumojump.wasm')],
        ['lumojump.wasm', 'gzip;q=0', undefined, file('lumojump.wasm')],
        // No copy of these: as they are.
        ['sw.js', 'gzip, br', undefined, file('sw.js')],
        ['lumojump-192.png', 'gzip, br', undefined, file('lumojump-192.png')],
    ];
    for (const [path, accepted, encoding, body] of cases) {
        const got = await get(server.url + path, accepted);
        const what = `${path} with ${accepted}`;
        assert.equal(got.status, 200, what);
        assert.equal(got.headers['content-encoding'], encoding, what);
        assert.ok(got.body.equals(body), what);
    }
    const wasm = await get(server.url + 'lumojump.wasm', 'gzip');
    assert.equal(wasm.headers['content-type'], 'application/wasm');
    assert.equal(wasm.headers.vary, 'Accept-Encoding');
    for (const path of ['missing.wasm', '..%2f..%2fetc%2fpasswd', '%2e%2e/CMakeCache.txt'])
        assert.equal((await get(server.url + path, 'gzip')).status, 404, path);
});

test('the game plays from it, and after one visit without it, from one kept copy of each file',
    async () => {
    const page = await newPage(browser);
    try {
        await page.goto(server.url);
        await page.waitForFunction(() => window.lumojump.frames > 0);
        await page.waitForFunction(async () => navigator.serviceWorker.controller !== null &&
            (await caches.keys()).length === 1, { polling: 100 });
        // The worker's cache: the files it lists, each unpacked, and no copy.
        const kept = await page.evaluate(async () => {
            const cache = await caches.open((await caches.keys())[0]);
            const out = {};
            for (const entry of await cache.keys()) {
                const name = new URL(entry.url).pathname.slice(1);
                out[name] = Array.from(new Uint8Array(
                    await (await cache.match(entry)).arrayBuffer()).subarray(0, 64));
            }
            return out;
        });
        assert.ok(Object.keys(kept).every(name => !/\.(gz|br)$/.test(name)),
            Object.keys(kept).join(' '));
        for (const name of ['index.html', 'lumojump.js', 'lumojump.wasm', 'lumojump.data'])
            assert.deepEqual(kept[name],
                Array.from(readFileSync(join(pageDir, name)).subarray(0, 64)), name);
        await server.stop();
        await page.goto(server.url);
        await page.waitForFunction(() => window.lumojump.frames > 5);
    } finally {
        await page.close();
    }
});
