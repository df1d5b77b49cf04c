// The picture at the phone's pixel ratios 1, 2 and 3: the canvas has the device's pixels, the
// game's 9:16 picture fills its letterbox with no black region where the game should be (the bars
// beside it are black), a touch or a click lands where it is made, and the regions put frame by
// frame add up to the picture drawn whole.
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const h = require('./harness');

const rig = h.rig();

// Cells of the canvas that are wholly black: inside the game's picture, and in the bars.
function blackCells() {
  const canvas = document.getElementById('canvas');
  const context = canvas.getContext('2d');
  const w = canvas.width, h = canvas.height;
  const scale = Math.min(w / 720, h / 1280);
  const box = { w: Math.floor(720 * scale), h: Math.floor(1280 * scale) };
  box.x = Math.ceil((w - box.w) / 2);
  box.y = Math.ceil((h - box.h) / 2);
  const black = (x, y, cw, ch) => {
    const d = context.getImageData(x, y, cw, ch).data;
    for (let i = 0; i < d.length; i += 4) if (d[i] || d[i + 1] || d[i + 2]) return false;
    return true;
  };
  const inside = [];
  const cols = 9, rows = 16;
  for (let r = 0; r < rows; ++r) {
    for (let c = 0; c < cols; ++c) {
      const x = box.x + Math.floor((c * box.w) / cols), y = box.y + Math.floor((r * box.h) / rows);
      const cw = Math.floor(((c + 1) * box.w) / cols) - Math.floor((c * box.w) / cols) - 1;
      const ch = Math.floor(((r + 1) * box.h) / rows) - Math.floor((r * box.h) / rows) - 1;
      if (black(x, y, cw, ch)) inside.push(`${c},${r}`);
    }
  }
  const bars = box.y > 2 ? black(0, 0, w, box.y - 1) && black(0, box.y + box.h + 1, w, h - box.y - box.h - 1) : true;
  return { width: w, height: h, inside, bars };
}

for (const ratio of [1, 2, 3]) {
  test(`at ratio ${ratio} the game fills its canvas at the device's pixels and takes a touch where it lands`,
    { timeout: 120000 }, async () => {
      const context = await rig.browser.newContext(h.phone(ratio));
      const page = await context.newPage();
      const seen = h.watch(page);
      await page.goto(`${rig.server.url}?sw=0`);
      await h.waitForFirstFrame(page);
      await h.waitFor(page, 'expect scene Menu', 10);
      await page.waitForTimeout(500);
      const picture = await page.evaluate(blackCells);
      assert.equal(picture.width, 390 * ratio);
      assert.equal(picture.height, 844 * ratio);
      assert.deepEqual(picture.inside, [], 'no black region where the game should be');
      assert.ok(picture.bars, 'the bars above and below the game are black');

      await h.touch(page, 'playScript');
      await h.waitFor(page, 'expect scene Intro', 5);
      assert.deepEqual(seen.errors, [], seen.lines.join('\n'));
      await context.close();
    });
}

test('a mouse plays as a finger does, and the picture follows a turn of the phone',
  { timeout: 120000 }, async () => {
  const context = await rig.browser.newContext(h.phone(2, { isMobile: false, hasTouch: false }));
  const page = await context.newPage();
  await page.goto(`${rig.server.url}?sw=0`);
  await h.waitForFirstFrame(page);
  await h.waitFor(page, 'expect scene Menu', 10);
  // Landscape: the canvas follows, the game stays 9:16 between bars at the sides.
  await page.setViewportSize({ width: 844, height: 390 });
  await h.until(page, () => page.evaluate(() => document.getElementById('canvas').width === 844 * 2), 5, 'the canvas to follow');
  await page.waitForTimeout(500);
  const turned = await page.evaluate(blackCells);
  assert.equal(turned.height, 390 * 2);
  assert.deepEqual(turned.inside, [], 'the turned picture is whole');
  const at = await h.whereIs(page, 'playScript');
  await page.mouse.click(at.x, at.y);
  await h.waitFor(page, 'expect scene Intro', 5);
  await context.close();
});

// The canvas's pixels of the menu's pager (the band of the game's picture from above its page to
// its dots: the guide's blinking above and the sign-in's buttons below change by themselves), kept
// on the page as `window[name]`; with `against`, how many differ from those kept as `window[against]`.
function keepPager([name, against]) {
  const canvas = document.getElementById('canvas');
  const w = canvas.width, h = canvas.height;
  const scale = Math.min(w / 720, h / 1280);
  const box = { w: Math.floor(720 * scale), h: Math.floor(1280 * scale) };
  box.x = Math.ceil((w - box.w) / 2);
  box.y = Math.ceil((h - box.h) / 2);
  const top = box.y + Math.floor(box.h * 0.37), bottom = box.y + Math.floor(box.h * 0.75);
  const d = canvas.getContext('2d').getImageData(box.x, top, box.w, bottom - top).data;
  window[name] = d;
  let sum = 0;
  for (let i = 0; i < d.length; ++i) sum = (sum * 31 + d[i]) >>> 0;
  const old = against ? window[against] : null;
  if (!old || old.length !== d.length) return { differing: against ? -1 : 0, sum };
  let differing = 0;
  for (let i = 0; i < d.length; i += 4) if (d[i] !== old[i] || d[i + 1] !== old[i + 1] || d[i + 2] !== old[i + 2]) ++differing;
  return { differing, sum };
}

async function pagerAtRest(page, name) {
  let last = null;
  await h.until(page, async () => {
    await page.waitForTimeout(300);
    const now = (await page.evaluate(keepPager, [name, null])).sum;
    const still = now === last;
    last = now;
    return still;
  }, 10, 'the pager to hold still');
}

test('the regions put one by one onto the canvas add up to the picture drawn whole', { timeout: 120000 }, async () => {
  const context = await rig.browser.newContext(h.phone(3, { isMobile: false, hasTouch: false }));
  const page = await context.newPage();
  const seen = h.watch(page);
  await page.goto(`${rig.server.url}?sw=0`);
  await h.waitForFirstFrame(page);
  await h.waitFor(page, 'expect scene Menu', 10);
  // The pager dragged to its next page: the frames on the way put only the pager's part, inside
  // the picture's margins, so each region goes from rows wider than itself.
  const at = await h.whereIs(page, 'pagerPage0');
  await page.mouse.move(at.x + 100, at.y);
  await page.mouse.down();
  for (let k = 1; k <= 10; ++k) await page.mouse.move(at.x + 100 - k * 20, at.y);
  await page.mouse.up();
  await pagerAtRest(page, 'pieces');
  // A canvas of another size and back: the picture is made again and put whole.
  await page.setViewportSize({ width: 391, height: 844 });
  await h.until(page, () => page.evaluate(() => document.getElementById('canvas').width === 391 * 3), 5, 'the canvas to follow');
  await page.setViewportSize({ width: 390, height: 844 });
  await h.until(page, () => page.evaluate(() => document.getElementById('canvas').width === 390 * 3), 5, 'the canvas to come back');
  await pagerAtRest(page, 'whole');
  const { differing } = await page.evaluate(keepPager, ['whole', 'pieces']);
  assert.equal(differing, 0, 'pixels of the pager put differently by its regions than in the picture put whole');
  assert.deepEqual(seen.errors, [], seen.lines.join('\n'));
  await context.close();
});
