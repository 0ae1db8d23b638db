// What a phone's player meets first: a win kept when the tab is closed at once, an installed
// game started without waiting for the network, and no sound from a hidden page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { servePageToBrowser, openGame, load, waitForEvent, shoot, tap, tapUntil, winningShot } from './support.mjs';

const site = servePageToBrowser();
const playButton = [0, -10 / 128];

test('a won level is kept when the tab is closed right after its saved_level, every time', async () => {
  // A profile of its own: a first game, then each new tab goes on from the level won before.
  const context = await site.browser.createBrowserContext();
  for (let level = 1; level <= 3; level++) {
    const game = await openGame(context, site.url);
    await waitForEvent(game, { event: 'view', name: 'home', shown: true });
    await tapUntil(game, playButton, { event: 'scene', name: 'Ingame' });
    await waitForEvent(game, { event: 'level_built', level }, 30000);
    const win = winningShot(level);
    await shoot(game, win.from, win.to, 1);
    await waitForEvent(game, { event: 'saved_level', value: level + 1 });
    await game.page.close();  // at once: no wait for the end of the frame or a sync
  }
  const game = await openGame(context, site.url);
  await waitForEvent(game, { event: 'view', name: 'home', shown: true });
  await tapUntil(game, playButton, { event: 'scene', name: 'Ingame' });
  await waitForEvent(game, { event: 'level_built', level: 4 }, 30000);
  assert.deepEqual(game.errors, []);
  await context.close();
});

test('an installed game starts from its kept copy while the network crawls', async () => {
  const context = await site.browser.createBrowserContext();
  const game = await openGame(context, site.url);
  // The service worker keeps every file, then the network slows to ten seconds an answer.
  await game.page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const keys = await (await caches.open('bantovelle')).keys();
    if (keys.length < 9) await new Promise((r) => setTimeout(r, 2000));
  });
  site.delayMs = 10000;
  try {
    const started = Date.now();
    await load(game);
    const took = Date.now() - started;
    assert.ok(took < 8000, `the kept copy took ${took} ms to its first frame`);
  } finally {
    site.delayMs = 0;
  }
  assert.deepEqual(game.errors, []);
  await context.close();
});

test('a hidden page suspends its sound, and showing it again resumes it', async () => {
  const game = await openGame(site.browser, site.url);
  const { page } = game;
  await waitForEvent(game, { event: 'view', name: 'home', shown: true });
  await tap(page, 2, 4.5);  // a touch on nothing starts the sound
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 5000 });
  const show = (state) => page.evaluate((s) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => s });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
  await show('hidden');
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'suspended', { timeout: 5000 });
  await show('visible');
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 5000 });
  assert.deepEqual(game.errors, []);
  await page.close();
});
