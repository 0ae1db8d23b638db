// The game in a real browser: Debian's chromium, headless, on a phone's screen with touch.
//   cd tests/web && npm ci && node --test --test-concurrency=1        (after scripts/web.sh --build-only)
// Screenshots land in build-web/web-test/ to be looked at.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import path from 'node:path';
import { servePageToBrowser, openGame, load, waitForEvent, shoot, tap, tapUntil, winningShot, outDir } from './support.mjs';

const prefsFile = '/libsdl/Zendrix/Bantovelle/prefs.json';
const site = servePageToBrowser();

// The share of a screenshot's pixels that are not the page's background colour.
async function drawnShare(page, file) {
  const shot = Buffer.from(await page.screenshot());
  await writeFile(file, shot);
  const png = shot.toString('base64');
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    let drawn = 0;
    for (let i = 0; i < px.length; i += 4) {
      // The background is #0f121c (15, 18, 28).
      if (Math.abs(px[i] - 15) + Math.abs(px[i + 1] - 18) + Math.abs(px[i + 2] - 28) > 30) drawn++;
    }
    return drawn / (px.length / 4);
  }, png);
}

test('the page fits a phone held upright, sharp, with nothing to scroll or zoom; links open in a new tab', async () => {
  const game = await openGame(site.browser, site.url);
  const { page } = game;
  await waitForEvent(game, { event: 'scene', name: 'Home' });
  const shape = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return {
      css: [r.width, r.height], pixels: [c.width, c.height], ratio: devicePixelRatio,
      view: [innerWidth, innerHeight], touchAction: getComputedStyle(c).touchAction,
      bodyTouch: getComputedStyle(document.body).touchAction,
      scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
      viewport: document.querySelector('meta[name=viewport]').content,
      manifest: document.querySelector('link[rel=manifest]').href,
    };
  });
  // The game fills the whole page.
  assert.deepEqual(shape.css, shape.view);
  // Drawn in device pixels.
  assert.ok(Math.abs(shape.pixels[0] - shape.css[0] * shape.ratio) <= 1, `pixels ${shape.pixels}`);
  assert.ok(Math.abs(shape.pixels[1] - shape.css[1] * shape.ratio) <= 2, `pixels ${shape.pixels}`);
  assert.equal(shape.touchAction, 'none');
  assert.equal(shape.bodyTouch, 'none');
  assert.deepEqual(shape.scroll, shape.view);
  assert.match(shape.viewport, /user-scalable=no/);

  const manifest = await page.evaluate(async (href) => (await fetch(href)).json(), shape.manifest);
  assert.equal(manifest.orientation, 'portrait');
  assert.ok(manifest.icons.some((i) => i.sizes === '512x512'));
  // The offline copy: the service worker takes the page over.
  const worker = await page.evaluate(async () => {
    const r = await navigator.serviceWorker.ready;
    return r.active && r.active.scriptURL;
  });
  assert.match(worker, /sw\.js$/);
  await drawnShare(page, path.join(outDir, 'home.png'));

  // The rate button's link opens in a new tab (the page itself stays).
  await page.evaluate(() => {
    window.open = (url, target) => {
      window.opened = [url, target];
      return null;
    };
  });
  for (let attempt = 0; attempt < 6; attempt++) {
    await tap(page, 0, -490 / 128);  // the buttons may still be sliding in
    if (await page.waitForFunction(() => window.opened, { timeout: 1500 }).catch(() => null)) break;
  }
  const [url, target] = await page.evaluate(() => window.opened);
  assert.match(url, /^https:\/\//);
  assert.equal(target, '_blank');
  assert.equal(page.url(), site.url);
  assert.deepEqual(game.errors, []);
  await page.close();
});

// The play button's centre on the home screen, world units.
const playButton = [0, -10 / 128];

test('from the home screen: a tap on play, a drag and release completes level 1, level 2 after a reload', async () => {
  // A profile of its own, so the browser's storage starts empty: a first game.
  const context = await site.browser.createBrowserContext();
  const game = await openGame(context, site.url);
  const { page } = game;
  await waitForEvent(game, { event: 'view', name: 'home', shown: true });
  await tapUntil(game, playButton, { event: 'scene', name: 'Ingame' });
  await waitForEvent(game, { event: 'level_built', level: 1 });
  // Headless chromium lets sound start without a gesture; a phone's browser holds it until
  // the first touch, which the page answers by resuming it. Either way it runs after a touch.
  assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), 'running');
  const win = winningShot(1);
  await shoot(game, win.from, win.to, 1);
  await waitForEvent(game, { event: 'judged', outcome: 'completed' });
  await waitForEvent(game, { event: 'saved_level', value: 2 });
  const share = await drawnShare(page, path.join(outDir, 'level1-completed.png'));
  assert.ok(share > 0.005, `only ${share} of the screenshot is drawn`);
  await page.waitForFunction(() => !Module.storage.syncing && Module.storage.done > 0);

  // The next visit goes on from level 2.
  await load(game);
  await waitForEvent(game, { event: 'view', name: 'home', shown: true });
  await tapUntil(game, playButton, { event: 'scene', name: 'Ingame' });
  await waitForEvent(game, { event: 'level_built', level: 2 });
  await drawnShare(page, path.join(outDir, 'level2.png'));
  assert.deepEqual(game.errors, []);
  await context.close();
});

test('saved progress stays whole when the page is reloaded in the middle of saving', async () => {
  // A profile of its own, so the browser's storage starts empty.
  const context = await site.browser.createBrowserContext();
  const game = await openGame(context, null);
  await load(game, site.url + '?level=1');
  // A first game writes its saved level; the write goes to the browser's storage.
  await waitForEvent(game, { event: 'saved_level', value: 1 });
  await game.page.waitForFunction(() => Module.storage.done > 0 && !Module.storage.syncing);
  const saved = await game.page.evaluate((f) => Module.FS.readFile(f, { encoding: 'utf8' }), prefsFile);
  assert.match(saved, /SAVED_LEVEL/);

  await load(game);
  await waitForEvent(game, { event: 'level_built', level: 1 });
  const reread = await game.page.evaluate((f) => Module.FS.readFile(f, { encoding: 'utf8' }), prefsFile);
  assert.equal(reread, saved);
  assert.ok(!game.events.some((e) => e.event === 'saved_level'), 'the saved level was written again');

  // A write, its sync started, and the page reloaded before the sync can finish: the store
  // holds the old text or the new one, whole, and the game starts on it.
  for (const wait of [0, 1, 5, 20]) {
    const before = await game.page.evaluate((f) => Module.FS.readFile(f, { encoding: 'utf8' }), prefsFile);
    const written = await game.page.evaluate((f, w) => {
      const text = Module.FS.readFile(f, { encoding: 'utf8' }).replace(/\n}\s*$/, `,\n  "RELOAD_${w}": ${w}\n}\n`);
      Module.FS.writeFile(f, text);
      Module.syncStorage('test');
      return Module.storage.syncing ? text : null;
    }, prefsFile, wait);
    assert.ok(written, 'the sync had not started');
    await new Promise((r) => setTimeout(r, wait));
    await load(game);
    await waitForEvent(game, { event: 'level_built', level: 1 });
    const after = await game.page.evaluate((f) => Module.FS.readFile(f, { encoding: 'utf8' }), prefsFile);
    assert.doesNotThrow(() => JSON.parse(after), after);
    assert.ok(after === written || after === before, after);
  }
  assert.deepEqual(game.errors, []);
  await context.close();
});
