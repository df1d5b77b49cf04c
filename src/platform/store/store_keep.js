// The page keeps the game's store in IndexedDB: the folder the store lives in (XDG_DATA_HOME) is
// an IndexedDB file system, read back before main starts and copied back after every committed
// transaction.
//
// Module.hexspinStore tells the page how far the copies are:
//   committed  transactions committed by the game
//   kept       of those, how many are in IndexedDB (a copy takes every commit before it)
//   failed     why the last copy failed, or null; the next commit tries again
// A write is durable once kept has reached the committed count it had; the event "hexspin-store"
// is sent on window each time a copy ends, with the same fields.
// The file systems are defined after this script in hexspin.js: IDBFS is looked for when the
// run starts, not when the script is read.
if (typeof window !== 'undefined') {
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    if (typeof IDBFS === 'undefined') return;
    var dir = '/data';
    FS.mkdir(dir);
    FS.mount(IDBFS, {}, dir);
    ENV['XDG_DATA_HOME'] = dir;
    // Drawn images are not kept between visits (the page caches the game's files instead).
    ENV['XDG_CACHE_HOME'] = undefined;
    ENV['HOME'] = undefined;
    var state = { committed: 0, kept: 0, failed: null, running: false, again: false };
    Module['hexspinStore'] = state;
    var tell = function () {
      if (typeof CustomEvent === 'function') {
        window.dispatchEvent(new CustomEvent('hexspin-store',
          { detail: { committed: state.committed, kept: state.kept, failed: state.failed } }));
      }
    };
    var copy = function () {
      state.running = true;
      state.again = false;
      var upTo = state.committed;
      FS.syncfs(false, function (error) {
        state.running = false;
        if (error) {
          state.failed = String(error && error.message || error);
          console.error('store: the browser did not keep the last writes (' + state.failed + ')');
        } else {
          state.kept = upTo;
          state.failed = null;
        }
        tell();
        if (state.again) copy();
      });
    };
    Module['hexspinKeepStore'] = function () {
      state.committed++;
      if (state.running) state.again = true; else copy();
    };
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
    addRunDependency('hexspin-store');
    FS.syncfs(true, function (error) {
      if (error) console.error('store: the kept store could not be read (' + error + ')');
      removeRunDependency('hexspin-store');
    });
  });
}
