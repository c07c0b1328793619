// The page's data folder kept in the browser's storage: an IndexedDB database in the layout
// Emscripten's IDBFS uses (one "FILE_DATA" store of {timestamp, mode, contents} by path), read
// into the in-memory folder before the game starts and written back after the game's writes.
// Our own reading and writing, not FS.syncfs: a write-back starts its transaction at once (a
// closing tab has no time for another round trip) and every failure comes back as one.
mergeInto(LibraryManager.library, {
  $FarmSavedData__deps: ['$FS', '$IDBFS'],
  $FarmSavedData: {
    state: 0,       // 0 reading, 1 kept, 2 refused
    reason: '',     // why storage was refused
    folder: '',
    db: null,
    stored: {},     // path -> timestamp (ms) the database holds or is being sent
    confirmed: {},  // path -> timestamp (ms) the database is known to hold
    journal: {},    // path -> timestamp (ms) of the copies kept in localStorage
    writing: 0,     // write-backs in flight
    queued: false,  // one more asked for while one was in flight
    failing: false,
    writes: 0,      // write-backs that completed, for tests and figures
    lastWriteMs: 0,
    lastCount: 0,   // entries the last write-back sent or removed
    lastSent: 0,    // Date.now() when the last write-back took its copy
    readMs: 0,
    STORE: 'FILE_DATA',
    JOURNAL_BYTES: 2 << 20,  // localStorage keeps some 5 MB an origin, as text
    log: function (level, text) {
      (Module['printErr'] || console.log)('[' + level + '] web: ' + text);
    },
    failed: function (why) {
      var S = FarmSavedData;
      if (S.failing) return;  // once per run of failures, as the game's own store tells them
      S.failing = true;
      S.log('warning', 'saving to the browser\'s storage failed: ' + String(why && why.message ? why.message : why) +
            '; the game plays on and tries again at its next save');
    },
    // A stored path the folder may take: inside it, with no "." or ".." steps out of it.
    inside: function (path) {
      var S = FarmSavedData;
      return typeof path === 'string' && path.indexOf(S.folder + '/') === 0 &&
             path.split('/').indexOf('..') < 0 && path.split('/').indexOf('.') < 0;
    },
    journalKey: function () {
      return 'farm-saved-data-journal:' + FarmSavedData.folder;
    },
    // A closing tab may end before IndexedDB commits: what it holds that the database has not
    // confirmed goes to localStorage too, which keeps a write made while the page unloads.
    writeJournal: function (local) {
      var S = FarmSavedData, entries = {}, total = 0, skipped = [];
      Object.keys(local).forEach(function (path) {
        var entry = local[path];
        if (S.confirmed[path] === entry.time) return;
        var item = { t: entry.time, m: entry.mode };
        if (FS.isFile(entry.mode)) {
          var bytes = FS.readFile(path);
          if (total + bytes.length > S.JOURNAL_BYTES) { skipped.push(path); return; }
          total += bytes.length;
          var text = '';
          for (var i = 0; i < bytes.length; i += 32768) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 32768));
          item.d = btoa(text);
        }
        entries[path] = item;
      });
      try {
        if (Object.keys(entries).length) localStorage.setItem(S.journalKey(), JSON.stringify(entries));
        else localStorage.removeItem(S.journalKey());
      } catch (e) {
        S.log('warning', 'no copy of the last changes in localStorage: ' + e);
        return;
      }
      S.journal = {};
      Object.keys(entries).forEach(function (path) { S.journal[path] = entries[path].t; });
      if (skipped.length) S.log('warning', 'too large for the closing copy: ' + skipped.join(', '));
    },
    // The copies a closing tab left that are newer than the database's go into the folder; the
    // first write-back then sends them on.
    readJournal: function () {
      var S = FarmSavedData, entries;
      try {
        entries = JSON.parse(localStorage.getItem(S.journalKey()) || '{}');
        if (!entries || typeof entries !== 'object') throw new Error('not an object');
      } catch (e) {
        S.log('warning', 'the closing copy in localStorage is unreadable (' + e + '); the saved data stands');
        return;
      }
      Object.keys(entries).sort().forEach(function (path) {
        var item = entries[path];
        if (!S.inside(path) || !item || typeof item.t !== 'number') {
          S.log('warning', 'the closing copy has a foreign entry ' + JSON.stringify(path) + '; left out');
          return;
        }
        var have = FS.analyzePath(path);
        if (have.exists && FS.stat(path).mtime.getTime() >= item.t) return;
        try {
          if (FS.isDir(item.m)) {
            FS.mkdirTree(path, item.m);
          } else {
            var text = atob(item.d || ''), bytes = new Uint8Array(text.length);
            for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
            FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
            FS.writeFile(path, bytes, { canOwn: true });
          }
          FS.utime(path, item.t, item.t);
          S.journal[path] = item.t;
        } catch (e) {
          S.log('warning', 'the closing copy of ' + path + ' did not read: ' + e);
        }
      });
    },
    // Drops the journal once the database holds everything in it.
    settleJournal: function () {
      var S = FarmSavedData, paths = Object.keys(S.journal);
      if (!paths.length) return;
      for (var i = 0; i < paths.length; ++i)
        if (!(S.confirmed[paths[i]] >= S.journal[paths[i]])) return;
      S.journal = {};
      try { localStorage.removeItem(S.journalKey()); } catch (e) {}
    },
    refuse: function (why) {
      var S = FarmSavedData;
      if (S.state !== 0) return;
      S.state = 2;
      S.reason = String(why && why.message ? why.message : why);
      if (Module['notice']) Module['notice']('This browser does not let the page keep data: progress will not be kept.');
    },
    // Every file and folder under the data folder, by path, with its time stamp in ms.
    localSet: function () {
      var S = FarmSavedData, entries = {}, check = [S.folder];
      while (check.length) {
        var dir = check.pop();
        FS.readdir(dir).forEach(function (name) {
          if (name === '.' || name === '..') return;
          var path = dir + '/' + name, stat = FS.stat(path);
          if (FS.isDir(stat.mode)) check.push(path);
          entries[path] = { time: stat.mtime.getTime(), mode: stat.mode };
        });
      }
      return entries;
    },
    // Loads every entry of the database into the folder (folders first), then calls done(error).
    populate: function (db, done) {
      var S = FarmSavedData, tx = db.transaction([S.STORE], 'readonly'), found = [];
      tx.objectStore(S.STORE).openCursor().onsuccess = function (e) {
        var cursor = e.target.result;
        if (cursor) {
          found.push([String(cursor.key), cursor.value]);
          cursor.continue();
        }
      };
      tx.oncomplete = function () {
        try {
          found.sort(function (a, b) { return a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0; });
          found.forEach(function (kv) {
            var path = kv[0], entry = kv[1];
            if (!S.inside(path) || !entry || !entry.timestamp) {
              S.log('warning', 'the browser\'s storage has a foreign entry ' + JSON.stringify(path) + '; left out');
              return;
            }
            if (FS.isDir(entry.mode)) FS.mkdirTree(path, entry.mode);
            else if (FS.isFile(entry.mode)) FS.writeFile(path, entry.contents, { canOwn: true });
            else return;
            FS.utime(path, entry.timestamp, entry.timestamp);
            S.stored[path] = S.confirmed[path] = new Date(entry.timestamp).getTime();
          });
        } catch (e) {
          done(e);
          return;
        }
        done(null);
      };
      tx.onerror = tx.onabort = function () { done(tx.error || 'the read was aborted'); };
    },
  },

  farm_saved_data_open__deps: ['$FarmSavedData', 'farm_saved_data_write'],
  farm_saved_data_open: function (folderPtr, timeoutMs) {
    var S = FarmSavedData, started = performance.now();
    S.folder = UTF8ToString(folderPtr);
    Module['farmSavedData'] = S;
    try {
      FS.mkdirTree(S.folder);
      // Mounted as IDBFS, so that FS.syncfs would use the same database.
      FS.mount(IDBFS, {}, S.folder);
      var idb = typeof indexedDB !== 'undefined' ? indexedDB : null;
      if (!idb) throw new Error('IndexedDB is missing');
      var req = idb.open(S.folder, IDBFS.DB_VERSION);
      req.onupgradeneeded = function (e) {
        var db = e.target.result, tx = e.target.transaction;
        var store = db.objectStoreNames.contains(S.STORE) ? tx.objectStore(S.STORE)
                                                          : db.createObjectStore(S.STORE);
        if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
      };
      req.onerror = function (e) {
        e.preventDefault();
        S.refuse(req.error || 'IndexedDB did not open');
      };
      req.onblocked = function () { S.refuse('IndexedDB is held by another page of this game'); };
      req.onsuccess = function () {
        var db = req.result;
        if (S.state !== 0) { db.close(); return; }  // too late: the game plays without it
        S.populate(db, function (error) {
          if (S.state !== 0) return;
          if (error) { S.refuse(error); return; }
          S.db = db;
          IDBFS.dbs[S.folder] = db;
          S.readMs = performance.now() - started;
          S.lastSent = Date.now();
          S.state = 1;
          S.readJournal();
          if (Object.keys(S.journal).length) _farm_saved_data_write(0);
        });
      };
      // A database that never answers must not keep the game from starting; a late answer is
      // then ignored, so nothing read late lands under a running game.
      setTimeout(function () { S.refuse('IndexedDB did not answer within ' + timeoutMs + ' ms'); }, timeoutMs);
    } catch (e) {
      S.refuse(e);
    }
  },

  farm_saved_data_state__deps: ['$FarmSavedData'],
  farm_saved_data_state: function () {
    return FarmSavedData.state;
  },

  farm_saved_data_refusal__deps: ['$FarmSavedData'],
  farm_saved_data_refusal: function (buffer, size) {
    stringToUTF8(FarmSavedData.reason, buffer, size);
  },

  farm_saved_data_read_ms__deps: ['$FarmSavedData'],
  farm_saved_data_read_ms: function () {
    return FarmSavedData.readMs;
  },

  // Writes back what changed since the database was last sent anything: one write in flight and
  // one queued behind it; `urgent` (a tab going away) starts its transaction now regardless.
  farm_saved_data_write__deps: ['$FarmSavedData'],
  farm_saved_data_write: function (urgent) {
    var S = FarmSavedData;
    if (S.state !== 1) return;
    if (S.writing && !urgent) {
      S.queued = true;
      return;
    }
    S.queued = false;
    var local, started = performance.now(), sent = {}, removed = [], count = 0;
    try {
      local = S.localSet();
      var tx = S.db.transaction([S.STORE], 'readwrite'), store = tx.objectStore(S.STORE);
      // Folders before the files in them, as the read wants them.
      Object.keys(local).sort().forEach(function (path) {
        var entry = local[path];
        // Two writes within one ms keep the same stamp: a file touched that recently goes again.
        if (S.stored[path] === entry.time && entry.time < S.lastSent - 1) return;
        var value = { timestamp: new Date(entry.time), mode: entry.mode };
        if (FS.isFile(entry.mode)) value.contents = FS.readFile(path);
        store.put(value, path);
        sent[path] = entry.time;
        ++count;
      });
      Object.keys(S.stored).forEach(function (path) {
        if (local[path]) return;
        store.delete(path);
        removed.push(path);
        ++count;
      });
    } catch (e) {
      S.failed(e);
      return;
    }
    S.lastSent = Date.now();
    S.lastSendMs = performance.now() - started;
    Object.keys(sent).forEach(function (path) { S.stored[path] = sent[path]; });
    removed.forEach(function (path) { delete S.stored[path]; });
    if (urgent) S.writeJournal(local);
    ++S.writing;
    tx.oncomplete = function () {
      --S.writing;
      Object.keys(sent).forEach(function (path) { S.confirmed[path] = sent[path]; });
      removed.forEach(function (path) { delete S.confirmed[path]; });
      S.settleJournal();
      ++S.writes;
      S.lastWriteMs = performance.now() - started;
      S.lastCount = count;
      if (S.failing) {
        S.failing = false;
        S.log('info', 'saving to the browser\'s storage works again');
      }
      if (S.queued) _farm_saved_data_write(0);
    };
    tx.onerror = function (e) { e.preventDefault(); };
    tx.onabort = function () {
      --S.writing;
      // What did not land goes again next time.
      S.stored = Object.assign({}, S.confirmed);
      S.failed(tx.error || 'the write was aborted');
      if (S.queued) _farm_saved_data_write(0);
    };
  },

  // A tab hidden or closing is the game's background (page_life.cpp). SDL queues its own
  // "hidden" at visibilitychange, but the frame that would hear it never comes in a hidden tab.
  farm_page_life_watch__deps: ['farm_saved_data_write'],
  farm_page_life_watch: function (loop) {
    function away() {
      if (Module.farmLoop === loop) Module['_farm_page_hidden'](loop);
      else _farm_saved_data_write(1);  // the game has ended (SDL quits it at beforeunload)
    }
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') away();
    });
    window.addEventListener('pagehide', away);
  },
});
