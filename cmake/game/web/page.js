// Starts a game in its page (the build writes this script into the page's index.html with the
// game's name put in; below, NAME). Its files are NAME.js, NAME.wasm and NAME.data and its state
// is window.NAME. A plain page plays it on the canvas and counts the frames drawn in
// window.NAME.frames. index.html?headless&script=FILE[&frames=N] is the headless program instead:
// it fetches the script FILE from beside the page, runs it on the virtual clock, and leaves every
// trace line in window.NAME.trace and the exit code in window.NAME.exitCode. A plain page with
// ?trace writes the trace of its frames to window.NAME.output.
//
// The first picture comes as soon as it can: the module and its data are asked for at once, in
// parallel with NAME.js (which index.html preloads), and the module is compiled while it streams
// in. NAME.js runs once the data is here, so that its loader takes it from this script instead of
// asking for it a second time. What can wait waits for the first picture: the manifest and the
// icon (for installing the page), and the service worker that keeps the page for offline play;
// only an installable page (a game with an icon) has them. Until the first picture a bar shows
// the bytes of the module and the data that have arrived.
'use strict';
(function () {
    const params = new URLSearchParams(window.location.search);
    const headless = params.has('headless');
    // The program's name: its files are NAME.js, NAME.wasm and NAME.data. Only an installable
    // page has a manifest (NAME.webmanifest), an icon (NAME-192.png) and a service worker.
    const program = '@LUMO_PAGE_PROGRAM@';
    const installable = @LUMO_PAGE_INSTALLABLE@;
    const traceFile = '/' + program + '-trace.jsonl';
    // marks: when each step of the start was done (performance.now(), from the navigation), for
    // seeing where the time to the first picture goes.
    const state = { frames: 0, headless: headless, output: [], errors: [], marks: {} };
    window[program] = state;
    const mark = name => value => {
        state.marks[name] = performance.now();
        return value;
    };
    mark('script')();
    const status = document.getElementById('status');
    const loading = document.getElementById('loading');

    // Opened from the disk, a browser refuses the page its own files: say what to do instead of
    // showing the refusal.
    if (window.location.protocol === 'file:') {
        state.notServed = true;
        status.hidden = false;
        loading.hidden = true;
        status.textContent = 'This page must be served by a web server, not opened as a file. ' +
            'In its folder run: python3 -m http.server --bind 127.0.0.1 8000 ' +
            '- then open http://127.0.0.1:8000/';
        return;
    }

    // The bytes that arrived of the module and the data, against their sizes, which the build
    // wrote in: a server that sends a compressed copy gives the copy's length, while the bytes
    // counted are those it unpacks to.
    const sizes = @LUMO_PAGE_SIZES@;
    const arrived = { wasm: 0, data: 0 };
    let progressShown = false;
    function showProgress() {
        if (progressShown)
            return;
        progressShown = true;
        requestAnimationFrame(() => {
            progressShown = false;
            const total = sizes.wasm + sizes.data;
            const got = Math.min(arrived.wasm + arrived.data, total);
            const bar = document.getElementById('loading-bar');
            bar.max = total;
            bar.value = got;
            const mb = bytes => (bytes / 1e6).toFixed(1);
            document.getElementById('loading-text').textContent =
                `Loading… ${mb(got)} of ${mb(total)} MB`;
        });
    }
    // The response with its body counted into arrived[part] as it is read.
    function counted(response, part) {
        if (!response.ok || !response.body)
            return response;
        const reader = response.body.getReader();
        const body = new ReadableStream({
            async pull(controller) {
                const { done, value } = await reader.read();
                if (done) {
                    controller.close();
                    return;
                }
                arrived[part] += value.byteLength;
                showProgress();
                controller.enqueue(value);
            },
            cancel: reason => reader.cancel(reason),
        });
        return new Response(body, { status: response.status, statusText: response.statusText,
            headers: response.headers });
    }

    const compiled = fetch(program + '.wasm', { credentials: 'same-origin' }).then(response => {
        if (!response.ok)
            throw new Error(program + '.wasm: HTTP ' + response.status);
        // A server that does not call it application/wasm still gets it compiled, from memory.
        return WebAssembly.compileStreaming(counted(response, 'wasm')).catch(() =>
            fetch(program + '.wasm', { credentials: 'same-origin' })
                .then(again => again.arrayBuffer()).then(bytes => WebAssembly.compile(bytes)));
    }).then(mark('compiled'));
    const data = fetch(program + '.data', { credentials: 'same-origin' })
        .then(response => (response.ok ? counted(response, 'data').arrayBuffer() : null))
        .catch(() => null)
        .then(mark('data'));

    function say(text) {
        status.textContent = text;
        status.hidden = false;
        loading.hidden = true;
    }

    // A script name is a path below the page's folder: no absolute path, no way up.
    function scriptNameOk(name) {
        return /^[A-Za-z0-9._-]+(\/[A-Za-z0-9._-]+)*$/.test(name) &&
            name.split('/').every(part => part !== '.' && part !== '..');
    }

    // The program's end (Module.lumoEnded, from the runner): headless, the trace and the exit code
    // for whoever runs it; on the canvas, a new run when the player asks for one (Space, a tap or
    // a click, the button), in the same page: the best score stays, kept where it always is.
    // window.NAME.runs counts the runs from the second on.
    function finish(code, again) {
        state.exitCode = code;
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
            return;
        }
        say(code === 0 ? 'The game has ended.'
            : 'The game stopped with an error (exit code ' + code + ').');
        if (!again)
            return;
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = 'Play again';
        const hint = document.createElement('p');
        hint.textContent = 'Space or a tap plays again.';
        status.append(' ', button, hint);
        const onKey = event => {
            if (event.code === 'Space' || event.key === ' ')
                playAgain(event);
        };
        const onClick = event => {
            if (!event.target.closest('#fullscreen, #dialog'))
                playAgain(event);
        };
        // On the key's release, so that no half of a press reaches the new run.
        window.addEventListener('keyup', onKey);
        document.addEventListener('click', onClick);
        function playAgain(event) {
            event.preventDefault();
            window.removeEventListener('keyup', onKey);
            document.removeEventListener('click', onClick);
            status.hidden = true;
            status.textContent = '';
            state.frames = 0;
            state.runs = (state.runs || 1) + 1;
            delete state.exitCode;
            document.getElementById('canvas').focus();
            Module._lumo_page_again();
        }
    }

    // The manifest and the icon make the page installable; the service worker (sw.js) keeps its
    // files for the next visit, also without a network. A page that cannot have one (a file:
    // URL, a browser without them) plays all the same.
    function afterFirstPicture() {
        if (!installable)
            return;
        const links = [['manifest', program + '.webmanifest'], ['icon', program + '-192.png']];
        for (const [rel, href] of links) {
            const link = document.querySelector(`link[rel=${rel}]`) ||
                document.createElement('link');
            link.rel = rel;
            link.href = href;
            document.head.appendChild(link);
        }
        if (!('serviceWorker' in navigator))
            return;
        // A new build's worker takes over once this page has all its files, that is now.
        const takeOver = registration => {
            if (registration.waiting)
                registration.waiting.postMessage('take over');
        };
        navigator.serviceWorker.register('sw.js').then(registration => {
            takeOver(registration);
            registration.addEventListener('updatefound', () => {
                const worker = registration.installing;
                worker?.addEventListener('statechange', () => takeOver(registration));
            });
        }).catch(error => {
            console.warn(program + ': warning: the page is not kept for offline play: ' + error);
        });
    }

    const args = [];
    const module = {
        arguments: args,
        // The display backend counts the frames and the first frame's time in here, and the page
        // storage puts the best score here.
        pageState: state,
        print: line => { state.output.push(line); console.log(line); },
        printErr: line => { state.errors.push(line); console.error(line); },
        lumoEnded: finish,
        onRuntimeInitialized: () => {
            mark('main')();
            if (!headless)
                status.hidden = true;
        },
        preRun: [],
        instantiateWasm: (imports, receive) => {
            compiled.then(wasm => WebAssembly.instantiate(wasm, imports))
                .then(mark('instantiated'))
                .then(instance => receive(instance), error => {
                    module.printErr(program + ': error: cannot start the game: ' + error);
                    say('The game could not be loaded (' + error + ').');
                });
            return {};
        },
    };
    window.Module = module;

    function start() {
        data.then(bytes => {
            if (bytes !== null)
                module.getPreloadedPackage = (name, size) =>
                    (name === program + '.data' && bytes.byteLength === size ? bytes : null);
            const script = document.createElement('script');
            script.src = program + '.js';
            document.body.appendChild(script);
        });
    }

    if (!headless) {
        // For tests: the trace lines of the frames drawn, in window.NAME.output.
        if (params.has('trace'))
            args.push('--trace', '-');
        state.onFirstFrame = () => {
            loading.hidden = true;
            afterFirstPicture();
        };
        start();
        return;
    }
    say('Running headless…');
    const name = params.get('script');
    const frames = params.get('frames');
    args.push('--headless');
    if (frames !== null)
        args.push('--frames', frames);
    // A timedemo times the frames alone, as the native one does without --trace.
    if (params.has('timedemo'))
        args.push('--timedemo');
    else
        args.push('--trace', traceFile);
    start();
    if (name === null || name === '')
        return;
    if (!scriptNameOk(name)) {
        // Refused before anything runs, as the native program refuses a bad option.
        module.noInitialRun = true;
        module.printErr(program + ': error: the script name ' + JSON.stringify(name) +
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
