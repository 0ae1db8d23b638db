// What the browser tests share: a static server for build-web/bin, Debian's chromium through
// puppeteer-core on a phone's screen with touch, the game's event log read from the console,
// and world positions turned into touches on the canvas.
import { createServer } from 'node:http';
import { before, after } from 'node:test';
import { mkdir, readFile, stat } from 'node:fs/promises';
import { readFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const pageDir = process.env.BANTOVELLE_WEB_DIR || path.join(root, 'build-web/bin');
export const outDir = process.env.BANTOVELLE_WEB_OUT || path.join(root, 'build-web/web-test');

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

/// The stored winning shot of level `n` (Assets/_Bantovelle/Solutions/n.replay, found by the
/// solver): { from, to } in world units, so the tests play whatever the level pack holds.
export function winningShot(n) {
  const text = readFileSync(path.join(root, `Assets/_Bantovelle/Solutions/${n}.replay`), 'utf8');
  const points = text.split('\n').filter((l) => /^\d+ (down|up) /.test(l))
    .map((l) => l.split(/\s+/).slice(2, 4).map(Number));
  return { from: points[0], to: points[points.length - 1] };
}

/// A shot from the winning shot's start (a free spot) straight down, off the screen at once.
export function missingShot(n) {
  const { from } = winningShot(n);
  return { from, to: [from[0], from[1] - 0.25] };
}

/// Serves the built page on 127.0.0.1 at a free port; resolves to { url, close }. While
/// `slow.delayMs` is set, every answer waits that long first (a network that crawls).
export async function servePage(slow = {}) {
  const server = createServer(async (req, res) => {
    if (slow.delayMs) await new Promise((r) => setTimeout(r, slow.delayMs));
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(pageDir, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(pageDir + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    try {
      if (!(await stat(file)).isFile()) throw new Error('not a file');
      const body = await readFile(file);
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

/// For the tests of one file: the page served and chromium started before them, both closed
/// after them. The returned object's `url` and `browser` are set once the tests run.
export function servePageToBrowser() {
  const site = { url: '', browser: null, delayMs: 0 };
  let server;
  before(async () => {
    await mkdir(outDir, { recursive: true });
    server = await servePage(site);
    site.url = server.url;
    site.browser = await launchBrowser();
  });
  after(async () => {
    await site.browser?.close();
    server?.close();
  });
  return site;
}

/// chromium from PATH (or BANTOVELLE_CHROMIUM).
export function findChromium() {
  if (process.env.BANTOVELLE_CHROMIUM) return process.env.BANTOVELLE_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  throw new Error('chromium is not on PATH (Debian: apt-get install chromium), or set BANTOVELLE_CHROMIUM');
}

export async function launchBrowser() {
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
    '--autoplay-policy=document-user-activation-required'];
  // Chromium's sandbox cannot start as root (CI here); everyone else keeps it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: findChromium(), headless: true, args });
}

/// A phone in portrait: 390 x 844 CSS pixels at 3 device pixels each, touch only.
export const phone = {
  viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36',
};

/// A page on the phone, its console kept: `events` are the event log's lines, parsed.
export async function openGame(browser, url) {
  const page = await browser.newPage();
  await page.emulate(phone);
  const game = { page, events: [], console: [], errors: [] };
  page.on('console', (m) => {
    const text = m.text();
    game.console.push(text);
    if (text.startsWith('{"frame":')) game.events.push(JSON.parse(text));
  });
  page.on('pageerror', (e) => game.errors.push(e.message));
  if (url) await load(game, url);
  return game;
}

/// Loads (or reloads) the game and waits for its first frame.
export async function load(game, url) {
  game.events.length = 0;
  if (url) await game.page.goto(url, { waitUntil: 'load' });
  else await game.page.reload({ waitUntil: 'load' });
  await game.page.waitForFunction(() => window.Module && Module.firstFrameMs > 0, { timeout: 30000 });
}

/// Waits until an event matching `match` (an object of fields) is in the log; returns it.
export async function waitForEvent(game, match, timeoutMs = 20000) {
  const found = () => game.events.find((e) => Object.entries(match).every(([k, v]) => e[k] === v));
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    const e = found();
    if (e) return e;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`no event ${JSON.stringify(match)} in the log:\n` +
    game.events.map((e) => JSON.stringify(e)).join('\n'));
}

/// Waits until `count` events match `match`; returns the last of them.
export async function waitForEvents(game, match, count, timeoutMs = 20000) {
  const matching = () => game.events.filter((e) => Object.entries(match).every(([k, v]) => e[k] === v));
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    const found = matching();
    if (found.length >= count) return found[count - 1];
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`fewer than ${count} events ${JSON.stringify(match)} in the log:\n` +
    game.events.map((e) => JSON.stringify(e)).join('\n'));
}

/// The CSS position on the page of a world position (the camera: 10 units high, centred).
export async function worldToPage(page, x, y) {
  const r = await page.$eval('#canvas', (c) => {
    const b = c.getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  // The canvas fills the page; the logical screen, 720 x 1280, is the largest rectangle of its
  // shape in the middle of it.
  const scale = Math.min(r.width / 720, r.height / 1280);
  const left = r.left + (r.width - 720 * scale) / 2, top = r.top + (r.height - 1280 * scale) / 2;
  return { x: left + (x * 128 + 360) * scale, y: top + (640 - y * 128) * scale };
}

/// A finger down at `from`, dragged to `to` in a few steps, then lifted (world units).
export async function drag(page, from, to, steps = 6) {
  const a = await worldToPage(page, from[0], from[1]);
  const b = await worldToPage(page, to[0], to[1]);
  await page.touchscreen.touchStart(a.x, a.y);
  for (let i = 1; i <= steps; i++) {
    await new Promise((r) => setTimeout(r, 20));
    await page.touchscreen.touchMove(a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps);
  }
  await new Promise((r) => setTimeout(r, 50));
  await page.touchscreen.touchEnd();
}

/// A shot: drags until the game launches the ball for the `n`th time (a drag before the ball
/// is readied does nothing, so it is tried again).
export async function shoot(game, from, to, n) {
  for (let attempt = 0; attempt < 8; attempt++) {
    await drag(game.page, from, to);
    try {
      return await waitForEvents(game, { event: 'launch' }, n, 1500);
    } catch { /* not readied yet */ }
  }
  throw new Error(`the ball was not launched a ${n}th time`);
}

/// Taps at a world position until an event matching `match` is logged (a button still growing
/// in or sliding in may not take the first tap); returns the event.
export async function tapUntil(game, at, match, tries = 6) {
  for (let attempt = 0; attempt < tries; attempt++) {
    await tap(game.page, at[0], at[1]);
    try {
      return await waitForEvent(game, match, 1500);
    } catch { /* again */ }
  }
  throw new Error(`tapping at ${at} never gave ${JSON.stringify(match)}`);
}

/// A tap at a world position.
export async function tap(page, x, y) {
  const p = await worldToPage(page, x, y);
  await page.touchscreen.tap(p.x, p.y);
}
