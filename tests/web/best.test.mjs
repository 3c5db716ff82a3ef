// The page's best score, kept in the browser's local storage by the native rules: read at the
// start and shown as the High-Score, raised when a game beats it and only then, a value that is
// not a score kept aside, the headless page keeping nothing, and a storage that refuses costing
// the best score and nothing else.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { launch, newPage, root, runHeadless, serve } from './browser.mjs';

const key = 'lumojump.best-score';
let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

function frames(lines) {
    return lines.filter(line => line.startsWith('{"frame"')).map(line => JSON.parse(line));
}

// A page of its own origin (a server of its own), its storage set to Stored before the game
// loads, Stub run before the page's own scripts.
async function openWith(stored, stub, path = 'index.html?trace', extra = {}) {
    const served = await serve(extra);
    const page = await newPage(browser);
    await page.goto(`${served.url}nothing-here`);
    await page.evaluate(entries => {
        localStorage.clear();
        for (const [name, value] of entries)
            localStorage.setItem(name, value);
    }, Object.entries(stored));
    if (stub)
        await page.evaluateOnNewDocument(stub);
    const close = async () => {
        await page.close();
        served.server.close();
    };
    return { page, url: served.url + path, close };
}

// The origin's local storage as it is now, read from a page of its own (without the stubs).
async function storageOf(page) {
    const reader = await newPage(browser);
    try {
        await reader.goto(new URL('nothing-here', page.url()).href);
        return await reader.evaluate(() => Object.fromEntries(
            Array.from({ length: localStorage.length }, (_, i) => localStorage.key(i))
                .map(name => [name, localStorage.getItem(name)])));
    } finally {
        await reader.close();
    }
}

// Plays until the first landing has scored (1) and a few frames more; the frames drawn.
async function playToFirstPoint(page) {
    await page.waitForFunction(() => window.lumojump.output.some(line => line.includes('"score":1,')),
        { polling: 50 });
    const seen = await page.evaluate(() => window.lumojump.frames);
    await page.waitForFunction(n => window.lumojump.frames > n + 5, {}, seen);
    return frames(await page.evaluate(() => window.lumojump.output));
}

test('the kept best shows as the High-Score, is set aside when it is not a score, and rises only '
    + 'when a game beats it', async () => {
    const cases = [
        // what is stored, High-Score at the start, what is kept after a game of 1 point
        [{}, 0, { [key]: '1' }],
        [{ [key]: '5' }, 5, { [key]: '5' }],
        [{ [key]: '5\n' }, 5, { [key]: '5\n' }],
        [{ [key]: '0' }, 0, { [key]: '1' }],
        [{ [key]: 'abc' }, 0, { [key]: '1', [`${key}.corrupt`]: 'abc' }],
        [{ [key]: '-3' }, 0, { [key]: '1', [`${key}.corrupt`]: '-3' }],
        [{ [key]: '' }, 0, { [key]: '1', [`${key}.corrupt`]: '' }],
        [{ [key]: '2147483648' }, 0, { [key]: '1', [`${key}.corrupt`]: '2147483648' }],
        // An earlier value set aside is never written over.
        [{ [key]: 'x', [`${key}.corrupt`]: 'old' }, 0,
            { [key]: '1', [`${key}.corrupt`]: 'old', [`${key}.corrupt-2`]: 'x' }],
    ];
    for (const [stored, high, kept] of cases) {
        const what = JSON.stringify(stored);
        const { page, url, close } = await openWith(stored);
        try {
            await page.goto(url);
            const played = await playToFirstPoint(page);
            assert.equal(played[0].high, high, `${what}: the High-Score from the first frame`);
            assert.deepEqual(await storageOf(page), kept, `${what}: kept after the game`);
            assert.equal(await page.evaluate(() => window.lumojump.best), Math.max(high, 1), what);
            // After a reload the kept best is the High-Score.
            await page.reload();
            await page.waitForFunction(() => window.lumojump.output.length > 0);
            const first = frames(await page.evaluate(() => window.lumojump.output))[0];
            assert.equal(first.high, Math.max(high, 1), `${what}: after a reload`);
        } finally {
            await close();
        }
    }
});

test('the headless page keeps no best score', async () => {
    const climb = join(root, 'demo', 'climb.txt');
    const { page, close } = await openWith({ [key]: '5' }, null, '', { 'climb.txt': climb });
    try {
        const url = page.url().replace(/nothing-here$/, '');
        const run = await runHeadless(page, `${url}index.html?headless&script=climb.txt`);
        assert.equal(run.exitCode, 0);
        const played = run.trace.map(line => JSON.parse(line));
        assert.equal(played[0].high, 0, 'the High-Score starts from 0');
        assert.ok(played.at(-1).score > 5, 'the game beat the kept best');
        assert.deepEqual(await storageOf(page), { [key]: '5' });
        assert.equal(await page.evaluate(() => window.lumojump.best), undefined);
    } finally {
        await close();
    }
});

test('a storage that refuses costs the best score and nothing else', async () => {
    const refusals = [
        ['no storage at all', () => {
            Object.defineProperty(window, 'localStorage', {
                configurable: true, get: () => { throw new DOMException('denied', 'SecurityError'); },
            });
        }, /cannot read the best score/],
        ['every call refused', () => {
            for (const name of ['getItem', 'setItem', 'removeItem'])
                Storage.prototype[name] = () => { throw new DOMException('denied', 'SecurityError'); };
        }, /cannot read the best score/],
        ['a full quota', () => {
            Storage.prototype.setItem = () => {
                throw new DOMException('full', 'QuotaExceededError');
            };
        }, /cannot keep the best score/],
    ];
    for (const [what, stub, said] of refusals) {
        const { page, url, close } = await openWith({}, stub);
        try {
            await page.goto(url);
            const played = await playToFirstPoint(page);
            assert.equal(played.at(-1).score, 1, `${what}: the game goes on`);
            assert.equal(await page.evaluate(() => window.lumojump.exitCode), undefined, what);
            const errors = await page.evaluate(() => window.lumojump.errors);
            assert.ok(errors.some(line => said.test(line)), `${what}: ${errors.join(' | ')}`);
            assert.equal(await page.evaluate(() => window.lumojump.best), 0, what);
            assert.deepEqual(await storageOf(page), {}, what);
        } finally {
            await close();
        }
    }
});
