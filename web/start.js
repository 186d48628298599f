// Start-up: shows the download's progress, loads the game, keeps the service worker and the save's
// write-backs going, and gives scripts (tests, measurements) a handle on the game: window.erGame.
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var fill = document.getElementById('fill');
  var status = document.getElementById('status');
  var params = new URLSearchParams(location.search);

  // Bytes of the two big files, as they arrive.
  var progress = { wasm: [0, 0], data: [0, 0] };
  function showProgress() {
    var done = progress.wasm[0] + progress.data[0];
    var total = progress.wasm[1] + progress.data[1];
    if (total > 0) fill.style.width = Math.min(100, (100 * done) / total).toFixed(1) + '%';
    if (total > 0) status.textContent = (done / 1048576).toFixed(1) + ' of ' + (total / 1048576).toFixed(1) + ' MB';
  }

  var game = (window.erGame = {
    running: false, // true once the first frame with something on it is shown
    failed: null, // the reason the game could not start
    // The state dump, the same JSON as the headless driver's `dump -`.
    dump: function () {
      return JSON.parse(Module.UTF8ToString(Module._er_web_dump()));
    },
    // Where scene coordinates (the 2340 x 1080 canvas, y up, centre 0 0) lie on the page, in CSS pixels.
    toPage: function (x, y) {
      var r = canvas.getBoundingClientRect();
      var scale = Math.min(r.width / 2340, r.height / 1080);
      return { x: r.left + r.width / 2 + x * scale, y: r.top + r.height / 2 - y * scale };
    },
    // The save's state: storedFrame (the last frame whose changes are in the save folder), savedFrame
    // (the last whose changes IndexedDB holds), the write-backs' times, an error if any.
    save: function () {
      var s = Module.erSave;
      return { storedFrame: s.storedFrame, savedFrame: s.savedFrame, writing: s.writing, writes: s.writes,
               lastWriteMs: s.lastWriteMs, longestWriteMs: s.longestWriteMs, error: s.error };
    },
    frames: function () {
      return Module.erFrames || 0;
    },
    // The game time of the last frame, in seconds: what the driver's `wait` counts (the page's frames
    // keep to real time, but a slow frame moves the game on 1/10 s at most).
    time: function () {
      return Module._er_web_time ? Module._er_web_time() : -1;
    },
  });

  function fail(text) {
    game.failed = text;
    loading.classList.remove('done');
    status.textContent = text;
    window.dispatchEvent(new CustomEvent('er-failed', { detail: text }));
  }

  var Module = (window.Module = {
    canvas: canvas,
    print: function (text) {
      console.log(text);
    },
    printErr: function (text) {
      console.error(text);
    },
    // The packed assets report their download here: "Downloading data... (done/total)".
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text);
      if (m) {
        progress.data = [Number(m[1]), Number(m[2])];
        showProgress();
      }
    },
    // The program's code, compiled while it arrives, its bytes counted for the bar.
    instantiateWasm: function (imports, done) {
      fetch('enchanted-room.wasm', { credentials: 'same-origin' })
        .then(function (response) {
          if (!response.ok) throw new Error('enchanted-room.wasm: ' + response.status);
          progress.wasm[1] = Number(response.headers.get('Content-Length')) || 7e6;
          var reader = response.body.getReader();
          var counted = new ReadableStream({
            pull: function (controller) {
              return reader.read().then(function (chunk) {
                if (chunk.done) {
                  progress.wasm[0] = progress.wasm[1];
                  showProgress();
                  controller.close();
                  return;
                }
                progress.wasm[0] += chunk.value.byteLength;
                showProgress();
                controller.enqueue(chunk.value);
              });
            },
          });
          return WebAssembly.instantiateStreaming(
            new Response(counted, { headers: { 'Content-Type': 'application/wasm' } }), imports);
        })
        .then(function (result) {
          done(result.instance, result.module);
        })
        .catch(function (e) {
          fail('the game could not be loaded (' + e + ')');
        });
      return {};
    },
    onRuntimeInitialized: function () {
      started = true;
    },
    erContentShown: function () {
      loading.classList.add('done');
      game.running = true;
      window.dispatchEvent(new Event('er-running'));
      keepOffline();
    },
    onAbort: function (what) {
      fail('the game stopped (' + what + ')');
    },
  });

  // The game rests while nothing moves: anything the player does, or a change of the page's size,
  // runs frames again.
  var started = false;
  function wake() {
    if (started) Module._er_web_wake();
  }
  ['pointerdown', 'pointerup', 'pointercancel', 'touchstart', 'touchend', 'touchcancel', 'mousedown', 'mouseup',
   'keydown', 'keyup', 'resize', 'orientationchange', 'focus', 'blur'].forEach(function (name) {
    window.addEventListener(name, wake, { capture: true, passive: true });
  });
  // Moves matter only while pressed (a drag).
  window.addEventListener('pointermove', function (e) {
    if (e.buttons) wake();
  }, { capture: true, passive: true });
  window.addEventListener('touchmove', wake, { capture: true, passive: true });

  // A hidden page writes its save back at once and is silent; it may never be shown again.
  function audioContext() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }
  document.addEventListener('visibilitychange', function () {
    var hidden = document.visibilityState === 'hidden';
    if (hidden && Module.erWriteBack) Module.erWriteBack();
    var ctx = audioContext();
    if (ctx) hidden ? ctx.suspend() : ctx.resume();
    wake();
  });
  window.addEventListener('pagehide', function () {
    if (Module.erWriteBack) Module.erWriteBack();
  });

  // On a phone the game wants the whole screen, in landscape: asked for at the first touch, as browsers
  // allow only then (an installed page has it from its manifest). ?windowed leaves the page as it is.
  if (!params.has('windowed')) {
    window.addEventListener('touchend', function () {
      var standalone = matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
      var el = document.documentElement;
      if (!standalone && !document.fullscreenElement && el.requestFullscreen) {
        el.requestFullscreen({ navigationUI: 'hide' }).then(function () {
          if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
        }).catch(function () {
          // refused: the page plays as it is
        });
      }
    }, { once: true, passive: true });
  }

  // The save is worth keeping: ask the browser not to clear it under storage pressure.
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().then(function (kept) {
      game.persisted = kept;
    });
  }
  // Offline after the first visit, and installable. Registered once the game runs, so that the worker's
  // copies come from what the page has just downloaded.
  function keepOffline() {
    if ('serviceWorker' in navigator && !params.has('nosw')) {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.warn('no offline copy: ' + e);
      });
    }
  }

  function load() {
    var script = document.createElement('script');
    script.src = 'enchanted-room.js';
    script.onerror = function () {
      fail('the game could not be loaded (enchanted-room.js)');
    };
    document.body.appendChild(script);
  }

  // One page plays at a time: two writing the one save would mix their files. A second one waits until
  // the first is closed (a reload is over at once), held by a lock kept as long as the page lives.
  if (navigator.locks && navigator.locks.request) {
    var holdForever = function () {
      load();
      return new Promise(function () {});
    };
    navigator.locks.request('enchanted-room-save', { ifAvailable: true }, function (lock) {
      if (lock) return holdForever();
      status.textContent = 'The game is open in another tab or window: close it to play here.';
      return navigator.locks.request('enchanted-room-save', holdForever);
    });
  } else {
    load();
  }
})();
