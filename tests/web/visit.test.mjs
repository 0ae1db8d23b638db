// A new player's first visit on a phone, as the game's own views show it: the home screen,
// level 1 lost and revived with a rewarded video, won, level 2, lost, and the screenshot shared
// through the browser's share sheet (and the game's own where the browser has none).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import path from 'node:path';
import { servePageToBrowser, openGame, waitForEvent, waitForEvents, shoot, tap, tapUntil, winningShot, missingShot, outDir } from './support.mjs';

const site = servePageToBrowser();

// Where the views put their buttons, world units (reference pixels / 128 from the centre).
const at = {
  play: [0, -10 / 128],
  revive: [0, -230 / 128],
  reviveClose: [262 / 128, 412 / 128],
  share: [-220 / 128, -5 + 150 / 128],
};
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

async function shot(page, name) {
  await writeFile(path.join(outDir, name), Buffer.from(await page.screenshot()));
}

test('home, level 1 lost, revived and won, level 2 lost, the screenshot shared', async () => {
  const context = await site.browser.createBrowserContext();
  // Rewarded videos always ready, so the revive offer can be taken.
  const game = await openGame(context, site.url + '?ads=ready');
  const { page } = game;
  await waitForEvent(game, { event: 'view', name: 'home', shown: true });
  await tapUntil(game, at.play, { event: 'scene', name: 'Ingame' });
  await waitForEvent(game, { event: 'level_built', level: 1 });
  assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), 'running');

  // Three shots straight down miss everything: out of moves, the revive offer.
  const miss1 = missingShot(1);
  for (let n = 1; n <= 3; n++) {
    await shoot(game, miss1.from, miss1.to, n);
    await waitForEvents(game, { event: 'judged' }, n);
  }
  await waitForEvent(game, { event: 'view', name: 'revive', shown: true });
  await pause(600);
  await shot(page, 'revive.png');
  await tapUntil(game, at.revive, { event: 'ad', kind: 'rewarded', action: 'shown' });
  await waitForEvent(game, { event: 'ad', kind: 'rewarded', action: 'finished' }, 15000);
  await waitForEvents(game, { event: 'state', value: 'Ingame_Playing' }, 2);

  // Revived with every move: level 1's winning shot, and level 2 follows.
  const win = winningShot(1);
  await shoot(game, win.from, win.to, 4);
  await waitForEvent(game, { event: 'judged', outcome: 'completed' });
  await waitForEvent(game, { event: 'level_built', level: 2 });
  await shot(page, 'level2-start.png');

  // Level 2 lost: the revive offer closed, the end of the game, its share button.
  const miss2 = missingShot(2);
  for (let n = 1; n <= 3; n++) {
    await shoot(game, miss2.from, miss2.to, 4 + n);
    await waitForEvents(game, { event: 'judged' }, 4 + n);
  }
  await waitForEvents(game, { event: 'view', name: 'revive', shown: true }, 2);
  await pause(1800);  // the close button grows in after a second
  await tap(page, ...at.reviveClose);
  // The end-game view's second showing (the first faded level 1 out), now as game over.
  await waitForEvents(game, { event: 'view', name: 'endgame', shown: true }, 2);
  await waitForEvent(game, { event: 'state', value: 'Ingame_GameOver' });
  await pause(1200);
  await shot(page, 'game-over.png');

  // A browser with a share sheet gets the text and the screenshot as a PNG file.
  await page.evaluate(() => {
    navigator.canShare = (data) => true;
    navigator.share = async (data) => {
      window.shared = { text: data.text, files: (data.files || []).map((f) => [f.name, f.type, f.size]) };
    };
  });
  await tapUntil(game, at.share, { event: 'share' });
  await page.waitForFunction(() => window.shared, { timeout: 5000 });
  const shared = await page.evaluate(() => window.shared);
  assert.match(shared.text, /\S/);
  assert.equal(shared.files.length, 1);
  assert.equal(shared.files[0][1], 'image/png');
  assert.ok(shared.files[0][2] > 1000, `a screenshot of ${shared.files[0][2]} bytes`);
  assert.ok(!game.events.some((e) => e.event === 'view' && e.name === 'share_sheet'));

  // Without one (this desktop chromium has none), the game's own sheet shows.
  await page.evaluate(() => {
    delete navigator.share;
    delete navigator.canShare;
  });
  await pause(300);
  await tapUntil(game, at.share, { event: 'view', name: 'share_sheet', shown: true });
  await pause(600);
  await shot(page, 'share-sheet.png');

  // Its "Open image" shows the screenshot in a new tab, from the page's own files.
  await page.evaluate(() => {
    window.open = (url, target) => {
      window.opened = [url, target];
      return null;
    };
  });
  for (let attempt = 0; attempt < 6; attempt++) {
    await tap(page, 149 / 128, -430 / 128);
    if (await page.waitForFunction(() => window.opened, { timeout: 1500 }).catch(() => null)) break;
  }
  const [url, target] = await page.evaluate(() => window.opened || []);
  assert.match(url || '', /^blob:/);
  assert.equal(target, '_blank');
  const type = await page.evaluate(async (u) => (await (await fetch(u)).blob()).type, url);
  assert.equal(type, 'image/png');
  assert.deepEqual(game.errors, []);
  await context.close();
});
