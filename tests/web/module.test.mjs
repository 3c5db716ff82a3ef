// The pages' modules, read from the built files alone: no module links libc++'s iostreams or
// locales (a stream brings all of the locales, a sixth of the game's module, to fetch and compile
// before the first picture), and the game's module stays below its limit.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { pageDir, webDir } from './browser.mjs';

// lumojump.wasm, at most this many bytes.
const limit = 700000;

test(`the game's module is at most ${limit} bytes`, () => {
    const size = readFileSync(join(pageDir, 'lumojump.wasm')).length;
    console.log(`lumojump.wasm is ${size} bytes (at most ${limit})`);
    assert.ok(size <= limit, `lumojump.wasm is ${size} bytes, more than ${limit}`);
});

test('no page\'s module links iostreams or locales', () => {
    // A release module keeps no function names, but libc++'s classes keep theirs in the type
    // information exceptions need: a locale, ios_base and basic_ios are named only when linked.
    const names = ['St3__26locale', 'St3__28ios_base', 'St3__29basic_ios'];
    const modules = [join(pageDir, 'lumojump.wasm'), join(webDir, 'bounce', 'bounce.wasm')]
        .filter(file => existsSync(file));
    for (const file of modules) {
        const bytes = readFileSync(file);
        const found = names.filter(name => bytes.includes(name, 0, 'latin1'));
        assert.deepEqual(found, [], `${file} links iostreams or locales`);
    }
});
