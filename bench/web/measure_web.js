// The web build's figures in headless Chromium, as a phone (390x844 at ratio 3, touch), on the
// page served from 127.0.0.1 by hexspin-services (bench/measure_web.sh runs it):
//   first   the first frame from navigation and from main, RUNS fresh visits (no kept files)
//   turn    a frame while rings turn: the game's frame on the page's thread (each
//           requestAnimationFrame callback of its loop) and the page thread's busy time a frame
//   memory  the game's memory (WebAssembly) and the page's JavaScript heap at the menu and after
//           a walk over PLANETS planets (bench/planet_walk.sh), and the workers in use
//   shots   every scene, from the store bench/screens.sh gives the desktop's, into SHOTS_DIR
// PARTS= picks them (default "first turn memory"); RATIO= the pixel ratio (3).
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const h = require(path.join(__dirname, '../../tests/web/harness'));

const parts = (process.env.PARTS || 'first turn memory').split(/\s+/);
const runs = Number(process.env.RUNS || 10);
const ratio = Number(process.env.RATIO || 3);
const planets = Number(process.env.PLANETS || 20);

// The same store as the desktop's window figures: two planets in, tutorial and intro seen, sound off.
const SETUP = [
  'set int hasTutorial 1', 'set int HasIntro 1', 'set int SoundOn 0', 'set int currentPlanetPattern 1',
  'set int currentLevel 0',
  'set text user {"id":"3c9d2f1e-7a4b-4c8d-9e6f-0a1b2c3d4e5f","lifes":5,"name":"","lastName":"","points":0,' +
    '"patternPlanet":1,"email":"","planetDTO":[{"planetNumber":0,"levelDTOs":[],"hasFinished":true},' +
    '{"planetNumber":1,"levelDTOs":[{"score":0,"levelNumber":0,"cantStar":0}],"hasFinished":false}],"pictureURL":""}',
].join('\n') + '\n';

// Before the page's own script: the game runs `script` (a file in its memory) in its window, and
// every frame of the game's loop is timed.
// Each frame's time, and whether it put anything onto the canvas (a present, as the desktop's
// figures count them).
function prepare(script) {
  window.hexspinFrames = [];
  window.hexspinPresents = [];
  let puts = 0;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    ++puts;
    return put.apply(this, args);
  };
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((t) => {
    const start = performance.now(), before = puts;
    callback(t);
    window.hexspinFrames.push(performance.now() - start);
    window.hexspinPresents.push(puts > before);
  });
  if (!script) return;
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (m) => {
      module = m;
      if (!m || !m.preRun || m.hexspinScripted) return;
      m.hexspinScripted = true;
      m.arguments = m.arguments.concat(['--script', '/bench/run.script']);
      m.preRun.push(() => {
        FS.mkdirTree('/bench');
        FS.writeFile('/bench/run.script', script);
        // The script runs inside main, holding the page's thread, on which a worker finishes
        // loading: main waits for all of them, so the game's threads can start.
        addRunDependency('bench-workers');
        const loaded = setInterval(() => {
          if (!PThread.unusedWorkers.every((w) => w.loaded)) return;
          clearInterval(loaded);
          removeRunDependency('bench-workers');
        }, 10);
      });
    },
  });
}

const median = (v) => { const s = [...v].sort((a, b) => a - b); return s.length ? s[Math.floor((s.length - 1) / 2)] : NaN; };
const quantile = (v, q) => { const s = [...v].sort((a, b) => a - b); return s.length ? s[Math.min(s.length - 1, Math.floor(q * s.length))] : NaN; };
const ms = (x) => `${x.toFixed(1)} ms`;
const mb = (x) => `${(x / 1048576).toFixed(1)} MB`;

async function newPage(browser, script) {
  const context = await browser.newContext(h.phone(ratio));
  const page = await context.newPage();
  await page.addInitScript(prepare, script || null);
  return { context, page };
}

// The game's memory now (it only grows, so this is its peak), the JavaScript heap and the workers.
async function memory(page, cdp) {
  const game = await page.evaluate(() => (typeof wasmMemory !== 'undefined' ? wasmMemory.buffer.byteLength : 0));
  const metrics = Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const workers = await page.evaluate(() => (typeof PThread !== 'undefined'
    ? { running: PThread.runningWorkers.length, unused: PThread.unusedWorkers.length } : null));
  return { game, js: metrics.JSHeapTotalSize, workers };
}

// Runs `script` in the game's window until it ends (the page's thread is the script's meanwhile).
async function runScript(browser, script, seconds) {
  const { context, page } = await newPage(browser, script);
  const seen = h.watch(page);
  page.setDefaultTimeout(seconds * 1000);
  await page.goto(`${server.url}?sw=0`);
  await h.until(page, () => page.evaluate(() => !!(window.Module && window.Module.hexspinTiming &&
    window.Module.hexspinTiming.main !== null)), seconds, 'the game to start');
  // The script runs inside main: once the page answers again, it has ended.
  await page.evaluate(() => new Promise((done) => setTimeout(done, 0)));
  const failed = seen.lines.filter((l) => /fail/.test(l));
  if (failed.length) throw new Error(`the script failed:\n${failed.join('\n')}`);
  return { context, page };
}

