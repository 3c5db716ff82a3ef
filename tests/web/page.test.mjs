// The page as a player meets it: the first frame soon after loading and equal to the native
// program's, Space, a tap and a gamepad make the figure jump, F8 downloads the picture, the
// display is lost while the tab is hidden, Esc ends the game, a picture that cannot be read is
// said in the page's dialog.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';
import { browserName, launch, newPage, pageDir, runNative, serve } from './browser.mjs';

let browser, server, url;
before(async () => {
    ({ server, url } = await serve());
    browser = await launch();
});
after(async () => {
    await browser?.close();
    server?.close();
});

// A page on the game with the trace on; the first picture put into the canvas is kept. The
// page's gamepads are the test's: navigator.getGamepads gives window.testPads, empty until the
// test plugs one in (the standard mapping, 17 buttons).
async function openGame() {
    const page = await newPage(browser);
    await page.setViewport({ width: 800, height: 600 });
    await page.evaluateOnNewDocument(() => {
        const put = CanvasRenderingContext2D.prototype.putImageData;
        CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
            if (!window.firstPicture)
                window.firstPicture = Array.from(image.data);
            return put.call(this, image, ...rest);
        };
        window.testPads = [];
        window.plugTestPad = () => {
            window.testPads[0] = {
                id: 'test pad', index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
                buttons: Array.from({ length: 17 },
                    () => ({ pressed: false, touched: false, value: 0 })),
            };
        };
        Object.defineProperty(Navigator.prototype, 'getGamepads',
            { configurable: true, value: () => window.testPads });
    });
    await page.goto(`${url}index.html?trace`);
    return page;
}

