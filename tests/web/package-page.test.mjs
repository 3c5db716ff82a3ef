// The page of a game built outside the tree on the installed package for pages
// (package-page.sh built it; LUMO_PACKAGE_PAGE_WORK is its folder): it holds its files and no
// other, headless it gives the stored trace byte for byte, and a plain page asks for its own
// manifest and registers its service worker once it shows a picture.
import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { launch, newPage, runHeadless, serve } from './browser.mjs';

const work = process.env.LUMO_PACKAGE_PAGE_WORK;
assert.ok(work && existsSync(join(work, 'game.json')),
    'LUMO_PACKAGE_PAGE_WORK names no page built by package-page.sh');
const game = JSON.parse(readFileSync(join(work, 'game.json'), 'utf8'));
const name = game.name;
const installable = existsSync(join(game.page, `${name}.webmanifest`));

let browser, server, url;
before(async () => {
    ({ server, url } = await serve({ 'play.txt': game.script }, game.page));
    browser = await launch();
});
after(async () => {
    await browser?.close();
    server?.close();
});

test('the folder holds the page and nothing else', () => {
    const files = ['index.html', `${name}.js`, `${name}.wasm`, `${name}.data`];
    if (installable) {
        files.push(`${name}-192.png`, `${name}-512.png`, `${name}.webmanifest`, 'sw.js');
        const manifest = JSON.parse(readFileSync(join(game.page, `${name}.webmanifest`), 'utf8'));
        assert.deepEqual(manifest.icons.map(icon => [icon.src, icon.sizes]),
            [[`${name}-192.png`, '192x192'], [`${name}-512.png`, '512x512']]);
        for (const field of ['id', 'name', 'short_name', 'description'])
            assert.ok(manifest[field], `the manifest's ${field}`);
        for (const size of [192, 512]) {
            const png = readFileSync(join(game.page, `${name}-${size}.png`));
            assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [size, size]);
        }
        const kept = /const files = \[([^\]]*)\]/.exec(readFileSync(join(game.page, 'sw.js'),
            'utf8'))[1];
        assert.deepEqual(kept.split(', ').map(quoted => quoted.slice(1, -1)).sort(),
            files.filter(file => file !== 'sw.js').sort(), 'the worker keeps every other file');
    }
    // Beside the page's files, their compressed copies for servers that send them as they are
    // (.gz always, .br where the build machine has brotli), and nothing else.
    const present = readdirSync(game.page);
    const copies = present.filter(file => /\.(gz|br)$/.test(file));
    assert.deepEqual(present.filter(file => !copies.includes(file)).sort(), files.sort());
    const compressed = ['index.html', `${name}.js`, `${name}.wasm`, `${name}.data`];
    for (const file of compressed)
        assert.ok(copies.includes(`${file}.gz`), `${file}.gz`);
    for (const copy of copies)
        assert.ok(compressed.includes(copy.replace(/\.(gz|br)$/, '')), `${copy} is a page file's`);
});

test('headless, the page gives the stored trace', async () => {
    const page = await newPage(browser);
    const run = await runHeadless(page, `${url}index.html?headless&script=play.txt`, name);
    assert.equal(run.exitCode, 0, run.errors.join('\n'));
    const expected = readFileSync(game.trace, 'utf8');
    assert.ok(expected.length > 0);
    assert.equal(run.trace.map(line => line + '\n').join(''), expected);
    await page.close();
});

test('a plain page plays, and asks for its manifest and worker after the first picture',
    { skip: !installable && 'the game has no icon' }, async () => {
        const page = await newPage(browser);
        await page.goto(`${url}index.html`);
        await page.waitForFunction(program => window[program].frames > 0,
            { timeout: 60000, polling: 100 }, name);
        const manifest = await page.waitForFunction(
            () => document.querySelector('link[rel=manifest]')?.getAttribute('href'),
            { timeout: 30000, polling: 100 });
        assert.equal(await manifest.jsonValue(), `${name}.webmanifest`);
        const scope = await page.evaluate(() => Promise.race([
            navigator.serviceWorker.ready.then(registration => registration.scope),
            new Promise((_, fail) => setTimeout(() => fail(new Error('no worker')), 30000))]));
        assert.equal(scope, url);
        assert.deepEqual(await page.evaluate(program => window[program].errors, name), []);
        await page.close();
    });
