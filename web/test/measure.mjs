// Figures of the browser build, measured (not a test): time from navigation to the first frame of
// level 0 (and, for scale, a bare WebGL 2 page's first frame), the download with and without
// compression, and the frame rate of a level being played (after the first seconds, in which the
// drawing size adapts to the device), all in headless Chromium at the phone viewport. Run after the browser build: node web/test/measure.mjs [seconds of play, default 10]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launch, phoneContext, serveSite, siteDir, state, waitForLevel } from './support.mjs';

const playSeconds = Number(process.argv[2] || 10);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// For scale: a page that only clears a WebGL 2 canvas once.
const bareHtml = `<!doctype html><link rel="icon" href="data:,"><canvas id=c style="position:fixed;inset:0;width:100%;height:100%"></canvas><script>
  const c = document.getElementById('c'); c.width = innerWidth * devicePixelRatio; c.height = innerHeight * devicePixelRatio;
  const gl = c.getContext('webgl2'); requestAnimationFrame(() => { gl.clearColor(0.2, 0.3, 0.5, 1);
  gl.clear(gl.COLOR_BUFFER_BIT); window.firstFrameMs = performance.now(); });
</script>`;
const site = await serveSite({ '/bare.html': bareHtml });
const browser = await launch();
try {
  // Download: what the page fetches, as built and compressed (gzip -9, brotli).
  let raw = 0, gz = 0, br = 0;
  const rows = [];
  for (const name of ['index.html', 'glyphroll.js', 'glyphroll.wasm', 'glyphroll.data']) {
    const bytes = fs.readFileSync(path.join(siteDir, name));
    const g = zlib.gzipSync(bytes, { level: 9 }).length;
    const b = zlib.brotliCompressSync(bytes).length;
    raw += bytes.length; gz += g; br += b;
    rows.push(`  ${name.padEnd(16)} ${(bytes.length / 1e6).toFixed(2)} MB   gzip ${(g / 1e6).toFixed(2)} MB   brotli ${(b / 1e6).toFixed(2)} MB`);
  }
  console.log('download:');
  console.log(rows.join('\n'));
  console.log(`  total            ${(raw / 1e6).toFixed(2)} MB   gzip ${(gz / 1e6).toFixed(2)} MB   brotli ${(br / 1e6).toFixed(2)} MB`);

  // First frame of level 0 after navigation, in fresh phones (empty cache and storage).
  const firsts = [];
  for (let i = 0; i < 5; ++i) {
    const context = await browser.newContext(phoneContext);
    const page = await context.newPage();
    await page.goto(site.url);
    await waitForLevel(page);
    firsts.push(await page.evaluate(() => window.glyphroll.levelShownMs()));
    await context.close();
  }
  const bare = [];
  for (let i = 0; i < 5; ++i) {
    const context = await browser.newContext(phoneContext);
    const page = await context.newPage();
    await page.goto(site.url + 'bare.html');
    await page.waitForFunction(() => window.firstFrameMs);
    bare.push(await page.evaluate(() => window.firstFrameMs));
    await context.close();
  }
  console.log(`first frame of level 0: median ${median(firsts).toFixed(0)} ms of ${firsts.map((x) => x.toFixed(0)).join(', ')}`);
  console.log(`bare WebGL 2 page's first frame: median ${median(bare).toFixed(0)} ms`);

  // Frames per second while the bot plays level 0 (its drawings, casts and projectiles).
  const context = await browser.newContext(phoneContext);
  const page = await context.newPage();
  await page.goto(site.url + '?autoplay');
  await waitForLevel(page);
  await page.waitForTimeout(3000);  // the drawing size adapts to the device in the first seconds
  const start = await state(page);
  const t0 = Date.now();
  await page.waitForTimeout(playSeconds * 1000);
  const end = await state(page);
  const seconds = (Date.now() - t0) / 1000;
  console.log(`frames per second while level ${start.level} is played: ${((end.frames - start.frames) / seconds).toFixed(1)} ` +
    `(${end.frames - start.frames} frames in ${seconds.toFixed(1)} s; balls left ${start.ballsLeft} -> ${end.ballsLeft})`);
  const ratio = await page.evaluate(() => document.getElementById('canvas').width / document.getElementById('canvas').clientWidth);
  console.log(`drawn at ${ratio.toFixed(2)} pixels per CSS pixel (the device has ${phoneContext.deviceScaleFactor})`);
  await context.close();
} finally {
  await browser.close();
  await site.close();
}
