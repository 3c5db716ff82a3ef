// Starts the game in the page. A plain page plays it on the canvas and counts the frames drawn in
// window.lumojump.frames. index.html?headless&script=NAME[&frames=N] is the headless program
// instead: it fetches the script NAME from beside the page, runs it on the virtual clock, and
// leaves every trace line in window.lumojump.trace and the exit code in window.lumojump.exitCode.
// A plain page with ?trace writes the trace of its frames to window.lumojump.output.
'use strict';
(function () {
    const params = new URLSearchParams(window.location.search);
    const headless = params.has('headless');
    const traceFile = '/lumojump-trace.jsonl';
    const state = { frames: 0, headless: headless, output: [], errors: [] };
    window.lumojump = state;
    const status = document.getElementById('status');

    function say(text) {
        status.textContent = text;
        status.hidden = false;
    }

    // A script name is a path below the page's folder: no absolute path, no way up.
    function scriptNameOk(name) {
        return /^[A-Za-z0-9._-]+(\/[A-Za-z0-9._-]+)*$/.test(name) &&
            name.split('/').every(part => part !== '.' && part !== '..');
    }

    function finish(code) {
        if (headless) {
            let text = '';
            try {
                text = FS.readFile(traceFile, { encoding: 'utf8' });
            } catch (e) {
                // no frame was drawn: no trace
            }
            const lines = text.split('\n');
            if (lines[lines.length - 1] === '')
                lines.pop();
            state.trace = lines;
        } else {
            say(code === 0 ? 'The game has ended. Reload the page to play again.'
                : 'The game stopped with an error (exit code ' + code + ').');
        }
        state.exitCode = code;
    }

    // Leaving main throws ExitStatus through the page's last animation frame: an end, not a fault.
    window.addEventListener('unhandledrejection', event => {
        if (event.reason && event.reason.name === 'ExitStatus')
            event.preventDefault();
    });

    const args = [];
    const module = {
        arguments: args,
        print: line => { state.output.push(line); console.log(line); },
        printErr: line => { state.errors.push(line); console.error(line); },
        onExit: finish,
        onRuntimeInitialized: () => { if (!headless) status.hidden = true; },
        preRun: [],
    };
    window.Module = module;

    if (!headless) {
        // For tests: the trace lines of the frames drawn, in window.lumojump.output.
        if (params.has('trace'))
            args.push('--trace', '-');
        return;
    }
    say('Running headless…');
    const name = params.get('script');
    const frames = params.get('frames');
    args.push('--headless');
    if (frames !== null)
        args.push('--frames', frames);
    if (params.has('timedemo'))
        args.push('--timedemo');
    args.push('--trace', traceFile);
    if (name === null || name === '')
        return;
    if (!scriptNameOk(name)) {
        // Refused before anything runs, as the native program refuses a bad option.
        module.noInitialRun = true;
        module.printErr('lumojump: the script name ' + JSON.stringify(name) +
            ' is not a file name beside the page');
        state.trace = [];
        state.exitCode = 2;
        return;
    }
    args.push('--script', name);
    // The script is fetched before main runs; a missing one is left out of the file system, and
    // the program then says so itself (exit code 2).
    module.preRun.push(() => {
        addRunDependency('script');
        fetch(name, { cache: 'no-store' })
            .then(response => response.ok ? response.arrayBuffer() : null)
            .catch(() => null)
            .then(data => {
                if (data !== null) {
                    const folder = name.includes('/') ? name.slice(0, name.lastIndexOf('/')) : '';
                    if (folder !== '')
                        FS.mkdirTree(folder);
                    FS.writeFile(name, new Uint8Array(data));
                }
                removeRunDependency('script');
            });
    });
})();
