// The page served as the README tells a player to: scripts/serve-page.py (the build's .br and .gz
// copies to a browser that takes them) on a free port of 127.0.0.1. Gives its address and
// stop(); it is killed when the process ends, however that ends.
import { spawn } from 'node:child_process';
import { join } from 'node:path';
import { root } from './browser.mjs';

export async function servePage(folder) {
    const child = spawn('python3', [join(root, 'scripts', 'serve-page.py'), folder,
        '--port', '0'], { stdio: ['ignore', 'pipe', 'ignore'] });
    const kill = () => child.kill('SIGKILL');
    process.on('exit', kill);
    const url = await new Promise((done, fail) => {
        const timer = setTimeout(() => fail(new Error('serve-page.py did not start in 10 s')),
            10000);
        let text = '';
        child.stdout.on('data', chunk => {
            text += chunk;
            const found = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(text);
            if (found) {
                clearTimeout(timer);
                done(found[1]);
            }
        });
        child.on('exit', code => {
            clearTimeout(timer);
            fail(new Error(`serve-page.py ended (${code})`));
        });
    }).catch(error => {
        kill();
        throw error;
    });
    const stop = () => new Promise(done => {
        process.off('exit', kill);
        if (child.exitCode !== null || child.signalCode !== null)
            return done();
        child.on('exit', () => done());
        kill();
    });
    return { url, stop };
}
