// What the browser tests share: a static server on 127.0.0.1 for the web build's folder (and
// for files the test puts beside the page), and headless Chromium started the way the project
// starts it, with a fresh profile each time.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const webDir = resolve(process.env.LUMO_WEB_DIR || join(root, 'build-web'));
export const nativeDir = resolve(process.env.LUMO_NATIVE_DIR || join(root, 'build'));

const types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.data': 'application/octet-stream', '.txt': 'text/plain', '.bmp': 'image/bmp',
};

// Serves webDir, and extra (a map from a name beside the page to a file) before it. Only GET of
// files inside the folder; anything else is 404.
export async function serve(extra = {}) {
    const server = createServer((request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
        const name = path === '/' ? 'index.html' : path.slice(1);
        let file = extra[name];
        if (file === undefined) {
            const candidate = normalize(join(webDir, name));
            file = candidate.startsWith(webDir + sep) ? candidate : null;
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

export async function launch() {
    const profile = mkdtempSync(join(tmpdir(), 'lumojump-chromium-'));
    const browser = await puppeteer.launch({
        executablePath: process.env.LUMO_CHROMIUM || '/usr/bin/chromium',
        headless: true,
        args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
            '--disable-component-update', '--disable-sync', '--no-first-run',
            `--user-data-dir=${profile}`],
    });
    const close = browser.close.bind(browser);
    browser.close = async () => {
        await close();
        rmSync(profile, { recursive: true, force: true });
    };
    return browser;
}

// Waits for the page's program to end and gives its trace and exit code.
export async function runHeadless(page, url, timeout = 120000) {
    await page.goto(url);
    await page.waitForFunction(() => window.lumojump && window.lumojump.exitCode !== undefined,
        { timeout, polling: 100 });
    return page.evaluate(() => ({
        trace: window.lumojump.trace, exitCode: window.lumojump.exitCode,
        output: window.lumojump.output, errors: window.lumojump.errors,
    }));
}

// Runs the native game; its standard output and exit code.
export function runNative(args, options = {}) {
    const run = spawnSync(join(nativeDir, 'lumojump'), args,
        { encoding: 'utf8', maxBuffer: 1 << 28, ...options });
    return { stdout: run.stdout, stderr: run.stderr, status: run.status };
}
