// The store lasts: what the game wrote is there after a reload and after the browser is closed and
// started again on the same profile. A write counts once the page says the browser kept it.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const h = require('./harness');

const rig = h.rig({ browser: false });

// Every committed write of the store is in IndexedDB.
async function kept(page) {
  await h.until(page, () => page.evaluate(() => {
    const s = window.Module && window.Module.hexspinStore;
    return s && s.committed > 0 && s.kept === s.committed && !s.failed;
  }), 10, 'the browser to keep the store\'s writes');
}

test('the store is kept across a reload and a restart of the browser', { timeout: 180000 }, async () => {
  const profile = h.tempDir('profile');
  let context = await h.launch(profile);
  let page = context.pages()[0] || await context.newPage();
  await page.goto(`${rig.server.url}?sw=0`);
  await h.waitForFirstFrame(page);
  await h.waitFor(page, 'expect scene Menu', 10);
  assert.equal(await h.ask(page, 'print int HasIntro'), 'HasIntro none\nok');
  await h.touch(page, 'playScript');
  await h.waitFor(page, 'expect scene SelectLevel', 20);
  await h.waitFor(page, 'expect int HasIntro 1', 5);
  const user = await h.ask(page, 'print text user');
  assert.match(user, /^user="\{\\"id\\":\\"[0-9a-f-]{36}\\"/);
  await kept(page);

  await page.reload();
  await h.waitForFirstFrame(page);
  assert.equal(await h.ask(page, 'expect int HasIntro 1'), 'ok', 'kept across a reload');
  assert.equal(await h.ask(page, 'print text user'), user);

  await context.close();
  context = await h.launch(profile);
  page = context.pages()[0] || await context.newPage();
  await page.goto(`${rig.server.url}?sw=0`);
  await h.waitForFirstFrame(page);
  assert.equal(await h.ask(page, 'expect int HasIntro 1'), 'ok', 'kept across a restart of the browser');
  assert.equal(await h.ask(page, 'print text user'), user);
  // The menu now leads past the intro.
  await h.touch(page, 'playScript');
  await h.waitFor(page, 'expect scene SelectLevel', 5);
  await context.close();
});
