// Linked in front of the game (--pre-js): the save folder lives in the browser's IndexedDB.
// SDL's per-user folder (/libsdl, which holds the game's Data and Cloud folders) is mounted on
// Emscripten's IndexedDB file system and read in before main() runs; Module.zoodropStorage
// writes it back when the game asks (after every atomic write, removal and log line) and tells
// the page when everything written is stored.
// A rename over an existing file or folder leaves the replaced node in the file system's name
// cache, behind the renamed one. Removing the name later drops only the node in front, and the
// replaced one is found again: a deleted save file would come back with an older content (a
// finished game's board and record, ready to be continued and counted again). The replaced
// node is taken out of the cache as the rename finishes.
function dropReplacedNodesOnRename() {
  const rename = FS.rename;
  FS.rename = function (oldPath, newPath) {
    let replaced = null;
    try {
      replaced = FS.lookupPath(newPath).node;
    } catch (e) {
      // nothing of that name: nothing is replaced
    }
    rename(oldPath, newPath);
    if (replaced && replaced !== FS.lookupPath(newPath).node) FS.hashRemoveNode(replaced);
  };
}

//
// One page of the origin at a time plays on the stored files: a second tab or window would
// overwrite the first one's turns with its own. The page holds the origin's lock for as long as it
// lives (the Web Locks API; where the page has none, pages ask each other on a BroadcastChannel),
// and reads the stored files only once it holds it. A page that finds the lock taken says so in
// both languages (Module.zoodropPage.openElsewhere) and waits, reading and writing nothing,
// until the other page closes.
//
// The database opens from preInit, while the game's code compiles; the files are read in from
// preRun, once the game's memory exists: the file system copies them through it, and a read that
// finished first (the usual case in Firefox and Safari) left every file empty.
Module.preInit = [function () {
  dropReplacedNodesOnRename();
  const root = '/libsdl';
  FS.mkdir(root);
  FS.mount(IDBFS, {}, root);
  IDBFS.getDB(root, function (error) {
    if (error) console.warn('zoodrop: the stored files could not be opened: ' + error);
  });

  let running = false;
  let scheduled = false;
  let again = false;
  let failedInARow = 0;
  let waiting = [];
  const storage = {
    root: root,
    // Writes the folder back; one write-back at a time, requests meanwhile run one more. It
    // starts in a task of its own right after the one that asks (its walk of the folder is no
    // part of the game's frame that stored the turn); requests until then share it.
    persist: function () {
      if (running) {
        again = true;
        return;
      }
      if (scheduled) return;
      scheduled = true;
      setTimeout(function () {
        scheduled = false;
        storage.writeBack();
      }, 0);
    },
    writeBack: function () {
      running = true;
      FS.syncfs(false, function (error) {
        running = false;
        // The game goes on writing while a write-back waits for the database, so a file or
        // folder it listed may be gone (renamed or removed) when it comes to store it. That
        // write-back stops; the next one stores the files as they are now.
        if (error && failedInARow < 3) {
          ++failedInARow;
          again = true;
        } else if (error) {
          console.warn('zoodrop: the files could not be stored: ' + error);
          failedInARow = 0;
        } else {
          failedInARow = 0;
        }
        if (again) {
          again = false;
          storage.writeBack();
          return;
        }
        const done = waiting;
        waiting = [];
        done.forEach(function (resolve) { resolve(); });
      });
    },
    // Resolves once nothing written is waiting to be stored.
    settled: function () {
      if (!running && !scheduled) return Promise.resolve();
      return new Promise(function (resolve) { waiting.push(resolve); });
    },
  };
  Module.zoodropStorage = storage;
}].concat(Module.preInit || []);

// Calls `then` once this page holds the origin's saves; tells the page while another one holds them.
function holdTheSaves(then) {
  const name = 'zoodrop-saves';
  const openElsewhere = function (shown) {
    if (Module.zoodropPage && Module.zoodropPage.openElsewhere) Module.zoodropPage.openElsewhere(shown);
  };
  const forever = function () { return new Promise(function () {}); }; // held until the page goes
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request(name, { ifAvailable: true }, function (lock) {
      if (lock) {
        then();
        return forever();
      }
      openElsewhere(true);
      navigator.locks.request(name, function () {
        openElsewhere(false);
        then();
        return forever();
      });
      return null;
    });
    return;
  }
  if (typeof BroadcastChannel !== 'function') {
    then();
    return;
  }
  // Without Web Locks: a page that holds the saves answers every page that asks.
  const channel = new BroadcastChannel(name);
  let holding = false;
  let answered = false;
  channel.onmessage = function (event) {
    if (event.data === 'open?' && holding) channel.postMessage('open');
    if (event.data === 'open') answered = true;
  };
  const ask = function () {
    answered = false;
    channel.postMessage('open?');
    setTimeout(function () {
      if (answered) {
        openElsewhere(true);
        setTimeout(ask, 1000);
        return;
      }
      holding = true;
      openElsewhere(false);
      then();
    }, 300);
  };
  ask();
}

Module.preRun = [function () {
  addRunDependency('zoodrop-storage');
  holdTheSaves(function () {
    FS.syncfs(true, function (error) {
      if (error) console.warn('zoodrop: the stored files could not be read: ' + error);
      removeRunDependency('zoodrop-storage');
    });
  });
}].concat(Module.preRun || []);
