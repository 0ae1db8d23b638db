// The page around the game: the module's settings, sound on the first touch, the share sheet
// of the browser, and the offline copy.
'use strict';

function bantovelleModule(canvas, status) {
  // The game's command line: the event log on the console, plus the few settings a page
  // address may choose (?ads=ready, ?level=2).
  var args = ['--log-events'];
  var query = new URLSearchParams(location.search);
  var ads = query.get('ads');
  if (ads && /^(on|off|ready|never)$/.test(ads)) args.push('--ads', ads);
  var level = query.get('level');
  if (level && /^[1-9][0-9]{0,3}$/.test(level)) args.push('--level', level);

  var module = {
    canvas: canvas,
    arguments: args,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      status.textContent = text;
      status.style.display = text ? 'block' : 'none';
    },
    onRuntimeInitialized: function () { module.runtimeReadyMs = performance.now(); },
    // Called by the game after its first frame is on the screen.
    firstFrame: function () {
      module.firstFrameMs = performance.now();
      module.setStatus('');
      console.log('bantovelle: first frame after ' + module.firstFrameMs.toFixed(0) + ' ms');
    },
    onAbort: function (what) { module.setStatus('The game stopped: ' + what); },
  };

  // Browsers start sound only in answer to the player: resume it on the first touch or key.
  var unlock = function () {
    var sdl = module.SDL2;
    var context = sdl && sdl.audioContext;
    if (context && context.state !== 'running') context.resume();
    if (context && context.state === 'running') {
      ['pointerdown', 'touchend', 'keydown'].forEach(function (e) {
        document.removeEventListener(e, unlock, true);
      });
    }
  };
  ['pointerdown', 'touchend', 'keydown'].forEach(function (e) {
    document.addEventListener(e, unlock, true);
  });

  // A hidden page makes no sound: its frames stop, and so does the music, until it shows again.
  var hushed = false;
  document.addEventListener('visibilitychange', function () {
    var sdl = module.SDL2;
    var context = sdl && sdl.audioContext;
    if (!context) return;
    if (document.visibilityState === 'hidden') {
      if (context.state === 'running') {
        hushed = true;
        context.suspend();
      }
    } else if (hushed) {
      hushed = false;
      context.resume();
    }
  });

  // No scrolling, zooming or the long-press menu over the game.
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
  document.addEventListener('dblclick', function (e) { e.preventDefault(); });

  // The browser's share sheet, with the screenshot as a file where it takes files. Returns
  // false when the browser has none, so the game shows its own sheet.
  module.shareWithBrowser = function (text, fileName, bytes) {
    if (!navigator.share) return false;
    var data = { text: text };
    if (bytes && typeof File === 'function') {
      var file = new File([bytes], fileName, { type: 'image/png' });
      if (navigator.canShare && navigator.canShare({ files: [file] })) data.files = [file];
    }
    if (navigator.canShare && !navigator.canShare(data)) return false;
    navigator.share(data).catch(function (e) {
      if (e && e.name !== 'AbortError') console.warn('bantovelle: sharing failed', e);
    });
    return true;
  };

  // Offline play once loaded, where the browser allows a service worker (HTTPS or localhost).
  if ('serviceWorker' in navigator) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.warn('bantovelle: no offline copy:', e && e.message);
      });
    });
  }
  return module;
}
