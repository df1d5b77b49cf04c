// A phone (390x844 at ratio 3, touch): the page loads, Play opens the intro, and the first level
// (the tutorial) is played by touch to its end, the "Out of moves" panel; sound wakes with the
// first touch.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const h = require('./harness');

const rig = h.rig();

test('a level is played by touch from the menu to its end panel', { timeout: 240000 }, async () => {
  const context = await rig.browser.newContext(h.phone(3));
  const page = await context.newPage();
  const seen = h.watch(page);
  await page.goto(`${rig.server.url}?seed=1&sw=0`);
  await h.waitForFirstFrame(page);
  assert.equal(await h.ask(page, 'expect scene Menu'), 'ok');
  const sound = () => page.evaluate(() => {
    const sdl = window.Module && window.Module.SDL2;
    return sdl && sdl.audioContext ? sdl.audioContext.state : 'none';
  });
  // Held as a browser holds it until a gesture (headless Chromium lets it run from the start).
  await page.evaluate(() => {
    const sdl = window.Module.SDL2;
    return sdl && sdl.audioContext ? sdl.audioContext.suspend() : null;
  });

  await h.touch(page, 'playScript');
  await h.waitFor(page, 'expect scene Intro', 5);
  await h.until(page, async () => (await sound()) === 'running', 5, 'the sound to wake with the first touch');
  await h.waitFor(page, 'expect scene SelectLevel', 20);
  await h.touch(page, 'ManageLevelView0');
  await h.waitFor(page, 'expect scene Game', 5);

  // The tutorial's steps, each tapped when it asks for it.
  await h.waitFor(page, 'expect text tutorialText "Use arrows to change \\nthe rotation direction"', 45);
  await h.touch(page, 'rotate13');
  await h.waitFor(page, 'expect text tutorialText "Left Direction is on \\n check it out! "', 20);
  await h.touch(page, 'rotate13');
  await h.waitFor(page, 'expect text tutorialText "Good! Change Direction\\n and check it out again! "', 5);
  await h.touch(page, 'tutorialArrowR');
  await page.waitForTimeout(200);
  await h.touch(page, 'rotate13');
  await h.waitFor(page, 'expect hidden tutorial', 45);
  assert.equal(await h.ask(page, 'expect int hasTutorial 1'), 'ok');

  // The music switch of the pause menu, by touch.
  await h.touch(page, 'backToHome');
  await h.waitFor(page, 'expect shown pausePanel', 5);
  const look = async () => /image=(\S+)/.exec(await h.ask(page, 'print OffMusic'))[1];
  const on = await look();
  await h.touch(page, 'OffMusic');
  await h.until(page, async () => (await look()) !== on, 5, 'the music switch to turn off');
  const off = await look();
  await page.waitForTimeout(300);
  await h.touch(page, 'OffMusic');
  await h.until(page, async () => (await look()) === on, 5, `the music switch to turn on again (${on}, ${off}, now ${await look()})`);
  await h.touch(page, 'Keep');
  await h.waitFor(page, 'expect hidden pausePanel', 5);

  // Then the moves, one touch a turn, until there are none.
  for (let turn = 0; turn < 40 && !(await h.passes(page, 'expect shown WinMovesObject')); ++turn) {
    const moves = await h.ask(page, 'print cantMovesText');
    await h.touch(page, 'rotate13');
    await h.until(page, async () => (await h.ask(page, 'print cantMovesText')) !== moves ||
      (await h.passes(page, 'expect shown WinMovesObject')), 5, 'the turn to count');
  }
  await h.waitFor(page, 'expect shown WinMovesObject', 5);
  assert.equal(await h.ask(page, 'expect text cantMovesText "0"'), 'ok');
  await page.screenshot({ path: require('node:path').join(h.tempDir('shot'), 'end.png') });
  assert.deepEqual(seen.errors, [], seen.lines.join('\n'));
  await context.close();
});
