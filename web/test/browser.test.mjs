// The game in headless Chromium on a phone-sized touch screen: it loads and draws, a finger's
// (and on a desktop the mouse's) drawing destroys a ball, Esc pauses, progress survives a reload
// and a closed tab, turning the phone lays the game out again, and a bad address is explained.
// Run by ./test after the browser build: node --test web/test/browser.test.mjs
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  colourSpread, drawWithFinger, drawWithMouse, launch, phone, phoneContext, serveSite, shotsDir,
  state, waitForLevel,
} from './support.mjs';

let browser, site;

before(async () => {
  fs.mkdirSync(shotsDir, { recursive: true });
  site = await serveSite();
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await site?.close();
});

// Drawing-buffer pixels per CSS pixel across and down.
function pixelRatio(page) {
  return page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { x: c.width / c.clientWidth, y: c.height / c.clientHeight };
  });
}

// A fresh phone (its own IndexedDB) with the page's console errors collected.
async function openPhone(query = '', options = phoneContext) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('requestfailed', (r) => errors.push('request failed: ' + r.url()));
  await page.goto(site.url + query);
  return { context, page, errors };
}

test('the page loads without a console error and the first level draws on WebGL 2', async () => {
  const { context, page, errors } = await openPhone();
  const s = await waitForLevel(page);
  assert.equal(s.level, 0);
  assert.ok(s.ballsLeft > 0);
  // WebGL 1 would quietly take over without the build's limits: ask the context itself.
  const gl = await page.evaluate(() => ({
    version: GL.currentContext && GL.currentContext.version,
    webgl2: GLctx instanceof WebGL2RenderingContext,
  }));
  assert.deepEqual(gl, { version: 2, webgl2: true });
  // The whole screen at the device's pixel ratio, or at a share of it on a slow device.
  const ratio = await pixelRatio(page);
  assert.ok(ratio.x > 0.85 && ratio.x <= 3 && Math.abs(ratio.x - ratio.y) < 0.01, JSON.stringify(ratio));
  await page.waitForTimeout(500);
  const png = await page.screenshot({ path: path.join(shotsDir, 'phone-portrait.png') });
  const spread = await colourSpread(page, png);
  assert.ok(spread.colours > 40 && spread.largestShare < 0.8,
    `the canvas looks blank: ${JSON.stringify(spread)}`);
  assert.deepEqual(errors, []);
  await context.close();
});

// Touch and mouse are handled each on their own; each must reach the drawing panel once.
const drawers = [
  { what: 'a finger', context: phoneContext, draw: drawWithFinger },
  { what: 'the mouse on a desktop', context: { viewport: { width: 1280, height: 720 } }, draw: drawWithMouse },
];
for (const d of drawers) {
  test(`${d.what} drawing the leading ball's glyph on the panel destroys a ball`, async () => {
    const { context, page, errors } = await openPhone('', d.context);
    const s = await waitForLevel(page);
    await d.draw(page, s, s.glyph);
    await page.waitForFunction((n) => window.glyphroll.state().ballsLeft < n, s.ballsLeft,
      { timeout: 10000 });
    // The first touch or click starts the page's sound: the cast and the hit were heard.
    assert.equal(await page.evaluate(() => Module.glyphrollAudio.context.state), 'running');
    assert.ok((await state(page)).sounds > 0);
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('Esc pauses the game and resumes it', async () => {
  const { context, page, errors } = await openPhone();
  await waitForLevel(page);
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => window.glyphroll.state().state === 'PAUSE', null, { timeout: 3000 });
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => window.glyphroll.state().state === 'GAMEPLAY', null, { timeout: 3000 });
  assert.deepEqual(errors, []);
  await context.close();
});

test('after a win the next level opens, also after a reload and in a new tab', async () => {
  // The bot plays through the same pointer events a finger makes.
  const { context, page, errors } = await openPhone('?autoplay');
  await waitForLevel(page);
  await page.waitForFunction(() => {
    const s = window.glyphroll.state();
    return s.level === 1 && s.stored > 0 && !s.storing;
  }, null, { timeout: 90000, polling: 100 });
  await page.goto(site.url);  // the same tab, without the bot
  assert.equal((await waitForLevel(page)).level, 1, 'after a reload');
  await page.close();
  const tab = await context.newPage();
  await tab.goto(site.url);
  assert.equal((await waitForLevel(tab)).level, 1, 'in a new tab');
  assert.deepEqual(errors, []);
  await context.close();
});

test('turning the phone to landscape lays the game out again', async () => {
  const { context, page, errors } = await openPhone();
  const portrait = await waitForLevel(page);
  const portraitRatio = await pixelRatio(page);
  await page.setViewportSize({ width: phone.height, height: phone.width });
  await page.waitForFunction(() => {
    const c = document.getElementById('canvas');
    const s = window.glyphroll.state();
    return c.width > c.height && Math.abs(c.width / c.clientWidth - c.height / c.clientHeight) < 0.01 &&
      s.panel && s.panel.x + s.panel.w <= c.width && s.panel.y + s.panel.h <= c.height;
  }, null, { timeout: 5000 });
  const landscape = await state(page);
  const share = (s, r) => ({ x: s.panel.x / r.x, y: s.panel.y / r.y, w: s.panel.w / r.x });
  assert.notDeepEqual(share(landscape, await pixelRatio(page)), share(portrait, portraitRatio),
    'the drawing panel moved');
  for (const v of [landscape.panel.x, landscape.panel.y]) assert.ok(v >= 0);
  await page.waitForTimeout(300);
  const png = await page.screenshot({ path: path.join(shotsDir, 'phone-landscape.png') });
  const spread = await colourSpread(page, png);
  assert.ok(spread.colours > 40 && spread.largestShare < 0.8, JSON.stringify(spread));
  assert.deepEqual(errors, []);
  await context.close();
});

test('a bad option in the address is said on the page instead of an empty canvas', async () => {
  const { context, page } = await openPhone('?level=abc&utm_source=link');
  await page.waitForFunction(() => document.getElementById('message').textContent !== '');
  assert.match(await page.textContent('#message'), /--level expects a level number/);
  assert.ok(await page.isVisible('#message'));
  await context.close();
});
