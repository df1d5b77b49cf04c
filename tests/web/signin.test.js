// Signing in from the page: the authorization page opens in a window of its own, the player's
// answer comes back to the game's page (PKCE, the state checked), and the game shows the account;
// an answer with another state is turned away. The picture comes through the page's fetch.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const h = require('./harness');

const rig = h.rig();

test('a player signs in through the authorization window and comes back signed in', { timeout: 120000 }, async () => {
  const context = await rig.browser.newContext(h.phone(3));
  const page = await context.newPage();
  const seen = h.watch(page);
  await page.goto(`${rig.server.url}?sw=0`);
  await h.waitForFirstFrame(page);
  await h.waitFor(page, 'expect scene Menu', 10);
  await h.touch(page, 'NavigateSignup');
  await h.waitFor(page, 'expect shown singinFB', 10);

  // A tap the game did not take (the panel still coming in) is made again; one it took is never
  // repeated, since a second tap cancels the sign-in.
  const opened = context.waitForEvent('page', { timeout: 30000 });
  for (let tries = 1; ; ++tries) {
    await h.touch(page, 'singinFB');
    const took = await h.until(page, () => h.passes(page, 'expect text singinFB "Waiting for the browser\u2026"'), 5,
      'the button to take the tap').then(() => true, () => false);
    if (took) break;
    assert.ok(tries < 3, 'the sign-in button took none of three taps');
  }
  const popup = await opened;
  await popup.waitForLoadState();
  const authorize = new URL(popup.url());
  assert.equal(authorize.pathname, '/oauth/authorize');
  assert.equal(authorize.searchParams.get('code_challenge_method'), 'S256');
  assert.equal(authorize.searchParams.get('redirect_uri'), `${rig.server.url}signin.html`);

  // An answer with a state of someone else's is turned away: the game still waits.
  await page.evaluate(() => window.postMessage({ hexspinSignIn: { code: 'forged', state: 'not-the-one' } }, location.origin));
  await page.waitForTimeout(500);
  assert.equal(await h.ask(page, 'expect shown bodyPanel'), 'ok');

  await popup.fill('#first', 'Ada');
  await popup.fill('#last', 'Lovelace');
  await Promise.all([popup.waitForEvent('close', { timeout: 15000 }), popup.click('button.primary')]);
  await h.waitFor(page, 'expect shown loggedPanel', 15);
  assert.equal(await h.ask(page, 'expect text name "Welcome, Lovelace!"'), 'ok');
  assert.equal(await h.ask(page, 'expect text fullName "Ada Lovelace"'), 'ok');
  assert.deepEqual(seen.errors, [], seen.lines.join('\n'));
  await context.close();
});
