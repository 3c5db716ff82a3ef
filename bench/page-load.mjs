// How long a player waits for the page's first picture, and how much travels for it:
//     node bench/page-load.mjs [--loads N] [--page DIR] [--browsers chromium,firefox]
// (the web build's page by default, 5 loads a case). The page is served as a player would serve
// it, by scripts/serve-page.py (its .br and .gz copies where the build made them). Every load is
// cold: a fresh browser with an empty profile. For each case it prints the medians of
//   - the page's own mark, window.lumojump.firstFrameMs (from the navigation),
//   - the test's view: from asking for the page to seeing its first picture, against the same
//     for an empty page with a canvas and one animation frame, loaded in the same run and the
//     same way (the ratio is what the game's page costs over any page),
// settled (the browser left alone 2.5 s before the navigation) and with the browser's own start
// (navigated as soon as it is up; also from the launch), and, in Chromium, over an emulated
// 10 Mbit/s link with 40 ms latency and over its "Fast 4G". A benchmark: it asserts nothing.
import { spawnSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync,
    writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { PredefinedNetworkConditions } from 'puppeteer-core';
import { browserName, launch, newPage, pageDir } from '../tests/web/browser.mjs';
import { servePage } from '../tests/web/page-server.mjs';

const { values: options } = parseArgs({ options: {
    loads: { type: 'string', default: '5' },
    page: { type: 'string', default: pageDir },
    browsers: { type: 'string', default: 'chromium,firefox' },
    'loads-only': { type: 'boolean', default: false },
} });
const loads = Number(options.loads);
const folder = resolve(options.page);
const browsers = options.browsers.split(',');
if (!(loads >= 1 && loads <= 100) || !existsSync(join(folder, 'index.html')) ||
    !browsers.every(name => ['chromium', 'firefox'].includes(name))) {
    console.error('usage: node bench/page-load.mjs [--loads 1..100] [--page DIR] ' +
        '[--browsers chromium,firefox]');
    process.exit(2);
}

// The browser is chosen when tests/web/browser.mjs loads (LUMO_BROWSER): one process a browser.
if (!options['loads-only']) {
    printSizes();
    for (const browser of browsers) {
        const run = spawnSync(process.execPath, [fileURLToPath(import.meta.url), '--loads-only',
            '--loads', String(loads), '--page', folder],
        { stdio: 'inherit', env: { ...process.env, LUMO_BROWSER: browser },
            timeout: 3600000, killSignal: 'SIGKILL' });
        if (run.status !== 0)
            console.log(`${browser}: the loads failed (${run.status ?? run.signal})`);
    }
    process.exit(0);
}

// The sizes: each file of the page as it is, gzipped (-9) and as brotli (11); the copies the
// build left (.gz, .br) are not counted again.
function printSizes() {
    const copies = /\.(gz|br)$/;
    const files = readdirSync(folder).filter(name => !copies.test(name)).sort();
    let sums = { raw: 0, gzip: 0, br: 0, served: 0 };
    for (const name of files) {
        const bytes = readFileSync(join(folder, name));
        const gzip = gzipSync(bytes, { level: 9 }).length;
        const br = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11,
            [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }).length;
        // What the serving script sends a browser that takes brotli.
        const served = ['.br', '.gz', ''].map(suffix => join(folder, name + suffix))
            .filter(existsSync).map(file => statSync(file).size)[0];
        sums = { raw: sums.raw + bytes.length, gzip: sums.gzip + gzip, br: sums.br + br,
            served: sums.served + served };
        console.log(`${name.padEnd(24)} ${String(bytes.length).padStart(8)} raw ` +
            `${String(gzip).padStart(8)} gzip ${String(br).padStart(8)} br ` +
            `${String(served).padStart(8)} served`);
    }
    const kb = n => `${Math.round(n / 1000)} KB`;
    console.log(`page folder: ${files.length} files, ${kb(sums.raw)} raw, ` +
        `${kb(sums.gzip)} gzipped, ${kb(sums.br)} as brotli; ${kb(sums.served)} travel from ` +
        'serve-page.py');
}

// A copy of the page with the empty page beside it, served by the tree's serving script.
const scratch = mkdtempSync(join(tmpdir(), 'lumojump-bench-load-'));
process.on('exit', () => rmSync(scratch, { recursive: true, force: true }));
const served = join(scratch, 'page');
cpSync(folder, served, { recursive: true });
writeFileSync(join(served, 'empty.html'), '<!doctype html><html>' +
    '<head><link rel="icon" href="data:,"></head><body style="margin:0">' +
    '<canvas width="640" height="480"></canvas><script>requestAnimationFrame(() => {' +
    'document.querySelector("canvas").getContext("2d").fillRect(0, 0, 640, 480);' +
    'window.firstFrameMs = performance.now(); });</script></body></html>');
const { url: base } = await servePage(served);

const links = {
    '10 Mbit/s, 40 ms': { download: 10e6 / 8, upload: 10e6 / 8, latency: 40 },
    'fast 4G': PredefinedNetworkConditions['Fast 4G'],
};
const cases = [];
{
    const browser = browserName;
    cases.push({ browser, settle: 2500, link: null });
    cases.push({ browser, settle: 0, link: null });
    // Firefox has no network emulation over WebDriver BiDi.
    if (browser === 'chromium')
        for (const link of Object.keys(links))
            cases.push({ browser, settle: 2500, link });
}

// One cold load of file: a new browser, the page's mark and the test's view, in ms.
async function load(setting, file, ready) {
    const launched = performance.now();
    const browser = await launch();
    try {
        const page = await newPage(browser);
        if (setting.link)
            await page.emulateNetworkConditions(links[setting.link]);
        await new Promise(done => setTimeout(done, setting.settle));
        const asked = performance.now();
        await page.goto(base + file, { waitUntil: 'domcontentloaded' });
        await page.waitForFunction(ready, { polling: 'raf', timeout: 60000 });
        const seen = performance.now();
        const mark = await page.evaluate(ready);
        return { mark, view: seen - asked, fromLaunch: seen - launched };
    } finally {
        await browser.close();
    }
}

const median = list => {
    const sorted = [...list].sort((a, b) => a - b);
    const middle = sorted.length >> 1;
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const ms = n => `${Math.round(n)} ms`;
for (const setting of cases) {
    const game = [];
    const empty = [];
    // Interleaved, so that whatever else the machine does meets both alike.
    for (let i = 0; i < loads; ++i) {
        game.push(await load(setting, 'index.html', () => window.lumojump?.firstFrameMs));
        empty.push(await load(setting, 'empty.html', () => window.firstFrameMs));
    }
    const pick = (list, key) => median(list.map(r => r[key]));
    const name = `${setting.browser}, ${setting.link ?? 'local'}, ` +
        (setting.settle ? `settled ${setting.settle / 1000} s` : 'with the browser\'s start');
    console.log(`${name}: first picture ${ms(pick(game, 'mark'))} (page's mark), test's view ` +
        `${ms(pick(game, 'view'))} against ${ms(pick(empty, 'view'))} for an empty page ` +
        `(ratio ${(pick(game, 'view') / pick(empty, 'view')).toFixed(2)})` +
        (setting.settle ? '' : `, ${ms(pick(game, 'fromLaunch'))} from the launch against ` +
            `${ms(pick(empty, 'fromLaunch'))}`) + `; median of ${loads} loads`);
}
process.exit(0);
