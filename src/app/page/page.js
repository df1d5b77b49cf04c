// The page around the game: checks that this browser can run it, hands the game its settings,
// says on the page why it cannot start when it cannot, wakes the sound with the first touch,
// and keeps the game's files for playing offline (sw.js).
//
// Adresses the page reads:
//   ?seed=N       the game's random seed (the same levels every time), as --seed N on the desktop
//   ?scene=NAME   the scene to start in, as --scene NAME
//   ?sw=0         no service worker (the files are not kept for offline play)
// services.json beside the page, when there is one, names the online services' addresses (the same
// file as the desktop's); without it the services are the page's own origin.
(function () {
  'use strict';
  var note = document.getElementById('note');
  var canvas = document.getElementById('canvas');
  var started = false;
  var failed = false;  // once the page says why it cannot go on, the runtime's progress does not hide it
  var timing = { navigation: 0, main: null, firstFrame: null };

  function say(text, failed) {
    note.textContent = text;
    note.hidden = false;
    note.className = failed ? 'failed' : '';
  }
  // A page that cannot go on says why, on the page and in the console.
  function fail(why) {
    console.error('hexspin: ' + why);
    failed = true;
    say('hexspin cannot start: ' + why, true);
  }

  window.addEventListener('error', function (event) {
    if (!started) fail(String(event.message || event.error || 'a script failed'));
  });
  window.addEventListener('unhandledrejection', function (event) {
    console.error('hexspin: ', event.reason);
    if (!started) fail(String((event.reason && event.reason.message) || event.reason));
  });

  // What the game's threads and memory need; each missing piece is named.
  function missing() {
    if (typeof WebAssembly !== 'object') return 'this browser cannot run WebAssembly.';
    if (typeof SharedArrayBuffer === 'undefined' || !self.crossOriginIsolated) {
      return 'the page is not cross-origin isolated, so the game cannot start its threads. ' +
        'It must be served with the headers Cross-Origin-Opener-Policy: same-origin and ' +
        'Cross-Origin-Embedder-Policy: require-corp.';
    }
    return null;
  }

  function gameArguments(params) {
    var args = [];
    var seed = params.get('seed');
    if (seed !== null && /^[0-9]{1,10}$/.test(seed)) args.push('--seed', seed);
    var scene = params.get('scene');
    if (scene !== null && /^[A-Za-z]{1,40}$/.test(scene)) args.push('--scene', scene);
    return args;
  }

  // Browsers hold sound until the player touches the page: every touch, click or key wakes the
  // game's audio if it sleeps (the context may be made after the first touch).
  function wakeSound() {
    var sdl = window.Module && window.Module['SDL2'];
    var context = sdl && sdl.audioContext;
    if (context && context.state === 'suspended') context.resume().catch(function () {});
  }
  ['pointerdown', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, wakeSound, { capture: true, passive: true });
  });

  // The online services' addresses, when a services.json stands beside the page; else the services
  // are the page's own origin, whose server gives the page the key its game sends them.
  function readServices() {
    var text = function (name) {
      return fetch(name, { cache: 'no-store' }).then(function (response) {
        return response.ok ? response.text() : null;
      }).catch(function () { return null; });
    };
    // Both at once: the key is read whether or not it is needed, saving a round trip before the start.
    return Promise.all([text('services.json'), text('services-key')]).then(function (read) {
      if (read[0] !== null) return { settings: read[0], key: null };
      return { settings: null, key: read[1] };
    });
  }

  // The game's code is fetched and compiled from the page's first moment, beside the reads of the
  // services and the kept files and the fetch of hexspin.js, instead of after them all: compiling
  // is most of the wait before the game starts. A host that serves it as another type than
  // application/wasm (so it cannot be compiled as it streams in) gets it compiled whole instead.
  function compileGame() {
    var fetchCode = function () {
      return fetch('hexspin.wasm', { credentials: 'same-origin' }).then(function (response) {
        if (!response.ok) throw new Error('hexspin.wasm: ' + response.status + ' ' + response.statusText);
        return response;
      });
    };
    var whole = function () {
      return fetchCode().then(function (response) { return response.arrayBuffer(); }).then(WebAssembly.compile);
    };
    if (typeof WebAssembly.compileStreaming !== 'function') return whole();
    return WebAssembly.compileStreaming(fetchCode()).catch(function (error) {
      console.warn('hexspin: hexspin.wasm was not compiled as it came in (' + error + '), compiling it whole');
      return whole();
    });
  }

  function start(services, compiled) {
    var servicesText = services.settings;
    var params = new URLSearchParams(location.search);
    var Module = {
      canvas: canvas,
      arguments: gameArguments(params),
      servicesKey: services.key === null ? undefined : services.key.trim(),
      print: function (text) { console.log(text); },
      printErr: function (text) { console.error(text); },
      preRun: [function () {
        if (servicesText === null) return;
        FS.mkdirTree('/config/hexspin');
        FS.writeFile('/config/hexspin/services.json', servicesText);
        ENV['XDG_CONFIG_HOME'] = '/config';
      }],
      onRuntimeInitialized: function () {
        started = true;
        timing.main = performance.now();
        // main() runs next and draws the first picture in the first frame of its loop: the page
        // takes its note away once two paints have passed.
        requestAnimationFrame(function () { requestAnimationFrame(window.Module.hexspinShown); });
      },
      // One reading line of the game's script language (print …, expect …), answered from the
      // game as it stands: what it would print, then "ok" or "fail: …".
      hexspinAsk: function (line) {
        return window.Module.ccall('hexspin_ask', 'string', ['string'], [String(line)]);
      },
      // Once the game's first picture is on the canvas.
      hexspinShown: function () {
        if (timing.firstFrame !== null) return;
        timing.firstFrame = performance.now();
        note.hidden = true;
      },
      hexspinTiming: timing,
      // The runtime's instance, from the code compiled above; its workers get the same module.
      instantiateWasm: function (imports, receive) {
        compiled.then(function (module) {
          return WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); });
        }).catch(function (error) {
          fail('the game\'s code could not be loaded (' + String((error && error.message) || error) + ')' +
            (navigator.onLine ? '.' : ': this device is offline and the game was not kept yet.'));
        });
        return {};
      },
      onAbort: function (what) {
        fail('the game stopped (' + String(what) + '). Reload the page to start again.');
      },
      setStatus: function (text) {
        if (text && timing.firstFrame === null && !failed) say(text.replace(/\(\d+\/\d+\)/, '').trim() || 'Loading hexspin…');
      },
    };
    window.Module = Module;
    var script = document.createElement('script');
    script.src = 'hexspin.js';
    script.onerror = function () {
      fail('hexspin.js could not be loaded' + (navigator.onLine ? '.' : ': this device is offline and the game was not kept yet.'));
    };
    document.body.appendChild(script);
  }

  // The service worker keeps the game's files (sw.js). When it kept a newer build at the last
  // visit, that build takes over now, before any of the game is loaded, and the page loads again
  // from it; otherwise the game starts from the files as they are. A worker that does not answer
  // within a few seconds holds nothing up.
  function keepFiles() {
    if (!('serviceWorker' in navigator) || new URLSearchParams(location.search).get('sw') === '0') return Promise.resolve();
    var container = navigator.serviceWorker;
    var registered = container.register('sw.js').catch(function (error) {
      console.error('hexspin: the game\'s files are not kept for offline play (' + error + ')');
      return null;
    });
    // The first visit has nothing kept to hand over to: it does not wait.
    if (!container.controller) return Promise.resolve();
    return registered.then(function (registration) {
      if (!registration || !registration.waiting) return undefined;
      return new Promise(function (resolve) {
        var waiting = true;
        container.addEventListener('controllerchange', function () { if (waiting) location.reload(); });
        registration.waiting.postMessage('hexspin-take-update');
        setTimeout(function () { waiting = false; resolve(); }, 3000);
      });
    });
  }

  var why = missing();
  if (why) {
    fail(why);
    return;
  }
  // Ask the browser to keep the store and the game's files when it runs short of room.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
  var compiled = compileGame();
  compiled.catch(function () {});  // told on the page when the runtime asks for it
  Promise.all([readServices(), keepFiles()]).then(function (done) { start(done[0], compiled); });
})();
