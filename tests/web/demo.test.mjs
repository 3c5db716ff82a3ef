// The page as the headless program: every demo script gives its stored trace byte for byte,
// --frames cuts the run where the native program cuts it, and a bad script fails as natively.
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { launch, newPage, root, runHeadless, runNative, serve } from './browser.mjs';

const demoDir = join(root, 'demo');
const demos = readdirSync(demoDir).filter(f => f.endsWith('.txt')).sort();
const scratch = mkdtempSync(join(tmpdir(), 'lumojump-web-demo-'));
const bad = {
    'unknown-key.txt': 'idle 3\nkey spacebar\n',
    'idle-too-many.txt': 'idle 1000001\n',
};
for (const [name, text] of Object.entries(bad))
    writeFileSync(join(scratch, name), text);

const served = { 'scripts/climb.txt': join(demoDir, 'climb.txt') };
for (const name of demos)
    served[name] = join(demoDir, name);
for (const name of Object.keys(bad))
    served[name] = join(scratch, name);

let browser, server, url, page;
before(async () => {
    ({ server, url } = await serve(served));
    browser = await launch();
    page = await newPage(browser);
});
after(async () => {
    await browser?.close();
    server?.close();
    rmSync(scratch, { recursive: true, force: true });
});

test('every demo script gives its stored trace', async () => {
    assert.ok(demos.length >= 3, 'the demo scripts are there');
    for (const name of demos) {
        const run = await runHeadless(page, `${url}index.html?headless&script=${name}`);
        const expected = readFileSync(join(demoDir, 'expected', name.replace(/\.txt$/, '.jsonl')),
            'utf8');
        assert.equal(run.exitCode, 0, `${name}: ${run.errors.join('\n')}`);
        assert.equal(run.trace.map(line => line + '\n').join(''), expected, name);
    }
});

test('frames=N ends the run after N frames, as --frames does', async () => {
    const expected = readFileSync(join(demoDir, 'expected', 'climb.jsonl'), 'utf8').split('\n');
    for (const [query, frames] of [['scripts/climb.txt&frames=100', 100], ['climb.txt&frames=1', 1]]) {
        const run = await runHeadless(page, `${url}index.html?headless&script=${query}`);
        assert.equal(run.exitCode, 0, query);
        assert.deepEqual(run.trace, expected.slice(0, frames), query);
    }
    // No script: idle turns only, like the native program without --script.
    const idle = await runHeadless(page, `${url}index.html?headless&frames=40`);
    const native = runNative(['--headless', '--frames', '40', '--trace', '-']);
    assert.equal(idle.exitCode, 0);
    assert.equal(idle.trace.map(line => line + '\n').join(''), native.stdout);
});

test('a script the program refuses fails with the native message and exit code 2', async () => {
    for (const name of Object.keys(bad)) {
        const run = await runHeadless(page, `${url}index.html?headless&script=${name}`);
        const native = runNative(['--headless', '--script', name], { cwd: scratch });
        assert.equal(native.status, 2, name);
        assert.equal(run.exitCode, 2, name);
        assert.deepEqual(run.trace, [], name);
        assert.equal(run.errors.join('\n') + '\n', native.stderr, name);
    }
    for (const query of ['script=missing.txt', 'script=../demo/climb.txt', 'script=/etc/passwd',
        'script=climb.txt&frames=0']) {
        const run = await runHeadless(page, `${url}index.html?headless&${query}`);
        assert.equal(run.exitCode, 2, query);
        assert.deepEqual(run.trace, [], query);
        assert.equal(run.errors.length, 1, `${query}: one line names the problem`);
    }
});
