// The platforms' speeds computed in wasm: the game rounds through long double, 80 bits on x86-64
// and 128 bits in wasm; every one of the 201 draws must give the same float both ways.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { test } from 'node:test';
import { nativeDir, nativeLimit, webDir } from './browser.mjs';

test('the speed of every draw is the same float in wasm as natively', () => {
    const native = spawnSync(join(nativeDir, 'tests', 'web', 'speed_table'),
        { encoding: 'utf8', ...nativeLimit });
    const wasm = spawnSync(process.execPath,
        ['--no-experimental-fetch', join(webDir, 'tests', 'web', 'speed_table.js')],
        { encoding: 'utf8', ...nativeLimit });
    assert.equal(native.status, 0, native.stderr);
    assert.equal(wasm.status, 0, wasm.stderr);
    const lines = wasm.stdout.trim().split('\n');
    assert.equal(lines.length, 201);
    // Values of the rule that rounding gets wrong first: the raised small speeds and the ends.
    for (const line of ['0 be800000 -0.25', '96 3c23d70a 0.00999999978', '105 3c4ccccd 0.0125000002',
        '200 3e800000 0.25'])
        assert.ok(lines.includes(line), line);
    assert.equal(wasm.stdout, native.stdout);
});
