// Start-up of the WebAssembly build, before main(): the content the page downloaded (its packs,
// made by web/pack.py) is written into the file system the game reads, and the save folder (/save, the game's
// --savedir) is IndexedDB's, through emscripten's IDBFS. Its files are read back before the game
// starts, and copied out again after every store flush (Module.quorbelPersist, called by the
// game) and when the page goes to the background or away.
Module.preRun = Module.preRun || [];

// A pack: "QPK1", a 4-byte little-endian length, a JSON list of [path, bytes], then the files.
// The game sees each file whole: this runs between its frames.
Module.quorbelUnpack = function (bytes) {
  if (bytes.length < 8 || String.fromCharCode(bytes[0], bytes[1], bytes[2], bytes[3]) !== 'QPK1')
    throw new Error('a content pack without its mark');
  var n = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength).getUint32(4, true);
  var index = JSON.parse(new TextDecoder().decode(bytes.subarray(8, 8 + n)));
  var at = 8 + n;
  index.forEach(function (entry) {
    var path = entry[0], size = entry[1];
    if (typeof path !== 'string' || path[0] !== '/' || path.indexOf('..') >= 0 || !(size >= 0) || at + size > bytes.length)
      throw new Error('a content pack with a bad entry');
    var dir = path.substring(0, path.lastIndexOf('/'));
    if (dir) FS.createPath('/', dir.substring(1), true, true);
    FS.writeFile(path, bytes.subarray(at, at + size));
    at += size;
  });
};
Module.preRun.push(function () {
  if (!Module.quorbelContent) return;
  addRunDependency('quorbel-content');
  Module.quorbelContent.then(function (packs) {
    try {
      packs.forEach(Module.quorbelUnpack);
    } catch (e) {
      if (Module.onAbort) Module.onAbort(String(e));
      return;
    }
    removeRunDependency('quorbel-content');
  });
});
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