let server;
(async () => {
  server = await h.startServer();
  const browser = await h.launchFresh();
  try {
    const version = await browser.version();
    console.log(`chromium ${version}, 390x844 at ratio ${ratio}, touch, ${server.url}`);

    if (parts.includes('first')) {
      const nav = [], main = [], before = [];
      const twice = new Set();
      for (let i = 0; i < runs; ++i) {
        const { context, page } = await newPage(browser);
        await page.goto(`${server.url}?sw=0`);
        await h.waitForFirstFrame(page);
        const t = await page.evaluate(() => window.Module.hexspinTiming);
        nav.push(t.firstFrame);
        main.push(t.firstFrame - t.main);
        before.push(t.main);
        // A file the page fetched more than once (a preload its fetch did not take up) costs twice;
        // hexspin.worker.js is each worker's own.
        const names = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name)
          .filter((n) => !n.endsWith('/hexspin.worker.js')));
        names.filter((n, k) => names.indexOf(n) !== k).forEach((n) => twice.add(n.replace(server.url, '')));
        await context.close();
      }
      console.log(`first frame from navigation: median ${ms(median(nav))} (range ${ms(Math.min(...nav))}-${ms(Math.max(...nav))}, ${runs} visits)`);
      console.log(`first frame from main:       median ${ms(median(main))} (range ${ms(Math.min(...main))}-${ms(Math.max(...main))})`);
      console.log(`main from navigation:        median ${ms(median(before))} (range ${ms(Math.min(...before))}-${ms(Math.max(...before))})`);
      console.log(`files fetched twice:         ${twice.size ? [...twice].join(', ') : 'none'}`);
    }

    if (parts.includes('turn')) {
      // The store is set once by a script; the level is then played by touch in real time.
      const { context, page: setup } = await runScript(browser, SETUP, 120);
      await h.until(setup, () => setup.evaluate(() => {
        const s = window.Module.hexspinStore;
        return s && s.committed > 0 && s.kept >= s.committed;
      }), 20, 'the store to be kept');
      await setup.close();
      const page = await context.newPage();
      await page.addInitScript(prepare, null);
      const cdp = await context.newCDPSession(page);
      await cdp.send('Performance.enable');
      await page.goto(`${server.url}?sw=0&seed=1&scene=Game`);
      await h.waitForFirstFrame(page);
      await h.waitFor(page, 'expect scene Game', 10);
      await page.waitForTimeout(5000);  // the loading overlay goes
      const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
      const at9 = await h.whereIs(page, 'rotate9'), at5 = await h.whereIs(page, 'rotate5');
      // The same level left still for 3 s first: what a frame costs when nothing moves.
      await page.evaluate(() => { window.hexspinFrames = []; });
      const still0 = await busy();
      await page.waitForTimeout(3000);
      const still1 = await busy();
      const stillFrames = await page.evaluate(() => window.hexspinFrames);
      console.log(`still level (3 s): ${stillFrames.length} frames; the game's frame median ${ms(median(stillFrames))}; ` +
        `the page's thread busy ${ms((1000 * (still1 - still0)) / Math.max(stillFrames.length, 1))} a frame`);
      await page.evaluate(() => { window.hexspinFrames = []; window.hexspinPresents = []; });
      const busy0 = await busy();
      for (let i = 0; i < 7; ++i) {
        await page.touchscreen.tap(at9.x, at9.y);
        await page.waitForTimeout(350);
        await page.touchscreen.tap(at5.x, at5.y);
        await page.waitForTimeout(350);
      }
      const busy1 = await busy();
      const frames = await page.evaluate(() => window.hexspinFrames);
      const presented = await page.evaluate(() => window.hexspinPresents);
      const drawn = frames.filter((f, k) => presented[k]);
      const sum = frames.reduce((a, b) => a + b, 0);
      console.log(`ring turns (14 taps over ~5 s): ${frames.length} frames; the game's frame median ${ms(median(frames))}, ` +
        `90th ${ms(quantile(frames, 0.9))}, max ${ms(Math.max(...frames))}; the page's thread busy ` +
        `${ms((1000 * (busy1 - busy0)) / Math.max(frames.length, 1))} a frame`);
      // As the desktop counts it: all of the game's frames' time over the frames that showed something.
      console.log(`  of them ${drawn.length} put a picture on the canvas (presents): the game's time a present ` +
        `${ms(sum / Math.max(drawn.length, 1))}; those frames' median ${ms(median(drawn))}, 90th ${ms(quantile(drawn, 0.9))}`);
      await context.close();
    }

    if (parts.includes('memory')) {
      {
        const { context, page } = await newPage(browser);
        const cdp = await context.newCDPSession(page);
        await cdp.send('Performance.enable');
        await page.goto(`${server.url}?sw=0&seed=1`);
        await h.waitForFirstFrame(page);
        await h.waitFor(page, 'expect scene Menu', 10);
        await page.waitForTimeout(6000);
        const m = await memory(page, cdp);
        console.log(`at the menu: the game's memory ${mb(m.game)}, JavaScript heap ${mb(m.js)}, workers ${JSON.stringify(m.workers)}`);
        await context.close();
      }
      const walk = execFileSync(path.join(__dirname, '../planet_walk.sh'), [String(planets)],
        { env: { ...process.env, SETTLE_SECONDS: process.env.SETTLE_SECONDS || '3' } }).toString();
      const { context, page } = await runScript(browser, SETUP + walk, 1800);
      const cdp = await context.newCDPSession(page);
      await cdp.send('Performance.enable');
      const m = await memory(page, cdp);
      console.log(`after a walk over ${planets} planets: the game's memory ${mb(m.game)}, JavaScript heap ${mb(m.js)}, workers ${JSON.stringify(m.workers)}`);
      await context.close();
    }
    if (parts.includes('shots')) {
      const dir = process.env.SHOTS_DIR;
      fs.mkdirSync(dir, { recursive: true });
      // A player two levels into planet 3, tutorial and intro seen, as bench/screens.sh sets it.
      const record = '{"id":"3c9d2f1e-7a4b-4c8d-9e6f-0a1b2c3d4e5f","lifes":5,"name":"","lastName":"","points":120,' +
        '"patternPlanet":3,"email":"","planetDTO":[{"planetNumber":0,"levelDTOs":[],"hasFinished":true},' +
        '{"planetNumber":1,"levelDTOs":[],"hasFinished":true},{"planetNumber":2,"levelDTOs":[],"hasFinished":true},' +
        '{"planetNumber":3,"levelDTOs":[{"score":300,"levelNumber":0,"cantStar":3},{"score":100,"levelNumber":1,' +
        '"cantStar":1},{"score":0,"levelNumber":2,"cantStar":0}],"hasFinished":false}],"pictureURL":""}';
      const store = ['set int hasTutorial 1', 'set int HasIntro 1', 'set int SoundOn 0', 'set int currentPlanetPattern 3',
        'set int currentLevel 2', `set text user ${record}`].join('\n') + '\n';
      const { context, page: setup } = await runScript(browser, store, 120);
      await h.until(setup, () => setup.evaluate(() => {
        const s = window.Module.hexspinStore;
        return s && s.committed > 0 && s.kept >= s.committed;
      }), 20, 'the store to be kept');
      await setup.close();
      // Each scene as its own start, as bench/screens.sh takes them: a while after it opened.
      const shots = [['Menu', 'Menu-1', 1.5], ['Intro', 'Intro-1', 1.5], ['SignUp', 'SignUp-1', 1.5],
        ['SelectLevel', 'SelectLevel-1', 1.5], ['Progress', 'Progress-1', 1.5], ['Game', 'Game-still', 6]];
      for (const [scene, name, seconds] of shots) {
        const page = await context.newPage();
        await page.goto(`${server.url}?sw=0&seed=1&scene=${scene}`);
        await h.waitForFirstFrame(page);
        await page.waitForTimeout(seconds * 1000);
        await page.screenshot({ path: path.join(dir, `${name}.png`) });
        if (scene === 'Game') {
          await page.touchscreen.tap(...Object.values(await h.whereIs(page, 'backToHome')));
          await page.waitForTimeout(1000);
          await page.screenshot({ path: path.join(dir, 'Game-pause.png') });
        }
        await page.close();
      }
      // Beside the desktop's of the same name (bench/screens.sh), at one height, when they are there.
      const desktop = process.env.DESKTOP_SHOTS_DIR;
      if (desktop && fs.existsSync(desktop)) {
        const side = await browser.newPage({ viewport: { width: 1400, height: 1300 } });
        for (const [, name] of [...shots, [null, 'Game-pause']]) {
          const other = path.join(desktop, `${name}.png`);
          if (!fs.existsSync(other)) continue;
          const url = (f) => `data:image/png;base64,${fs.readFileSync(f).toString('base64')}`;
          await side.setContent(`<body style="margin:0;background:#202020;display:flex;gap:16px">
            <img style="height:1280px" src="${url(path.join(dir, `${name}.png`))}">
            <img style="height:1280px" src="${url(other)}"></body>`);
          await side.screenshot({ path: path.join(dir, '..', `${name}.png`), fullPage: true });
        }
        await side.close();
      }
      console.log(`screenshots of every scene in ${dir}`);
      await context.close();
    }
  } finally {
    await browser.close();
    await server.stop();
  }
})().catch((e) => { console.error(e); process.exitCode = 1; if (server) server.stop(); });
