// A page does not quit: when the game ends (Esc) the page says so and plays again when asked
// (Space, a tap, its button), in the same page and without a reload: each new run starts as the
// first did (its first frame the same, the best score read from the page's storage as kept),
// nothing of the earlier runs stays in the module's memory, and nothing is thrown or logged as an
// error on the way.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { browserName, launch, newPage, serve } from './browser.mjs';

const key = 'lumojump.best-score';
let browser, server, url;
before(async () => {
    ({ server, url } = await serve());
    browser = await launch();
});
after(async () => {
    await browser?.close();
    server?.close();
});

// The first frame of each run in the trace so far, without its clock.
async function firstFrames(page) {
    const lines = await page.evaluate(() => window.lumojump.output);
    return lines.filter(line => line.startsWith('{"frame":1,')).map(line => {
        const { ticks, ...frame } = JSON.parse(line);
        return frame;
    });
}

async function endGame(page) {
    await page.waitForFunction(() => window.lumojump.frames > 5, { timeout: 20000 });
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => window.lumojump.exitCode !== undefined, { timeout: 10000 });
    assert.equal(await page.evaluate(() => window.lumojump.exitCode), 0);
    assert.match(await page.$eval('#status', s => s.textContent), /ended/);
    assert.equal(await page.$eval('#status button', b => b.textContent), 'Play again');
}

test('after Esc, Space, a tap and the button each play a new game that starts as the first did, '
    + 'the best score kept', async () => {
    const page = await newPage(browser);
    // The origin's storage set first, from a page that is not there.
    await page.goto(`${url}nothing-here`);
    await page.evaluate((name) => {
        localStorage.clear();
        localStorage.setItem(name, '7');
    }, key);
    const faults = [];
    page.on('pageerror', error => faults.push(`page error: ${error.message}`));
    page.on('console', message => {
        // The browser's own asking for /favicon.ico is not the page's doing.
        const where = message.location()?.url ?? '';
        if (message.type() === 'error' && !where.endsWith('/favicon.ico'))
            faults.push(`console error: ${message.text()} (${where})`);
    });
    await page.goto(`${url}index.html?trace`);
    const again = [
        // Puppeteer's Firefox knows the space bar as ' ' only; Chromium takes both.
        ['Space', () => page.keyboard.press(' ')],
        // Firefox has no touch input through WebDriver BiDi in headless mode: a click there.
        ['a tap', () => (browserName === 'chromium' ? page.tap('#canvas') : page.click('#canvas'))],
        ['the button', () => page.click('#status button')],
    ];
    let heap = 0;
    for (let run = 1; run <= 6; ++run) {
        await endGame(page);
        const [what, press] = again[(run - 1) % again.length];
        await press();
        await page.waitForFunction(n => window.lumojump.runs === n
            && window.lumojump.exitCode === undefined, { timeout: 10000 }, run + 1);
        assert.equal(await page.$eval('#status', s => s.hidden), true, what);
        // Counted again from the start, and drawn.
        await page.waitForFunction(() => window.lumojump.frames > 5, { timeout: 20000 });
        const firsts = await firstFrames(page);
        assert.equal(firsts.length, run + 1, `${what}: a new trace from frame 1`);
        assert.deepEqual(firsts.at(-1), firsts[0], `${what}: starts as the first game did`);
        assert.equal(firsts.at(-1).high, 7, `${what}: the best score kept`);
        // What each run made is freed at its end: after the first new run the module's memory
        // no longer grows.
        const size = await page.evaluate(() => Module.HEAPU8.length);
        if (run === 1)
            heap = size;
        assert.equal(size, heap, `${what}: the memory of run ${run + 1}`);
    }
    assert.equal(await page.evaluate(k => localStorage.getItem(k), key), '7');
    assert.deepEqual(await page.evaluate(() => window.lumojump.errors), []);
    assert.deepEqual(faults, []);
    await page.close();
});
