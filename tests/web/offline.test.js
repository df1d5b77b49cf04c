// Offline: a player who opened the game once starts it again with no network, from the files the
// service worker kept; the page says why when it cannot start.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const h = require('./harness');

const rig = h.rig();

test('once opened, the game starts again with no network, its online services off', { timeout: 180000 }, async () => {
  const context = await rig.browser.newContext(h.phone(3));
  const page = await context.newPage();
  const seen = h.watch(page);
  await page.goto(rig.server.url);
  await h.waitForFirstFrame(page);
  // The worker has kept every file once it is active.
  await page.evaluate(() => navigator.serviceWorker.ready);
  const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'portrait');
  assert.deepEqual(manifest.icons.map((i) => `${i.sizes} ${i.purpose}`), ['192x192 any', '512x512 any', '512x512 maskable']);
  // The first visit's workers load from the network after its first picture: going offline before
  // they have would fail them on this visit, not the next.
  await h.until(page, () => page.evaluate(() => window.Module.PThread.unusedWorkers.every((w) => w.loaded)), 30,
    'the workers loaded');

  await context.setOffline(true);
  await page.reload();
  await h.waitForFirstFrame(page);
  await h.waitFor(page, 'expect scene Menu', 10);
  assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'served by the service worker');
  // A button that needs the services says they are off; the game plays on.
  await h.touch(page, 'topLoader');
  await h.waitFor(page, 'expect text gamesBanner "Game services are unavailable"', 30);
  await h.waitFor(page, 'expect scene Menu', 5);
  await h.touch(page, 'playScript');
  await h.waitFor(page, 'expect scene Intro', 5);
  assert.deepEqual(seen.errors, [], seen.lines.join('\n'));
  await context.close();
});

test('a page that is not cross-origin isolated says why on the page', { timeout: 60000 }, async () => {
  const context = await rig.browser.newContext(h.phone(1));
  const page = await context.newPage();
  // The same files from a plain server without the isolation headers.
  await page.route('**/*', async (route) => {
    const response = await route.fetch();
    const headers = { ...response.headers() };
    delete headers['cross-origin-opener-policy'];
    delete headers['cross-origin-embedder-policy'];
    await route.fulfill({ response, headers });
  });
  await page.goto(`${rig.server.url}?sw=0`);
  await h.until(page, () => page.evaluate(() => /cannot start/.test(document.getElementById('note').textContent)), 10,
    'the note saying why');
  const note = await page.evaluate(() => document.getElementById('note').textContent);
  assert.match(note, /Cross-Origin-Opener-Policy: same-origin/);
  await page.unrouteAll({ behavior: 'ignoreErrors' });
  await context.close();
});

// The game's code is compiled by the page as it comes in: a host that cannot give it stops the page
// with why, and one that gives it with the wrong type still starts the game (compiled whole).
const codeServed = [
  { how: 'missing', serve: (route) => route.fulfill({ status: 404, body: 'not here' }), starts: false },
  {
    how: 'served as text/plain',
    serve: async (route) => {
      const response = await route.fetch();
      await route.fulfill({ response, headers: { ...response.headers(), 'content-type': 'text/plain' } });
    },
    starts: true,
  },
];
for (const c of codeServed) {
  test(`the game's code ${c.how}: the page ${c.starts ? 'still starts the game' : 'says why on the page'}`,
    { timeout: 90000 }, async () => {
      const context = await rig.browser.newContext(h.phone(1));
      const page = await context.newPage();
      await page.route('**/hexspin.wasm', c.serve);
      await page.goto(`${rig.server.url}?sw=0`);
      if (c.starts) {
        await h.waitForFirstFrame(page);
      } else {
        await h.until(page, () => page.evaluate(() => /cannot start/.test(document.getElementById('note').textContent)), 30,
          'the note saying why');
        const note = await page.evaluate(() => document.getElementById('note').textContent);
        assert.match(note, /the game's code could not be loaded \(hexspin\.wasm: 404/);
      }
      await page.unrouteAll({ behavior: 'ignoreErrors' });
      await context.close();
    });
}

// Whether the page in front has shown its first picture; false while it is between two loads.
async function shown(page) {
  try {
    return await page.evaluate(() => !!(window.Module && window.Module.hexspinTiming && window.Module.hexspinTiming.firstFrame !== null));
  } catch {
    return false;
  }
}

test('a start answers from the kept files, and a new build is taken whole at the start after it was found',
  { timeout: 180000 }, async () => {
    const fs = require('node:fs');
    const path = require('node:path');
    const site = h.copySite();
    const server = await h.startServer(site);
    const context = await rig.browser.newContext(h.phone(1));
    try {
      const page = await context.newPage();
      const seen = h.watch(page);
      await page.goto(server.url);
      await h.waitForFirstFrame(page);
      await page.evaluate(() => navigator.serviceWorker.ready);
      const build = () => page.evaluate(() => window.hexspinBuild || 'first');
      const version = /const VERSION = '([^']*)'/.exec(fs.readFileSync(path.join(site, 'sw.js'), 'utf8'))[1];

      // A new build on the server: its page says so, its service worker keeps another version.
      fs.appendFileSync(path.join(site, 'page.js'), "\nwindow.hexspinBuild = 'second';\n");
      const sw = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
      fs.writeFileSync(path.join(site, 'sw.js'), sw.replace(`const VERSION = '${version}'`, `const VERSION = '${version}-second'`));

      // The next start is the kept build, not the newer one on the network, which is found meanwhile and waits.
      await page.reload();
      await h.waitForFirstFrame(page);
      assert.equal(await build(), 'first', 'the kept files answer first');
      await h.until(page, () => page.evaluate(async () => !!(await navigator.serviceWorker.getRegistration()).waiting), 30,
        'the new build to be kept');
      assert.equal(await build(), 'first', 'a running page keeps its build');

      // The start after hands over before the game loads, and loads the new build's files only.
      await page.reload();
      await h.until(page, () => shown(page), 60, 'the new build\'s first picture');
      assert.equal(await build(), 'second');
      assert.deepEqual(await page.evaluate(() => caches.keys()), [`hexspin-files-${version}-second`]);
      await h.waitFor(page, 'expect scene Menu', 10);
      assert.deepEqual(seen.errors, [], seen.lines.join('\n'));
    } finally {
      await context.close();
      await server.stop();
    }
  });
