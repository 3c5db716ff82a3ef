// The page's weight, read from the built files alone: what a player's browser fetches before the
// first picture must stay small, and what the build wrote for that must be right: the compressed
// copies unpack to the files they stand for, and index.html knows the sizes its progress bar
// counts against.
import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';
import { pageDir } from './browser.mjs';

// The page's folder, gzipped file by file, at most this many bytes.
const limit = 450000;
const copies = /\.(gz|br)$/;
const compressed = ['index.html', 'lumojump.js', 'lumojump.wasm', 'lumojump.data'];

test(`the page folder is at most ${limit} bytes gzipped`, () => {
    let total = 0;
    const parts = [];
    for (const name of readdirSync(pageDir).filter(name => !copies.test(name)).sort()) {
        // The build's own copy where it made one (gzip -9n), else gzipped here alike.
        const copy = join(pageDir, name + '.gz');
        const size = existsSync(copy) ? readFileSync(copy).length
            : gzipSync(readFileSync(join(pageDir, name)), { level: 9 }).length;
        parts.push(`${name} ${size}`);
        total += size;
    }
    console.log(`the page folder is ${total} bytes gzipped (at most ${limit}): ` +
        parts.join(', '));
    assert.ok(total <= limit, `${total} bytes gzipped, more than ${limit}`);
});

test('each compressed copy unpacks to the file beside it, of the same build', () => {
    const present = readdirSync(pageDir).filter(name => copies.test(name)).sort();
    const brotli = present.some(name => name.endsWith('.br'));
    const expected = compressed.flatMap(name => [name + '.gz', ...(brotli ? [name + '.br'] : [])]);
    assert.deepEqual(present, expected.sort());
    for (const name of present) {
        const file = readFileSync(join(pageDir, name.slice(0, -3)));
        const packed = readFileSync(join(pageDir, name));
        const unpacked = name.endsWith('.gz') ? gunzipSync(packed) : brotliDecompressSync(packed);
        assert.ok(unpacked.equals(file), `${name} is not ${name.slice(0, -3)}`);
    }
});

test('index.html counts its progress against the sizes of the module and the data', () => {
    const html = readFileSync(join(pageDir, 'index.html'), 'utf8');
    const found = /const sizes = \{ wasm: (\d+), data: (\d+) \};/.exec(html);
    assert.ok(found, 'index.html has no sizes');
    for (const [written, name] of [[found[1], 'lumojump.wasm'], [found[2], 'lumojump.data']])
        assert.equal(Number(written), readFileSync(join(pageDir, name)).length, name);
});
