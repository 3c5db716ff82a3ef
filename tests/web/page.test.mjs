// The page as a player meets it: the first frame soon after loading and equal to the native
// program's, Space and a tap make the figure jump, the display is lost while the tab is hidden,
// Esc ends the game.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { launch, runNative, serve } from './browser.mjs';

let browser, server, url;
before(async () => {
    ({ server, url } = await serve());
    browser = await launch();
});
after(async () => {
    await browser?.close();
    server?.close();
});

// A page on the game with the trace on; the first picture put into the canvas is kept.
async function openGame() {
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 600 });
    await page.evaluateOnNewDocument(() => {
        const put = CanvasRenderingContext2D.prototype.putImageData;
        CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
            if (!window.firstPicture)
                window.firstPicture = Array.from(image.data);
            return put.call(this, image, ...rest);
        };
    });
    await page.goto(`${url}index.html?trace`);
    return page;
}

function frames(lines) {
    return lines.filter(line => line.startsWith('{"frame"')).map(line => JSON.parse(line));
}

async function waitForTrace(page, predicate, timeout = 20000) {
    const deadline = Date.now() + timeout;
    for (;;) {
        const lines = frames(await page.evaluate(() => window.lumojump.output));
        const found = lines.find(predicate);
        if (found)
            return found;
        assert.ok(Date.now() < deadline, `the trace never showed it (${lines.length} frames)`);
        await new Promise(done => setTimeout(done, 50));
    }
}

// Bottom-up 24-bit BMP as RGBA rows top-down, alpha 255.
function readBmp(path) {
    const bmp = readFileSync(path);
    const offset = bmp.readUInt32LE(10);
    const width = bmp.readInt32LE(18);
    const height = bmp.readInt32LE(22);
    const stride = Math.ceil(width * 3 / 4) * 4;
    const rgba = [];
    for (let y = height - 1; y >= 0; --y)
        for (let x = 0; x < width; ++x) {
            const p = offset + y * stride + x * 3;
            rgba.push(bmp[p + 2], bmp[p + 1], bmp[p], 255);
        }
    return { width, height, rgba };
}

test('the first frame comes within a second and equals the native first frame', async () => {
    const page = await openGame();
    await page.waitForFunction(() => window.lumojump.frames > 0, { timeout: 10000 });
    const firstFrameMs = await page.evaluate(() => window.lumojump.firstFrameMs);
    console.log(`first frame ${firstFrameMs.toFixed(0)} ms after the page started loading`);
    // One second is the goal on an idle machine; the test leaves room for a busy one.
    assert.ok(firstFrameMs < 3000, `first frame after ${firstFrameMs} ms`);

    const scratch = mkdtempSync(join(tmpdir(), 'lumojump-web-page-'));
    try {
        const shot = join(scratch, 'first.bmp');
        const native = runNative(['--headless', '--frames', '1', '--screenshot', shot]);
        assert.equal(native.status, 0, native.stderr);
        const expected = readBmp(shot);
        const picture = await page.evaluate(() => window.firstPicture);
        assert.equal(picture.length, expected.width * expected.height * 4);
        let differing = 0;
        for (let i = 0; i < picture.length; ++i)
            if (picture[i] !== expected.rgba[i])
                ++differing;
        assert.equal(differing, 0, 'the page draws the same pixels, text included');
    } finally {
        rmSync(scratch, { recursive: true, force: true });
    }
    const style = await page.$eval('#canvas', c => {
        const s = getComputedStyle(c);
        return { fit: s.objectFit, rendering: s.imageRendering, width: c.width, height: c.height };
    });
    assert.deepEqual(style, { fit: 'contain', rendering: 'pixelated', width: 640, height: 480 });
    await page.close();
});

test('Space and a tap on the canvas make the figure jump', async () => {
    const page = await openGame();
    const jumps = [
        ['Space', () => page.keyboard.press('Space')],
        ['a click', () => page.click('#canvas')],
        ['a tap', () => page.tap('#canvas')],
    ];
    for (const [what, press] of jumps) {
        const landed = await waitForTrace(page, f => f.standing !== 0 && f.sprites[0].vy === 0);
        await press();
        const rising = await waitForTrace(page, f => f.frame > landed.frame && f.sprites[0].vy < 0);
        assert.ok(rising.sprites[0].y <= landed.sprites[0].y, `${what} makes the figure jump`);
    }
    await page.close();
});

test('the display is lost while the tab is hidden and given back when it is visible', async () => {
    const page = await openGame();
    await page.waitForFunction(() => window.lumojump.frames > 5);
    const setHidden = hidden => page.evaluate(value => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => value });
        Object.defineProperty(document, 'visibilityState',
            { configurable: true, get: () => (value ? 'hidden' : 'visible') });
        document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await new Promise(done => setTimeout(done, 200));
    const whileHidden = await page.evaluate(() => window.lumojump.frames);
    await new Promise(done => setTimeout(done, 500));
    assert.equal(await page.evaluate(() => window.lumojump.frames), whileHidden,
        'no frame reaches the lost display');
    await setHidden(false);
    await page.waitForFunction(n => window.lumojump.frames > n + 5, {}, whileHidden);
    await page.close();
});

test('Esc ends the game and the page says so', async () => {
    const page = await openGame();
    await page.waitForFunction(() => window.lumojump.frames > 0);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => window.lumojump.exitCode !== undefined, { timeout: 10000 });
    assert.equal(await page.evaluate(() => window.lumojump.exitCode), 0);
    assert.match(await page.$eval('#status', s => s.textContent), /ended/);
    await page.close();
});
