// On a slow link the player sees how far the page has come: a bar with the bytes of the module
// and the data that arrived, of their whole size, that moves while they come in and goes when
// the first picture shows. The link is a server of the test's own that sends the module and the
// data in small pieces, as they are and as the build's gzip copies (then the bytes counted are
// the unpacked ones, against the sizes the build wrote in).
import assert from 'node:assert/strict';
import { existsSync, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { launch, newPage, pageDir } from './browser.mjs';

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
    '.wasm': 'application/wasm' };
// About 2 s for the module, whichever way it is sent: the test sees the bar between pieces.
const piece = 8192;
const pause = 40;

// Serves the page's folder; the module and the data go out a piece every pause ms. With
// gzip, a browser that takes it gets the build's .gz copy where there is one.
async function slowServer(gzip) {
    const server = createServer((request, response) => {
        const path = new URL(request.url, 'http://127.0.0.1').pathname;
        const name = path === '/' ? 'index.html' : path.slice(1);
        const file = join(pageDir, name);
        if (name.includes('/') || name.startsWith('.') || !existsSync(file) ||
            !statSync(file).isFile()) {
            response.writeHead(404).end();
            return;
        }
        const headers = { 'Content-Type': types[extname(name)] || 'application/octet-stream',
            'Cache-Control': 'no-store' };
        let body = readFileSync(file);
        if (gzip && /gzip/.test(request.headers['accept-encoding'] || '') &&
            existsSync(file + '.gz')) {
            body = readFileSync(file + '.gz');
            headers['Content-Encoding'] = 'gzip';
        }
        headers['Content-Length'] = body.length;
        response.writeHead(200, headers);
        if (!/\.(wasm|data)$/.test(name)) {
            response.end(body);
            return;
        }
        const slow = gzip ? pause * 3 : pause;
        let at = 0;
        const next = () => {
            if (response.destroyed)
                return;
            const end = Math.min(at + piece, body.length);
            response.write(body.subarray(at, end));
            at = end;
            if (at < body.length)
                setTimeout(next, slow);
            else
                response.end();
        };
        next();
    });
    await new Promise(done => server.listen(0, '127.0.0.1', done));
    return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const size = name => statSync(join(pageDir, name)).size;
const bar = () => {
    const element = document.getElementById('loading');
    const progress = document.getElementById('loading-bar');
    return { shown: !element.hidden && element.getClientRects().length > 0,
        value: progress.value, max: progress.max,
        text: document.getElementById('loading-text').textContent };
};

for (const gzip of [false, true]) {
    test(`a bar counts the bytes until the first picture (${gzip ? 'gzip copies' : 'plain'})`,
        async () => {
        const { server, url } = await slowServer(gzip);
        const page = await newPage(browser);
        try {
            const total = size('lumojump.wasm') + size('lumojump.data');
            const mb = bytes => (bytes / 1e6).toFixed(1);
            await page.goto(url, { waitUntil: 'domcontentloaded' });
            // Shown, part of the way, with the bytes in words.
            await page.waitForFunction(() => document.getElementById('loading-bar').value > 0,
                { polling: 20, timeout: 30000 });
            const first = await page.evaluate(bar);
            assert.ok(first.shown, 'the bar is shown');
            assert.equal(first.max, total);
            assert.ok(first.value < total, `${first.value} of ${total} already`);
            assert.match(first.text, new RegExp(`^Loading… \\d+\\.\\d of ${mb(total)} MB$`));
            // It moves.
            await page.waitForFunction(seen =>
                document.getElementById('loading-bar').value > seen,
            { polling: 20, timeout: 30000 }, first.value);
            // It goes when the picture comes, full: every byte was counted, unpacked.
            await page.waitForFunction(() => window.lumojump.frames > 0,
                { polling: 50, timeout: 60000 });
            await page.waitForFunction(() => document.getElementById('loading').hidden,
                { polling: 50, timeout: 5000 });
            const last = await page.evaluate(bar);
            assert.equal(last.shown, false);
            assert.equal(last.value, total);
            assert.equal(last.text, `Loading… ${mb(total)} of ${mb(total)} MB`);
            assert.deepEqual(await page.evaluate(() => window.lumojump.errors), []);
        } finally {
            await page.close();
            server.closeAllConnections();
            await new Promise(done => server.close(done));
        }
    });
}
