// The page as something to install and keep: its folder holds the page and nothing else, small
// enough to serve anywhere; the manifest makes it installable with the game's icons and colours;
// after one visit the service worker starts the game with no server, and a new build replaces
// the old files on the next visit.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { gzipSync } from 'node:zlib';
import { launch, nativeDir, newPage, pageDir, serve } from './browser.mjs';

const pageFiles = ['index.html', 'sw.js', 'lumojump.js', 'lumojump.wasm',
    'lumojump.data', 'lumojump.webmanifest', 'lumojump-192.png', 'lumojump-512.png'];

let browser;
const scratch = mkdtempSync(join(tmpdir(), 'lumojump-web-offline-'));
before(async () => { browser = await launch(); });
after(async () => {
    await browser?.close();
    rmSync(scratch, { recursive: true, force: true });
});

// The page's folder served from a copy the test may change, on a server it can stop.
async function servedCopy(name) {
    const folder = join(scratch, name);
    cpSync(pageDir, folder, { recursive: true });
    const { server, url } = await serve({}, folder);
    const stop = () => new Promise(done => { server.close(done); server.closeAllConnections(); });
    return { folder, url, stop };
}

// Runs Body with a new page and a served copy of the page's folder; both go at the end.
async function withServedCopy(name, body) {
    const copy = await servedCopy(name);
    const page = await newPage(browser);
    try {
        await body(page, copy);
    } finally {
        await page.close();
        await copy.stop();
    }
}

async function waitForWorker(page, version) {
    await page.waitForFunction(async want => {
        const keys = await caches.keys();
        return navigator.serviceWorker.controller !== null && keys.length === 1 &&
            keys[0] === 'lumojump-' + want;
    }, { polling: 100 }, version);
}

function workerVersion(folder) {
    return /const version = '([0-9a-f]{16})'/.exec(readFileSync(join(folder, 'sw.js'), 'utf8'))[1];
}

test('the page folder holds the page alone, at most 1 MB gzipped', () => {
    // And compressed copies of some files, which size.test.mjs looks at.
    assert.deepEqual(readdirSync(pageDir).filter(name => !/\.(gz|br)$/.test(name)).sort(),
        [...pageFiles].sort());
    let gzipped = 0;
    for (const name of pageFiles)
        gzipped += gzipSync(readFileSync(join(pageDir, name)), { level: 9 }).length;
    console.log(`the page is ${gzipped} bytes gzipped`);
    assert.ok(gzipped <= 1000000, `${gzipped} bytes gzipped`);
    // The worker keeps every other file of the page.
    const kept = /const files = \[([^\]]*)\]/.exec(readFileSync(join(pageDir, 'sw.js'), 'utf8'))[1];
    assert.deepEqual(kept.split(',').map(s => s.trim().slice(1, -1)).sort(),
        pageFiles.filter(name => name !== 'sw.js').sort());
});

test('the manifest makes the page installable with the icons and colours of the game',
    () => withServedCopy('manifest', async (page, { url }) => {
    await page.goto(url);
    await page.waitForSelector('link[rel=manifest]');
    const link = await page.$eval('link[rel=manifest]', l => l.href);
    const manifest = JSON.parse(await page.evaluate(href => fetch(href).then(r => r.text()), link));
    for (const [field, value] of [['name', 'lumojump'], ['display', 'fullscreen'],
        ['orientation', 'landscape'], ['start_url', './']])
        assert.equal(manifest[field], value, field);
    // The colours are the game's: entries of its picture's palette.
    const bmp = readFileSync(join(nativeDir, 'back2.bmp'));
    const palette = new Set();
    for (let i = 0; i < 256; ++i) {
        const p = 14 + bmp.readUInt32LE(14) + i * 4;
        palette.add('#' + [bmp[p + 2], bmp[p + 1], bmp[p]]
            .map(v => v.toString(16).padStart(2, '0')).join(''));
    }
    for (const field of ['theme_color', 'background_color'])
        assert.ok(palette.has(manifest[field]), `${field} ${manifest[field]} is in the palette`);
    const sizes = manifest.icons.map(icon => icon.sizes).sort();
    assert.deepEqual(sizes, ['192x192', '512x512']);
    for (const icon of manifest.icons) {
        const png = readFileSync(join(pageDir, icon.src));
        const side = Number(icon.sizes.split('x')[0]);
        assert.equal(icon.type, 'image/png');
        assert.equal(png.subarray(0, 8).toString('hex'), '89504e470d0a1a0a', icon.src);
        assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [side, side], icon.src);
    }
}));

test('after one visit the game starts with the server stopped',
    () => withServedCopy('offline', async (page, { folder, url, stop }) => {
    await page.goto(url);
    await page.waitForFunction(() => window.lumojump.frames > 0);
    await waitForWorker(page, workerVersion(folder));
    await stop();
    for (const address of [url, `${url}index.html`]) {
        await page.goto(address);
        await page.waitForFunction(() => window.lumojump.frames > 5);
    }
}));

test('a new build replaces the old files on the next visit',
    () => withServedCopy('update', async (page, { folder, url, stop }) => {
    await page.goto(url);
    await waitForWorker(page, workerVersion(folder));
    // A new build: another page and so another worker version.
    const html = readFileSync(join(folder, 'index.html'), 'utf8');
    writeFileSync(join(folder, 'index.html'), html.replace('<title>', '<!-- build 2 --><title>'));
    const newer = 'f'.repeat(16);
    writeFileSync(join(folder, 'sw.js'),
        readFileSync(join(folder, 'sw.js'), 'utf8').replace(workerVersion(folder), newer));
    await page.goto(url);
    await waitForWorker(page, newer);
    await stop();
    await page.goto(url);
    await page.waitForFunction(() => window.lumojump.frames > 0);
    assert.match(await page.content(), /build 2/);
}));
