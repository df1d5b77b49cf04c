// Offline: a player who opened the game once starts it again with no network, from the files the
// service worker kept; the page says why when it cannot start.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const h = require('./harness');

let server, browser;
before(async () => {
  server = await h.startServer();
  browser = await h.launchFresh();
});
after(async () => {
  if (browser) await browser.close();
  if (server) await server.stop();
});

test('once opened, the game starts again with no network, its online services off', { timeout: 180000 }, async () => {
  const context = await browser.newContext(h.phone(3));
  const page = await context.newPage();
  const seen = h.watch(page);
  await page.goto(server.url);
  await h.waitForFirstFrame(page);
  // The worker has kept every file once it is active.
  await page.evaluate(() => navigator.serviceWorker.ready);
  const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'portrait');
  assert.deepEqual(manifest.icons.map((i) => `${i.sizes} ${i.purpose}`), ['192x192 any', '512x512 any', '512x512 maskable']);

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
  const context = await browser.newContext(h.phone(1));
  const page = await context.newPage();
  // The same files from a plain server without the isolation headers.
  await page.route('**/*', async (route) => {
    const response = await route.fetch();
    const headers = { ...response.headers() };
    delete headers['cross-origin-opener-policy'];
    delete headers['cross-origin-embedder-policy'];
    await route.fulfill({ response, headers });
  });
  await page.goto(`${server.url}?sw=0`);
  await h.until(page, () => page.evaluate(() => /cannot start/.test(document.getElementById('note').textContent)), 10,
    'the note saying why');
  const note = await page.evaluate(() => document.getElementById('note').textContent);
  assert.match(note, /Cross-Origin-Opener-Policy: same-origin/);
  await page.unrouteAll({ behavior: 'ignoreErrors' });
  await context.close();
});
