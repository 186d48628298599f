// Runs inside the program before main. The save folder /save lives in the browser's IndexedDB: read back
// before the game starts, and written back after every frame that changed it (Module.erFrameDone, called
// by the game at the end of each frame), and whenever the page asks (hidden, closed).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('save');
  FS.syncfs(true, function (err) {
    if (err) {
      Module.erSave.error = String(err);
      console.error('the save cannot be read from this browser (' + err + '): the game plays without keeping it');
    }
    // SQLite's shared-memory index is rebuilt from the -wal; a copy from another moment could mislead it.
    try {
      FS.unlink('/save/save.db-shm');
    } catch (e) {
      // none kept
    }
    removeRunDependency('save');
  });
});

// storedFrame: the last frame whose changes are in the save folder; savedFrame: the last one whose
// changes IndexedDB holds. A frame counts as saved only when its write-back has completed.
Module.erSave = { storedFrame: -1, savedFrame: -1, writing: false, again: false, lastWriteMs: 0, longestWriteMs: 0,
                  writes: 0, error: null, seen: {} };

// What the save folder holds: each file's time and size. A change of either is a change to write back.
function erSaveChanged() {
  var save = Module.erSave;
  var seen = {};
  var changed = false;
  FS.readdir('/save').forEach(function (name) {
    if (name === '.' || name === '..') return;
    var path = '/save/' + name;
    var st = FS.stat(path);
    var time = st.mtime.getTime();
    var before = save.seen[name];
    if (before && before.time === time && before.size !== st.size) {
      // IndexedDB's copy is matched by time alone: a change within the same millisecond gets a later one.
      time = before.time + 1;
      FS.utime(path, time, time);
    }
    seen[name] = { time: time, size: st.size };
    if (!before || before.time !== time || before.size !== st.size) changed = true;
  });
  for (var name in save.seen) {
    if (!(name in seen)) changed = true;
  }
  save.seen = seen;
  return changed;
}

// Returns 1 while a change is on its way to IndexedDB (the game then holds its picture back), else 0.
Module.erFrameDone = function (frame) {
  var save = Module.erSave;
  Module.erFrames = frame;
  if (erSaveChanged()) {
    save.storedFrame = frame;
    Module.erWriteBack();
  }
  return save.storedFrame > save.savedFrame && !save.error ? 1 : 0;
};

Module.erWriteBack = function () {
  var save = Module.erSave;
  if (save.writing) {
    save.again = true;
    return;
  }
  save.writing = true;
  var frame = save.storedFrame;
  var started = performance.now();
  FS.syncfs(false, function (err) {
    save.writing = false;
    if (err) {
      if (!save.error) console.error('the save cannot be written to this browser (' + err + ')');
      save.error = String(err);
    } else {
      save.savedFrame = Math.max(save.savedFrame, frame);
      save.lastWriteMs = performance.now() - started;
      save.longestWriteMs = Math.max(save.longestWriteMs, save.lastWriteMs);
      save.writes++;
    }
    if (save.again) {
      save.again = false;
      Module.erWriteBack();
    } else if (Module._er_web_wake) {
      // The frame held back for this write-back can be drawn now.
      Module._er_web_wake();
    }
  });
};
