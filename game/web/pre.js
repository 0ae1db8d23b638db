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

Module['storage'] = { syncing: false, queued: false, done: 0, failed: 0, storedNow: 0 };
// One small file (the preferences) straight into the storage, in a transaction of its own
// started now, during the game's frame: the saved level and the stars do not wait for the end
// of the frame or for a sync under way. The entry is the one a sync would write.
Module['storeNow'] = function (path) {
  var s = Module['storage'];
  var db = IDBFS.dbs[bantovelleSavedFolder];
  if (!db || path.indexOf(bantovelleSavedFolder + '/') !== 0) return;
  try {
    var stat = FS.stat(path);
    var tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    tx.objectStore(IDBFS.DB_STORE_NAME).put(
      { timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) }, path);
    tx.oncomplete = function () { s.storedNow++; };
    tx.onerror = function () { console.error('bantovelle: cannot save ' + path + ' to the browser storage', tx.error); };
    if (tx.commit) tx.commit();
  } catch (e) {
    console.error('bantovelle: cannot save ' + path + ' to the browser storage', e);
  }
};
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
