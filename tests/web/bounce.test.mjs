// The example's page (examples/bounce on the same program runner as the game, in the web build's
// folder bounce/): titled Bounce, its balls move and Space adds one, and headless it gives the
// native example's trace byte for byte.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { launch, nativeDir, nativeLimit, newPage, serve, webDir } from './browser.mjs';

const bounceDir = join(webDir, 'bounce');
const scratch = mkdtempSync(join(tmpdir(), 'lumojump-web-bounce-'));
const script = join(scratch, 'run.txt');
writeFileSync(script, 'idle 30\nkey space\nidle 30\n');

let browser, server, url;
before(async () => {
    assert.ok(existsSync(join(bounceDir, 'bounce.js')),
        `${bounceDir} holds no page of the example (sh scripts/web.sh)`);
    ({ server, url } = await serve({ 'run.txt': script }, bounceDir));
    browser = await launch();
});
after(async () => {
    await browser?.close();
    server?.close();
    rmSync(scratch, { recursive: true, force: true });
});

// The frames of the trace lines the page has printed so far.
async function framesOf(page) {
    const output = await page.evaluate(() => window.bounce.output);
    return output.filter(line => line.startsWith('{"frame"')).map(line => JSON.parse(line));
}

async function waitForFrame(page, predicate, timeout = 20000) {
    const deadline = Date.now() + timeout;
    for (;;) {
        const found = (await framesOf(page)).find(predicate);
        if (found)
            return found;
        assert.ok(Date.now() < deadline, 'the trace never showed it');
        await new Promise(done => setTimeout(done, 50));
    }
}

test('the page plays the example: its balls move, and Space adds one', async () => {
    const page = await newPage(browser);
    await page.goto(`${url}index.html?trace`);
    assert.equal(await page.title(), 'Bounce');
    const first = await waitForFrame(page, f => f.frame >= 10);
    assert.equal(first.sprites.length, 3, 'the form definition\'s three balls');
    const later = await waitForFrame(page, f => f.frame >= first.frame + 10);
    assert.notDeepEqual(later.sprites.map(s => [s.x, s.y]), first.sprites.map(s => [s.x, s.y]),
        'the balls move');
    // Puppeteer's Firefox knows the space bar as ' ' only; Chromium takes both.
    await page.keyboard.press(' ');
    const added = await waitForFrame(page, f => f.sprites.length === 4);
    assert.ok(added.frame > later.frame);
    assert.equal(await page.evaluate(() => window.bounce.exitCode), undefined, 'still running');
    assert.deepEqual(await page.evaluate(() => window.bounce.errors), []);
    await page.close();
});

test('headless, the page gives the native example\'s trace', async () => {
    const page = await newPage(browser);
    await page.goto(`${url}index.html?headless&script=run.txt`);
    await page.waitForFunction(() => window.bounce && window.bounce.exitCode !== undefined,
        { timeout: 120000, polling: 100 });
    const run = await page.evaluate(() => ({
        trace: window.bounce.trace, exitCode: window.bounce.exitCode, errors: window.bounce.errors,
    }));
    const native = spawnSync(join(nativeDir, 'examples', 'bounce', 'bounce'),
        ['--headless', '--script', script, '--trace', '-'],
        { encoding: 'utf8', maxBuffer: 1 << 26, ...nativeLimit });
    assert.equal(native.status, 0, native.stderr);
    assert.equal(run.exitCode, 0, run.errors.join('\n'));
    assert.equal(run.trace.length, 61);
    assert.equal(run.trace.map(line => line + '\n').join(''), native.stdout);
    await page.close();
});
