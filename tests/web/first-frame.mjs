// Measures the time from navigation to the page's first picture on cold loads, where a player
// meets it: `node tests/web/first-frame.mjs [LOADS] [PAGE_DIR]` (LUMO_BROWSER picks the
// browser as for the suites; 10 loads of the web build's page by default). Each load is a fresh
// browser with an empty profile, so nothing is cached: no file and no compiled module. The
// page is served by `python3 -m http.server`. LUMO_SETTLE_MS (2000 by default) is how long the
// browser is left alone before the navigation: a browser that has just started sets up its
// profile, its databases and its own pages meanwhile, on the same cores; 0 measures that too.
// Prints each load's marks (window.lumojump.marks) and the medians. A measurement, not a test:
// timings depend on the machine.
import { spawn } from 'node:child_process';
import { resolve } from 'node:path';
import { browserName, launch, newPage, pageDir } from './browser.mjs';

const loads = Number(process.argv[2] || 10);
const folder = resolve(process.argv[3] || pageDir);
const settle = Number(process.env.LUMO_SETTLE_MS ?? 2000);
if (!(loads >= 1) || !(settle >= 0))
    throw new Error('usage: node tests/web/first-frame.mjs [LOADS] [PAGE_DIR]');

// python3 -m http.server on a port of the system's choosing, which it prints once it listens.
const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1',
    '--directory', folder, '0'], { stdio: ['ignore', 'pipe', 'ignore'] });
process.on('exit', () => server.kill('SIGKILL'));
const port = await new Promise((done, fail) => {
    const timer = setTimeout(() => fail(new Error('http.server did not start in 10 s')), 10000);
    let text = '';
    server.stdout.on('data', chunk => {
        text += chunk;
        const found = /port (\d+)/.exec(text);
        if (found) {
            clearTimeout(timer);
            done(Number(found[1]));
        }
    });
    server.on('exit', code => fail(new Error(`http.server ended (${code})`)));
});
const url = `http://127.0.0.1:${port}/index.html`;

const median = values => {
    const sorted = [...values].sort((a, b) => a - b);
    return Math.round(sorted[sorted.length >> 1]);
};
const results = [];
for (let i = 0; i < loads; ++i) {
    const browser = await launch();
    try {
        const page = await newPage(browser);
        await new Promise(done => setTimeout(done, settle));
        await page.goto(url, { waitUntil: 'domcontentloaded' });
        await page.waitForFunction(() => window.lumojump && window.lumojump.frames > 0,
            { timeout: 20000 });
        const r = await page.evaluate(() => ({ marks: window.lumojump.marks,
            first: window.lumojump.firstFrameMs }));
        results.push(r);
        const marks = Object.entries(r.marks).map(([k, v]) => `${k} ${Math.round(v)}`);
        console.log(`load ${i + 1}: first picture ${Math.round(r.first)} ms (${marks.join(', ')})`);
    } finally {
        await browser.close();
    }
}
const marks = Object.keys(results[0].marks)
    .map(k => `${k} ${median(results.map(r => r.marks[k]))}`);
const firsts = results.map(r => r.first);
console.log(`${browserName}, ${loads} cold loads, ${settle} ms settled: first picture median ` +
    `${median(firsts)} ms, ${Math.round(Math.min(...firsts))} to ${Math.round(Math.max(...firsts))}` +
    ` (medians: ${marks.join(', ')})`);
process.exit(0);
