// What the browser tests and the measurements share: a static server for the built page, Debian's
// headless Chromium in a phone's viewport, the page's test hook and a finger drawing a glyph.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
// The built page (./test builds it first), and where screenshots go.
export const siteDir = process.env.GLYPHROLL_WEB_SITE || path.join(root, 'build/web/site');
export const shotsDir = process.env.GLYPHROLL_WEB_SHOTS || path.join(root, 'build/web/shots');

// A phone: 390 x 844 CSS pixels at three device pixels each, touch only.
export const phone = { width: 390, height: 844 };
export const phoneContext = {
  viewport: phone, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
};

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png',
};

// Serves siteDir on 127.0.0.1 at a free port, and `pages` ({ '/name.html': html }) beside it.
// Resolves to { url, close }.
export function serveSite(pages = {}) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (pages[name]) {
      res.writeHead(200, { 'Content-Type': types['.html'] }).end(pages[name]);
      return;
    }
    const file = path.join(siteDir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(siteDir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}/`,
      close: () => new Promise((done) => server.close(done)),
    }));
  });
}

// Debian's chromium, never a downloaded one.
export function chromiumPath() {
  if (process.env.GLYPHROLL_CHROMIUM) return process.env.GLYPHROLL_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

export function launch() {
  return chromium.launch({ executablePath: chromiumPath() });
}

// The game's state through the page's read-only hook (null before the game has started).
export function state(page) {
  return page.evaluate(() => (window.glyphroll ? window.glyphroll.state() : null));
}

// Waits until the level is shown (the loading screen gone) and the drawing panel is up.
export async function waitForLevel(page, timeout = 20000) {
  await page.waitForFunction(() => {
    const s = window.glyphroll && window.glyphroll.levelShownMs() && window.glyphroll.state();
    return s && s.state === 'GAMEPLAY' && s.panel && s.glyph;
  }, null, { timeout, polling: 50 });
  return state(page);
}

// Canvas pixels (top-left origin) to the page's CSS pixels.
async function toCss(page) {
  return page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, sx: r.width / c.width, sy: r.height / c.height };
  });
}

// The points of the glyph `strokes` (drawing units, y up) on the panel of state `s`, in CSS
// pixels of the page.
async function glyphOnPanel(page, s, strokes) {
  const m = await toCss(page);
  const cx = s.panel.x + s.panel.w / 2, cy = s.panel.y + s.panel.h / 2;
  return strokes.map((stroke) => stroke.map(([x, y]) => ({
    x: m.left + (cx + x * s.unit.x * 0.85) * m.sx,
    y: m.top + (cy - y * s.unit.y * 0.85) * m.sy,
  })));
}

// A finger draws the glyph on the panel, one touch point per frame or so, through the browser's
// own touch events.
export async function drawWithFinger(page, s, strokes) {
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  for (const stroke of await glyphOnPanel(page, s, strokes)) {
    await touch('touchStart', [stroke[0]]);
    for (const p of stroke.slice(1)) {
      await page.waitForTimeout(16);
      await touch('touchMove', [p]);
    }
    await page.waitForTimeout(16);
    await touch('touchEnd', []);
    await page.waitForTimeout(50);
  }
  await cdp.detach();
}

// The same with the mouse's left button held.
export async function drawWithMouse(page, s, strokes) {
  for (const stroke of await glyphOnPanel(page, s, strokes)) {
    await page.mouse.move(stroke[0].x, stroke[0].y);
    await page.mouse.down();
    for (const p of stroke.slice(1)) {
      await page.waitForTimeout(16);
      await page.mouse.move(p.x, p.y);
    }
    await page.waitForTimeout(16);
    await page.mouse.up();
    await page.waitForTimeout(50);
  }
}

// How much of a PNG screenshot is one colour, and how many colours it has (read by the page's
// own image decoder, so no PNG code here).
export async function colourSpread(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, img.width, img.height).data;
    const counts = new Map();
    for (let i = 0; i < d.length; i += 4 * 7) {  // every 7th pixel is plenty
      const key = ((d[i] >> 3) << 10) | ((d[i + 1] >> 3) << 5) | (d[i + 2] >> 3);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const total = [...counts.values()].reduce((a, b) => a + b, 0);
    return { colours: counts.size, largestShare: Math.max(...counts.values()) / total };
  }, png.toString('base64'));
}
