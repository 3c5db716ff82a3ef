// A wasm frame against a native one: `node tests/web/timedemo.mjs [FRAMES] [PAGE_DIR]` runs
// index.html?headless&frames=FRAMES&timedemo (20000 by default) in the browser LUMO_BROWSER
// names, beside `lumojump --headless --frames FRAMES --timedemo` of the native build, and prints
// both timedemo lines and their ratio. A measurement, not a test: timings depend on the machine.
import { resolve } from 'node:path';
import { browserName, launch, newPage, pageDir, runHeadless, runNative, serve } from './browser.mjs';

const frames = Number(process.argv[2] || 20000);
const folder = resolve(process.argv[3] || pageDir);
if (!(frames >= 1))
    throw new Error('usage: node tests/web/timedemo.mjs [FRAMES] [PAGE_DIR]');

const rate = line => Number(/([0-9.]+) frames\/s/.exec(line || '')?.[1]);
const { server, url } = await serve({}, folder);
const browser = await launch();
let page = '';
try {
    const run = await runHeadless(await newPage(browser),
        `${url}index.html?headless&frames=${frames}&timedemo`, 'lumojump', 300000);
    page = run.output.find(line => line.startsWith('timedemo:')) || '';
    if (run.exitCode !== 0 || page === '')
        throw new Error(`the page's timedemo failed (exit code ${run.exitCode}): ` +
            run.errors.join(' / '));
} finally {
    await browser.close();
    server.close();
}
const native = runNative(['--headless', '--frames', String(frames), '--timedemo']);
const nativeLine = native.stdout.split('\n').find(line => line.startsWith('timedemo:')) || '';
console.log(`${browserName}: ${page}`);
console.log(`native: ${nativeLine}`);
console.log(`a wasm frame takes ${(rate(nativeLine) / rate(page)).toFixed(2)} native frames`);
process.exit(0);
