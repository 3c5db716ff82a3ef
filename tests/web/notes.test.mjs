// What the page tells the player over its picture, and what F8's download leaves as it was: after
// a game the hint that Space (or a tap) starts the next one stands until it does, on a desktop
// and on a phone; after F8's download the page keeps the keyboard's focus, so that the game still
// takes its keys and Alt+Enter its full screen.
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { browserName, launch, newPage, serve } from './browser.mjs';

let browser, server, url;
before(async () => {
    ({ server, url } = await serve());
    browser = await launch();
});
after(async () => {
    await browser?.close();
    server?.close();
});

// The figure's place in the trace's last frame, and the frame's number; null before the first.
function lastFrame(page) {
    return page.evaluate(() => {
        const lines = window.lumojump.output;
        for (let i = lines.length - 1; i >= 0; --i)
            if (lines[i].startsWith('{"frame"')) {
                const f = JSON.parse(lines[i]);
                return { frame: f.frame, y: f.sprites[0].y, vy: f.sprites[0].vy,
                    standing: f.standing };
            }
        return null;
    });
}

// Out of the bottom of the screen: the game is over.
const over = f => f !== null && f.y > 480;

// The first of the trace's last frames, looked at every 40 ms, of which Predicate holds; fails
// with What after Limit ms.
async function untilFrame(page, predicate, what, limit = 20000) {
    const deadline = Date.now() + limit;
    for (;;) {
        const f = await lastFrame(page);
        if (f !== null && predicate(f))
            return f;
        assert.ok(Date.now() < deadline, what);
        await new Promise(done => setTimeout(done, 40));
    }
}

// Jumps whenever the figure stands, until it falls out of the bottom (a jump that misses every
// platform); the last frame then. Space only while it stands: never the Space that would start
// the next game.
async function playToGameOver(page, limit = 120000) {
    const deadline = Date.now() + limit;
    let pressedAt = -1;
    for (;;) {
        const f = await lastFrame(page);
        if (over(f))
            return f;
        assert.ok(Date.now() < deadline, `no game over within ${limit} ms (${JSON.stringify(f)})`);
        if (f !== null && f.standing !== 0 && f.vy === 0 && f.frame > pressedAt + 10) {
            await page.keyboard.press(' ');
            pressedAt = f.frame;
        }
        await new Promise(done => setTimeout(done, 40));
    }
}

// How much of the note's place over the canvas (its last size, centred 12 pixels above the
// bottom, as the window lays it) is the note's dark band, in per cent.
function bandPercent(page) {
    return page.evaluate(() => {
        const [w, h] = window.lumojump.noteSize;
        const canvas = document.getElementById('canvas');
        const data = canvas.getContext('2d')
            .getImageData(Math.floor((canvas.width - w) / 2), canvas.height - 12 - h, w, h).data;
        let band = 0;
        for (let i = 0; i < data.length; i += 4)
            band += data[i] === 32 && data[i + 1] === 32 && data[i + 2] === 32 ? 1 : 0;
        return Math.round(band * 100 / (w * h));
    });
}

async function waitForFrames(page, count) {
    const now = await page.evaluate(() => window.lumojump.frames);
    await page.waitForFunction(n => window.lumojump.frames >= n, { timeout: 20000 }, now + count);
}

// Over a game that is over the hint stands, with the tap named (a page takes taps), and nothing
// came before it; Start makes a new game, after which the hint has gone.
async function hintUntilNewGame(page, start) {
    await page.goto(`${url}index.html?trace`);
    await page.waitForFunction(() => window.lumojump.frames > 5);
    await playToGameOver(page);
    await page.waitForFunction(() => window.lumojump.notes === 1, { timeout: 20000 });
    const [w, h] = await page.evaluate(() => window.lumojump.noteSize);
    // "Space or tap: new game" is 190 x 25 pixels in the note's font, "Space: new game" 146.
    assert.ok(w > 170 && w < 260 && h > 15 && h < 40, `hint ${w}x${h}`);
    await waitForFrames(page, 10);
    assert.ok(over(await lastFrame(page)), 'still over');
    assert.ok(await bandPercent(page) > 50, 'the hint lies over the picture');

    await start();
    await untilFrame(page, f => !over(f), 'no new game');
    await waitForFrames(page, 10);
    assert.ok(await bandPercent(page) < 5, 'the hint has gone with the new game');
    assert.equal(await page.evaluate(() => window.lumojump.notes), 1, 'no other note came');
}

test('after a game the hint stands until Space starts a new one', async () => {
    const page = await newPage(browser);
    await page.setViewport({ width: 800, height: 600 });
    await hintUntilNewGame(page, () => page.keyboard.press(' '));
    await page.close();
});

// Firefox has no touch input through WebDriver BiDi in headless mode.
test('on a phone a tap starts the new game and the hint goes',
    { skip: browserName !== 'chromium' && 'no touch input in headless Firefox' }, async () => {
        const page = await newPage(browser);
        await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
        await hintUntilNewGame(page, () => page.tap('#canvas'));
        await page.close();
    });

// F8 with the browser's own download (into a folder of the test's), then Space: the page still
// has the focus where it had it, and the figure jumps. FullScreen: the page in full screen first,
// as the Full screen button (or Alt+Enter) puts it.
async function keysAfterDownload(fullScreen) {
    const folder = mkdtempSync(join(tmpdir(), 'lumojump-web-download-'));
    const context = await browser.createBrowserContext(
        { downloadBehavior: { policy: 'allow', downloadPath: folder } });
    try {
        const page = await context.newPage();
        page.setDefaultTimeout(60000);
        await page.goto(`${url}index.html?trace`);
        await page.waitForFunction(() => window.lumojump.frames > 5);
        if (fullScreen) {
            await page.click('#fullscreen');
            await page.waitForFunction(() => document.fullscreenElement !== null,
                { timeout: 10000 });
        }
        const focus = () => page.evaluate(() => [document.hasFocus(),
            document.activeElement?.id || document.activeElement?.tagName]);
        const before = await focus();
        assert.equal(before[0], true, 'the page has the focus before F8');
        await page.keyboard.press('F8');
        const deadline = Date.now() + 20000;
        while (!readdirSync(folder).some(name => /^lumojump-.*\.png$/.test(name))) {
            assert.ok(Date.now() < deadline, 'the picture was never downloaded');
            await new Promise(done => setTimeout(done, 50));
        }
        // Time for the browser to show what it shows of a download.
        await new Promise(done => setTimeout(done, 1500));
        assert.deepEqual(await focus(), before, 'the focus stays where it was');
        // A key still reaches the game: Space makes the standing figure jump.
        await untilFrame(page, f => f.standing !== 0 && f.vy === 0, 'the figure never stood');
        await page.keyboard.press(' ');
        await untilFrame(page, f => f.vy < 0, 'Space did not reach the game after F8');
    } finally {
        await context.close();
        rmSync(folder, { recursive: true, force: true });
    }
}

// Firefox opens its downloads panel when a download starts in a window that is not in full
// screen, and the panel takes the keyboard's focus; a page cannot keep it (window.focus() is
// refused outside the player's own input) nor take it back.
test('after F8 the page keeps the keyboard focus and the game its keys', {
    todo: browserName === 'firefox' && 'Firefox\'s downloads panel takes the focus',
}, () => keysAfterDownload(false));

test('after F8 in full screen the page keeps the keyboard focus and the game its keys',
    () => keysAfterDownload(true));
