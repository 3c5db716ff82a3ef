// What the browser tests share: a static server on 127.0.0.1 for the page's folder (and for
// files the test puts beside the page), and the browser the suite runs in (LUMO_BROWSER:
// chromium, the default, or firefox, Debian's firefox-esr driven over WebDriver BiDi), headless,
// with a fresh profile each time. Every launch and wait has a bound.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
// The web build's folder, and in it the page's own folder, the one a web server is given.
export const webDir = resolve(process.env.LUMO_WEB_DIR || join(root, 'build-web'));
export const pageDir = join(webDir, 'page');
export const nativeDir = resolve(process.env.LUMO_NATIVE_DIR || join(root, 'build'));
export const browserName = process.env.LUMO_BROWSER || 'chromium';
if (!['chromium', 'firefox'].includes(browserName))
    throw new Error(`LUMO_BROWSER is ${browserName}: chromium or firefox`);

const types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.data': 'application/octet-stream', '.txt': 'text/plain', '.bmp': 'image/bmp',
    '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// Serves pageDir (or folder), and extra (a map from a name beside the page to a file) before
// it. Only GET of files inside the folder; anything else is 404.
export async function serve(extra = {}, folder = pageDir) {
    const server = createServer((request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
        const name = path === '/' ? 'index.html' : path.slice(1);
        let file = extra[name];
        if (file === undefined) {
            const candidate = normalize(join(folder, name));
            file = candidate.startsWith(folder + sep) ? candidate : null;
        }
        let body = null;
        try {
            if (file !== null && statSync(file).isFile())
                body = readFileSync(file);
        } catch {
            body = null;
        }
        if (body === null) {
            response.writeHead(404, { 'Content-Type': 'text/plain' });
            response.end('not found');
            return;
        }
        response.writeHead(200, {
            'Content-Type': types[extname(file)] || 'application/octet-stream',
            'Cache-Control': 'no-store',
        });
        response.end(body);
    });
    await new Promise(done => server.listen(0, '127.0.0.1', done));
    return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// A browser launched and not yet closed is closed when the process ends, however it ends.
const running = new Set();
process.on('exit', () => {
    for (const browser of running)
        browser.process()?.kill('SIGKILL');
});

export async function launch() {
    const profile = mkdtempSync(join(tmpdir(), `lumojump-${browserName}-`));
    const bounds = { headless: true, timeout: 60000, protocolTimeout: 120000 };
    let browser;
    try {
        browser = browserName === 'firefox'
            ? await puppeteer.launch({
                ...bounds, browser: 'firefox', userDataDir: profile,
                executablePath: process.env.LUMO_FIREFOX || '/usr/bin/firefox-esr',
            })
            : await puppeteer.launch({
                ...bounds,
                executablePath: process.env.LUMO_CHROMIUM || '/usr/bin/chromium',
                args: ['--headless', '--no-sandbox', '--disable-gpu',
                    '--disable-background-networking', '--disable-component-update',
                    '--disable-sync', '--no-first-run', `--user-data-dir=${profile}`],
            });
    } catch (error) {
        rmSync(profile, { recursive: true, force: true });
        throw error;
    }
    running.add(browser);
    const close = browser.close.bind(browser);
    browser.close = async () => {
        try {
            await Promise.race([close(), new Promise((_, fail) =>
                setTimeout(() => fail(new Error('the browser did not close')), 30000))]);
        } catch {
            browser.process()?.kill('SIGKILL');
        } finally {
            running.delete(browser);
            rmSync(profile, { recursive: true, force: true });
        }
    };
    return browser;
}

// A new page whose waits have the suite's bound.
export async function newPage(browser) {
    const page = await browser.newPage();
    page.setDefaultTimeout(60000);
    page.setDefaultNavigationTimeout(60000);
    return page;
}

// Waits for the page's program (its state is window[program]) to end and gives its trace and
// exit code.
export async function runHeadless(page, url, program = 'lumojump', timeout = 120000) {
    await page.goto(url);
    await page.waitForFunction(name => window[name] && window[name].exitCode !== undefined,
        { timeout, polling: 100 }, program);
    return page.evaluate(name => ({
        trace: window[name].trace, exitCode: window[name].exitCode,
        output: window[name].output, errors: window[name].errors,
    }), program);
}

// A native run takes seconds; one that goes on far longer is killed, and its status (null)
// fails the test instead of hanging it.
export const nativeLimit = { timeout: 120000, killSignal: 'SIGKILL' };

// Runs the native game; its standard output and exit code.
export function runNative(args, options = {}) {
    const run = spawnSync(join(nativeDir, 'lumojump'), args,
        { encoding: 'utf8', maxBuffer: 1 << 28, ...nativeLimit, ...options });
    return { stdout: run.stdout, stderr: run.stderr, status: run.status };
}
