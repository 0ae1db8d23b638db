// The browser build's download and start: the page's files raw and gzipped, and the time from
// navigation to the game's first frame in headless chromium (median of fresh loads).
//   node bench/web_page.mjs [LOADS]          (after scripts/web.sh --build-only)
import { readFileSync, readdirSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import path from 'node:path';
import { servePage, launchBrowser, openGame, pageDir } from '../tests/web/support.mjs';

const loads = Number(process.argv[2] || 7);
let rawTotal = 0;
let gzTotal = 0;
console.log('file                    raw KB   gzip KB');
for (const name of readdirSync(pageDir).filter((n) => /^(index\.|bantovelle-page|sw\.js|manifest)/.test(n)).sort()) {
  const bytes = readFileSync(path.join(pageDir, name));
  const gz = gzipSync(bytes, { level: 9 }).length;
  rawTotal += bytes.length;
  gzTotal += gz;
  console.log(`${name.padEnd(22)} ${(bytes.length / 1024).toFixed(0).padStart(7)} ${(gz / 1024).toFixed(0).padStart(9)}`);
}
console.log(`${'all'.padEnd(22)} ${(rawTotal / 1024).toFixed(0).padStart(7)} ${(gzTotal / 1024).toFixed(0).padStart(9)}`);

const server = await servePage();
const browser = await launchBrowser();
const times = [];
const ready = [];
for (let i = 0; i < loads; i++) {
  const context = await browser.createBrowserContext();
  const game = await openGame(context, server.url);
  times.push(await game.page.evaluate(() => Module.firstFrameMs));
  ready.push(await game.page.evaluate(() => Module.runtimeReadyMs));
  await context.close();
}
await browser.close();
server.close();
times.sort((a, b) => a - b);
ready.sort((a, b) => a - b);
console.log(`first frame after navigation, ms: median ${times[times.length >> 1].toFixed(0)}, ` +
  `best ${times[0].toFixed(0)}, worst ${times[times.length - 1].toFixed(0)} (${loads} fresh loads); ` +
  `of which loading and compiling, to the start of the game: median ${ready[ready.length >> 1].toFixed(0)}`);
