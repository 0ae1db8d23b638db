// Runs in the page before the game starts.
//
// Saved progress: SDL's per-user folder of the game is kept in the browser's storage (IDBFS),
// read in before the game's first read. FS.syncfs writes it back, asynchronously and as one
// storage transaction, so a tab closed mid-sync keeps the previous state whole. Never two at
// once: a sync asked for during one runs after it.
// SDL's per-user folder in the browser is /libsdl/ORGANISATION/APPLICATION, of the game's
// identity (game/app/game_app.cpp); the browser tests fail if the two part.
var bantovelleSavedFolder = '/libsdl/Zendrix/Bantovelle';
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdirTree(bantovelleSavedFolder);
  FS.mount(IDBFS, {}, bantovelleSavedFolder);
  addRunDependency('saved-progress');
  FS.syncfs(true, function (err) {
    if (err) console.error('bantovelle: cannot read saved progress from the browser storage', err);
    removeRunDependency('saved-progress');
  });
});

Module['storage'] = { syncing: false, queued: false, done: 0, failed: 0 };
Module['syncStorage'] = function (why) {
  var s = Module['storage'];
  if (s.syncing) {
    s.queued = true;
    return;
  }
  s.syncing = true;
  FS.syncfs(false, function (err) {
    s.syncing = false;
    if (err) {
      s.failed++;
      console.error('bantovelle: cannot save progress to the browser storage (' + why + ')', err);
    } else {
      s.done++;
    }
    if (s.queued) {
      s.queued = false;
      Module['syncStorage']('queued');
    }
  });
};
if (typeof document !== 'undefined') {
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && Module['calledRun']) Module['syncStorage']('hidden');
  });
  window.addEventListener('pagehide', function () {
    if (Module['calledRun']) Module['syncStorage']('closed');
  });
}
