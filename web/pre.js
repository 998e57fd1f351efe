// Start-up of the WebAssembly build, before main(): the save folder (/save, the game's
// --savedir) is IndexedDB's, through emscripten's IDBFS. Its files are read back before the game
// starts, and copied out again after every store flush (Module.quorbelPersist, called by the
// game) and when the page goes to the background or away.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('quorbel-save');
  FS.syncfs(true, function (err) {
    if (err) console.warn('quorbel: the saved game could not be read from the browser\'s storage (' + err + ')');
    removeRunDependency('quorbel-save');
  });
});

// One copy at a time; a flush during a copy gets a copy of its own right after, so the last
// change always reaches IndexedDB. quorbelPersisted counts the copies finished.
Module.quorbelPersisted = 0;
Module.quorbelPersisting = false;
var quorbelPersistAgain = false;
Module.quorbelPersist = function () {
  if (Module.quorbelPersisting) {
    quorbelPersistAgain = true;
    return;
  }
  Module.quorbelPersisting = true;
  FS.syncfs(false, function (err) {
    Module.quorbelPersisting = false;
    if (err) console.warn('quorbel: the game could not be saved in the browser\'s storage (' + err + ')');
    else Module.quorbelPersisted++;
    if (quorbelPersistAgain) {
      quorbelPersistAgain = false;
      Module.quorbelPersist();
    }
  });
};
if (typeof document !== 'undefined') {
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && Module.quorbelRunning) Module.quorbelPersist();
  });
  window.addEventListener('pagehide', function () {
    if (Module.quorbelRunning) Module.quorbelPersist();
  });
}
