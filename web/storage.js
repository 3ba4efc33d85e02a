// Linked in front of the game (--pre-js): the save folder lives in the browser's IndexedDB.
// SDL's per-user folder (/libsdl, which holds the game's Data and Cloud folders) is mounted on
// Emscripten's IndexedDB file system and read in before main() runs; Module.zoodropStorage
// writes it back when the game asks (after every atomic write, removal and log line) and tells
// the page when everything written is stored.
//
// The database opens from preInit, while the game's code compiles; the files are read in from
// preRun, once the game's memory exists: the file system copies them through it, and a read that
// finished first (the usual case in Firefox and Safari) left every file empty.
Module.preInit = [function () {
  const root = '/libsdl';
  FS.mkdir(root);
  FS.mount(IDBFS, {}, root);
  IDBFS.getDB(root, function (error) {
    if (error) console.warn('zoodrop: the stored files could not be opened: ' + error);
  });

  let running = false;
  let again = false;
  let waiting = [];
  const storage = {
    root: root,
    // Writes the folder back; one write-back at a time, requests meanwhile run one more.
    persist: function () {
      if (running) {
        again = true;
        return;
      }
      running = true;
      FS.syncfs(false, function (error) {
        running = false;
        if (error) console.warn('zoodrop: the files could not be stored: ' + error);
        if (again) {
          again = false;
          storage.persist();
          return;
        }
        const done = waiting;
        waiting = [];
        done.forEach(function (resolve) { resolve(); });
      });
    },
    // Resolves once nothing written is waiting to be stored.
    settled: function () {
      if (!running) return Promise.resolve();
      return new Promise(function (resolve) { waiting.push(resolve); });
    },
  };
  Module.zoodropStorage = storage;
}].concat(Module.preInit || []);

Module.preRun = [function () {
  addRunDependency('zoodrop-storage');
  FS.syncfs(true, function (error) {
    if (error) console.warn('zoodrop: the stored files could not be read: ' + error);
    removeRunDependency('zoodrop-storage');
  });
}].concat(Module.preRun || []);