// Holds a button of the test's pad for a few frames, then lets it go.
async function padButton(page, button, frames = 3) {
    const start = await page.evaluate(b => {
        window.testPads[0].buttons[b].pressed = true;
        return window.lumojump.frames;
    }, button);
    await page.waitForFunction((n, count) => window.lumojump.frames >= n + count, {}, start,
        frames);
    await page.evaluate(b => { window.testPads[0].buttons[b].pressed = false; }, button);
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

// Waits for the figure to stand, makes it jump with Press, and waits for it to rise.
async function jumpWith(page, what, press) {
    const landed = await waitForTrace(page, f => f.standing !== 0 && f.sprites[0].vy === 0);
    await press();
    const rising = await waitForTrace(page, f => f.frame > landed.frame && f.sprites[0].vy < 0);
    assert.ok(rising.sprites[0].y <= landed.sprites[0].y, `${what} makes the figure jump`);
    return rising;
}

test('Space, a tap on the canvas and a gamepad plugged in while playing make the figure jump',
    async () => {
        const page = await openGame();
        await page.waitForFunction(() => window.lumojump.frames > 10);
        await page.evaluate(() => window.plugTestPad());
        const jumps = [
            // Puppeteer's Firefox knows the space bar as ' ' only; Chromium takes both.
            ['Space', () => page.keyboard.press(' ')],
            ['a click', () => page.click('#canvas')],
            ['the south face button', () => padButton(page, 0)],
            ['Start', () => padButton(page, 9)],
        ];
        // Firefox has no touch input through WebDriver BiDi in headless mode.
        if (browserName === 'chromium')
            jumps.push(['a tap', () => page.tap('#canvas')]);
        for (const [what, press] of jumps)
            await jumpWith(page, what, press);
        await page.close();
    });

test('a pad button held is one key press: the figure lands and stands until it is let go',
    async () => {
        const page = await openGame();
        await page.evaluate(() => window.plugTestPad());
        const rising = await jumpWith(page, 'the held button', () => page.evaluate(() => {
            window.testPads[0].buttons[0].pressed = true;
        }));
        const landed = await waitForTrace(page,
            f => f.frame > rising.frame && f.standing !== 0 && f.sprites[0].vy === 0);
        await page.waitForFunction(n => window.lumojump.frames > n + 30, {}, landed.frame);
        const standing = frames(await page.evaluate(() => window.lumojump.output))
            .filter(f => f.frame >= landed.frame);
        assert.ok(standing.every(f => f.sprites[0].vy >= 0),
            'no second jump while the button is held');
        // Let go and press again: a new press jumps.
        await page.evaluate(() => { window.testPads[0].buttons[0].pressed = false; });
        await page.waitForFunction(n => window.lumojump.frames > n + 3, {}, standing.at(-1).frame);
        await jumpWith(page, 'the button pressed again', () => padButton(page, 0));
        await page.close();
    });

test('Back on a pad leaves full screen; the other buttons do not', async () => {
    const page = await openGame();
    await page.evaluate(() => {
        window.plugTestPad();
        window.leftFullscreen = 0;
        Object.defineProperty(document, 'fullscreenElement',
            { configurable: true, get: () => document.getElementById('screen') });
        document.exitFullscreen = () => { ++window.leftFullscreen; return Promise.resolve(); };
    });
    for (const [button, leaves] of [[1, 0], [3, 0], [8, 1], [8, 2]]) {
        await padButton(page, button);
        await page.waitForFunction(n => window.lumojump.frames > n + 2, {},
            await page.evaluate(() => window.lumojump.frames));
        assert.equal(await page.evaluate(() => window.leftFullscreen), leaves, `button ${button}`);
    }
    await page.close();
});

test('F8 offers the picture as a PNG download named as the native screenshots are, with their note', async () => {
    const page = await openGame();
    await page.evaluate(() => {
        window.downloads = [];
        HTMLAnchorElement.prototype.click = function () {
            const name = this.download;
            window.downloads.push(fetch(this.href).then(r => r.arrayBuffer())
                .then(bytes => ({ name, bytes: Array.from(new Uint8Array(bytes.slice(0, 24))) })));
        };
    });
    await page.waitForFunction(() => window.lumojump.frames > 5);
    const before = new Date();
    await page.keyboard.press('F8');
    await page.keyboard.press('F8');
    await page.waitForFunction(() => window.downloads.length === 2);
    const shots = await page.evaluate(() => Promise.all(window.downloads));
    const stamp = date => [date.getFullYear(), date.getMonth() + 1, date.getDate()]
        .map(n => String(n).padStart(2, '0')).join('');
    for (const [i, shot] of shots.entries()) {
        const match = /^lumojump-(\d{8})-(\d{6})(-2)?\.png$/.exec(shot.name);
        assert.ok(match, `${shot.name} is lumojump-DATE-TIME.png`);
        assert.ok([stamp(before), stamp(new Date())].includes(match[1]), `${shot.name}: today`);
        if (i === 1 && shots[0].name.slice(0, 24) === shot.name.slice(0, 24))
            assert.equal(match[3], '-2', 'a second one in the same second gets -2');
        const bytes = Buffer.from(shot.bytes);
        assert.equal(bytes.subarray(0, 8).toString('hex'), '89504e470d0a1a0a', 'a PNG');
        assert.deepEqual([bytes.readUInt32BE(16), bytes.readUInt32BE(20)], [640, 480]);
    }
    // The same note as the native game's names the file, over the picture's bottom middle.
    await page.waitForFunction(() => window.lumojump.notes === 2);
    const [noteW, noteH] = await page.evaluate(() => window.lumojump.noteSize);
    assert.ok(noteW > 100 && noteW <= 640 && noteH > 10 && noteH < 60, `note ${noteW}x${noteH}`);
    const band = await page.evaluate(([w, h]) => {
        const canvas = document.getElementById('canvas');
        const x = Math.floor((640 - w) / 2);
        return Array.from(canvas.getContext('2d').getImageData(x, 480 - 12 - h, 1, 1).data);
    }, [noteW, noteH]);
    assert.deepEqual(band, [128, 128, 128, 255], 'the band\'s grey edge');
    // The key itself is the screenshot's: the game goes on.
    const count = await page.evaluate(() => window.lumojump.frames);
    await page.waitForFunction(n => window.lumojump.frames > n + 5, {}, count);
    await page.close();
});

test('opened as a file, the page says that it must be served, and how', async () => {
    const page = await newPage(browser);
    await page.goto(pathToFileURL(join(pageDir, 'index.html')).href);
    await page.waitForFunction(() => window.lumojump && window.lumojump.notServed === true);
    const text = await page.$eval('#status', status => status.hidden ? '' : status.textContent);
    assert.match(text, /must be served by a web server/);
    assert.match(text, /python3 -m http\.server --bind 127\.0\.0\.1 8000/);
    assert.doesNotMatch(text, /could not be loaded|Failed to fetch/);
    await page.close();
});

test('the Full screen button is a finger\'s target on a phone', async () => {
    const page = await newPage(browser);
    // A phone's screen; touch emulation where the browser's driver has it.
    try {
        await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
    } catch {
        await page.setViewport({ width: 390, height: 844 });
    }
    await page.goto(`${url}index.html`);
    await page.waitForFunction(() => window.lumojump.frames > 0);
    const [width, height] = await page.$eval('#fullscreen', button => {
        const box = button.getBoundingClientRect();
        return [box.width, box.height];
    });
    assert.ok(width >= 44 && height >= 44, `${width}x${height} CSS pixels`);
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

test('a picture that cannot be read is said in the page\'s dialog, and the game goes on after OK',
    async () => {
        // The package's first file is back2.bmp: without its signature it is no picture.
        const scratch = mkdtempSync(join(tmpdir(), 'lumojump-web-dialog-'));
        const bad = join(scratch, 'lumojump.data');
        const data = readFileSync(join(pageDir, 'lumojump.data'));
        assert.equal(data.subarray(0, 2).toString('latin1'), 'BM');
        data.write('XX', 0, 'latin1');
        writeFileSync(bad, data);
        const broken = await serve({ 'lumojump.data': bad });
        let page;
        try {
            page = await newPage(browser);
            await page.goto(`${broken.url}index.html`);
            await page.waitForFunction(() => !document.getElementById('dialog').hidden,
                { timeout: 20000 });
            assert.equal(await page.$eval('#dialog-text', p => p.textContent),
                'Unable to load bitmap back2.bmp');
            await page.click('#dialog-ok');
            await page.waitForFunction(() => document.getElementById('dialog').hidden);
            // Still running after OK, without the dialog again, until Esc ends it.
            await new Promise(done => setTimeout(done, 500));
            assert.deepEqual(await page.evaluate(() => [window.lumojump.exitCode === undefined,
                document.getElementById('dialog').hidden]), [true, true]);
            await page.keyboard.press('Escape');
            await page.waitForFunction(() => window.lumojump.exitCode !== undefined,
                { timeout: 10000 });
            assert.equal(await page.evaluate(() => window.lumojump.exitCode), 0);
            assert.match(await page.$eval('#status', s => s.textContent), /ended/);
        } finally {
            await page?.close();
            broken.server.close();
            rmSync(scratch, { recursive: true, force: true });
        }
    });
