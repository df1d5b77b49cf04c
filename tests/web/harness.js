// What the browser tests share: the page's server (the stand-in serving the web build), Debian's
// chromium driven by playwright-core, and a phone at a pixel ratio whose game can be asked what it
// shows (Module.hexspinAsk) and touched where its objects are.
'use strict';
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { before, after } = require('node:test');
const { chromium } = require('playwright-core');

const webDir = process.env.HEXSPIN_WEB_DIR;
const servicesBinary = process.env.HEXSPIN_SERVICES_BINARY;
const chromiumPath = process.env.HEXSPIN_CHROMIUM || '/usr/bin/chromium';
if (!webDir || !servicesBinary) throw new Error('HEXSPIN_WEB_DIR and HEXSPIN_SERVICES_BINARY must be set (tests/web/run.sh)');

// The reference screen the game's coordinates are in, and its world units (y up, 10 tall).
const REF_W = 720, REF_H = 1280, UNIT = 128;

function tempDir(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `hexspin-web-${name}-`));
}

// The files a static host serves for the game (README's list), copied from the web build into a
// folder of their own, to be changed by a test (a new build on the server).
const SITE = ['index.html', 'page.js', 'hexspin.js', 'hexspin.wasm', 'hexspin.worker.js', 'hexspin.data', 'sw.js',
  'manifest.webmanifest', 'icons', 'signin.html', 'signin.js'];
function copySite() {
  const site = tempDir('site');
  for (const name of SITE) fs.cpSync(path.join(webDir, name), path.join(site, name), { recursive: true });
  return site;
}

// Starts hexspin-services serving the web build (or `site`) on a free loopback port; resolves with
// its address once it says "serving" (10 s at most).
function startServer(site = webDir) {
  const data = tempDir('services');
  const child = spawn(servicesBinary, ['--port', '0', '--static', site, '--data', data], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => { child.kill('SIGTERM'); reject(new Error('the server did not say "serving" in 10 s')); }, 10000);
    child.stdout.on('data', (chunk) => {
      text += chunk;
      const found = /serving (http:\/\/127\.0\.0\.1:\d+\/)/.exec(text);
      if (found) {
        clearTimeout(timer);
        resolve({
          url: found[1],
          stop: () => new Promise((done) => {
            if (child.exitCode !== null) return done();
            child.once('exit', () => done());
            child.kill('SIGTERM');
          }),
        });
      }
    });
    child.once('exit', (code) => { clearTimeout(timer); reject(new Error(`hexspin-services ended (${code}) before serving`)); });
  });
}

function chromiumArgs() {
  const args = ['--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run', '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

function phone(ratio, extra = {}) {
  return { viewport: { width: 390, height: 844 }, deviceScaleFactor: ratio, hasTouch: true, isMobile: true, ...extra };
}

// A browser with a profile of its own that outlives it (for restarts); close() ends the browser.
async function launch(userDataDir, ratio = 3) {
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: chromiumPath, headless: true, args: chromiumArgs(), ...phone(ratio),
  });
  return context;
}

async function launchFresh() {
  return chromium.launch({ executablePath: chromiumPath, headless: true, args: chromiumArgs() });
}

// For a file of tests: the page's server and a fresh browser, started before its tests and ended
// after them (`browser: false`: the tests start their own). The returned object has them.
function rig({ browser = true } = {}) {
  const it = { server: null, browser: null };
  before(async () => {
    it.server = await startServer();
    if (browser) it.browser = await launchFresh();
  });
  after(async () => {
    if (it.browser) await it.browser.close();
    if (it.server) await it.server.stop();
  });
  return it;
}

// Console errors and page errors of a page, for the test's failure messages.
function watch(page) {
  const seen = { errors: [], lines: [] };
  page.on('pageerror', (e) => seen.errors.push(String(e && e.message || e)));
  page.on('console', (m) => seen.lines.push(`${m.type()}: ${m.text()}`));
  return seen;
}

// Waits, polling every 100 ms, until `check()` is truthy; fails after `seconds` with `what`.
async function until(page, check, seconds, what) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`waited ${seconds} s for ${what}`);
    await page.waitForTimeout(100);
  }
}

async function ask(page, line) {
  return page.evaluate((l) => (window.Module && window.Module.hexspinAsk ? window.Module.hexspinAsk(l) : 'fail: no game'), line);
}

async function passes(page, line) {
  return (await ask(page, line)).endsWith('ok');
}

async function waitForFirstFrame(page, seconds = 60) {
  await until(page, () => page.evaluate(() => !!(window.Module && window.Module.hexspinTiming &&
    window.Module.hexspinTiming.firstFrame !== null)), seconds, 'the first picture');
}

async function waitFor(page, line, seconds) {
  let last = '';
  await until(page, async () => { last = await ask(page, line); return last.endsWith('ok'); }, seconds, `"${line}" (last: ${last})`);
}

// Where the game's letterboxed picture lies on the page, in CSS pixels.
async function pictureBox(page) {
  return page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    const scale = Math.min(r.width / 720, r.height / 1280);
    const w = 720 * scale, h = 1280 * scale;
    return { x: r.left + (r.width - w) / 2, y: r.top + (r.height - h) / 2, w, h, scale };
  });
}

// The object's centre on the page, from the game's own `print OBJECT` (pos=x,y in world units).
async function whereIs(page, name) {
  const line = await ask(page, `print ${name}`);
  const pos = /pos=(-?[\d.]+),(-?[\d.]+)/.exec(line);
  if (!pos || !/ shown/.test(line)) throw new Error(`${name} is not shown: ${line}`);
  const box = await pictureBox(page);
  const refX = Number(pos[1]) * UNIT + REF_W / 2, refY = REF_H / 2 - Number(pos[2]) * UNIT;
  return { x: box.x + refX * box.scale, y: box.y + refY * box.scale };
}

async function touch(page, name) {
  const at = await whereIs(page, name);
  await page.touchscreen.tap(at.x, at.y);
  return at;
}

module.exports = {
  rig, startServer, copySite, launch, launchFresh, phone, watch, until, ask, passes, waitFor, waitForFirstFrame, whereIs, touch,
  pictureBox, tempDir,
};
