// The page around the game: passes a few options from the address to the game, hands it the
// optional leaderboard settings served beside the page, shows the download's progress and any
// failure, asks for full screen in portrait on the first touch where the browser allows it, and
// keeps the game for playing offline (sw.js), taking a new version between hands.
(function () {
  'use strict';
  var status = document.getElementById('status');
  var statusText = document.getElementById('status-text');
  var bar = document.querySelector('#progress div');
  // The build's file names and the program's size (scripts/web.sh writes them into the page).
  var build = window.orvantaBuild || {wasm: 'orvanta.wasm', wasmBytes: 0};
  var showFailure = function (text) {
    status.style.display = 'block';
    statusText.textContent = text;
    document.getElementById('progress').style.display = 'none';
  };

  // ?seed=7&theme=Red ... become the game's command-line options; ?table opens straight onto the
  // table of city, min, max and decks, as --table does.
  var allowed = ['seed', 'city', 'min', 'max', 'decks', 'theme'];
  var flags = ['table'];
  var args = [];
  new URLSearchParams(location.search).forEach(function (value, key) {
    if (allowed.indexOf(key) >= 0) args.push('--' + key, value);
    if (flags.indexOf(key) >= 0) args.push('--' + key);
  });

  // One record, one writer: the tab that plays holds the browser's lock on the record for as long
  // as it is open. A second tab waits behind a notice with PLAY HERE, which takes the lock over;
  // the tab that loses it stops writing and says so. A tab whose record vanishes (the site's
  // data cleared while it was open) writes nothing more either, so no half record is left.
  var recordLock = 'orvanta-record';
  var recordLost = false;
  var blocker = null;
  var block = function (text, label, action) {
    if (!blocker) {
      blocker = document.createElement('div');
      blocker.id = 'record-blocker';
      blocker.innerHTML = '<p></p><button type="button"></button>';
      document.body.appendChild(blocker);
    }
    blocker.querySelector('p').textContent = text;
    var go = blocker.querySelector('button');
    go.textContent = label;
    go.onclick = action;
    blocker.style.display = 'flex';
  };
  var unblock = function () { if (blocker) blocker.style.display = 'none'; };
  var playHereAfterReload = function () {
    sessionStorage.setItem('orvanta-play-here', '1');
    location.reload();
  };
  window.orvantaRecordWritable = function () {
    if (recordLost) return false;
    if (!window.orvantaRecordMarked) {
      try {
        localStorage.setItem('orvanta/.record', 'i:1');
      } catch (e) {
        return false;  // still full
      }
      window.orvantaRecordMarked = true;
      return true;
    }
    var cleared = false;
    try {
      cleared = localStorage.getItem('orvanta/.record') === null;
    } catch (e) {
      return false;
    }
    if (cleared) {
      recordLost = true;
      block('The saved game was cleared in this browser while it was open.', 'START AGAIN',
            function () { location.reload(); });
    }
    return !cleared;
  };
  var holdRecord = function (started) {
    if (!navigator.locks) {
      console.info('This browser cannot keep other tabs off the record');
      return started();
    }
    var steal = sessionStorage.getItem('orvanta-play-here') === '1';
    sessionStorage.removeItem('orvanta-play-here');
    var ask = function (take) {
      navigator.locks.request(recordLock, take ? {steal: true} : {ifAvailable: true},
                              function (lock) {
        if (!lock) {
          block('Orvanta is open in another tab.', 'PLAY HERE', function () { ask(true); });
          return null;
        }
        unblock();
        started();
        return new Promise(function () {});  // held while the page lives
      }).catch(function () {
        // Another tab took the record: this one never writes it again.
        recordLost = true;
        block('Orvanta is now open in another tab.', 'PLAY HERE', playHereAfterReload);
      });
    };
    ask(steal);
  };

  var settingsFolder = '/home/web_user/.local/share/orvanta';
  // ?video=3: the house videos last that many seconds (the sandbox's ORVANTA_VIDEO_SECONDS).
  var videoSeconds = new URLSearchParams(location.search).get('video');

  window.Module = {
    arguments: args,
    canvas: document.getElementById('canvas'),
    print: function (text) { console.log(text); },
    // The game's log, at its own level: details stay in the console's verbose level, and only
    // real faults show as errors.
    printErr: function (text) {
      if (text.indexOf('[info] ') === 0) console.debug(text.substring(7));
      else if (text.indexOf('[error] ') === 0) console.error(text.substring(8));
      else if (text.indexOf('[warning] ') === 0) console.warn(text.substring(10));
      else console.warn(text);
    },
    preRun: [function () {
      // The game starts (and reads the record) only once this tab holds it.
      Module.addRunDependency('record-lock');
      var waiting = true;
      holdRecord(function () {
        if (waiting) Module.removeRunDependency('record-lock');
        waiting = false;
      });
      if (videoSeconds && /^\d+$/.test(videoSeconds))
        Module.ENV.ORVANTA_VIDEO_SECONDS = videoSeconds;
      // leaderboard.json beside the page, when the operator put one there, is the game's
      // leaderboard settings file (the same format as on the desktop).
      Module.addRunDependency('leaderboard.json');
      fetch('leaderboard.json', {cache: 'no-cache'}).then(function (answer) {
        return answer.ok ? answer.text() : null;
      }).then(function (text) {
        if (text) {
          Module.FS.mkdirTree(settingsFolder);
          Module.FS.writeFile(settingsFolder + '/leaderboard.json', text);
        }
      }).catch(function () {}).then(function () {
        Module.removeRunDependency('leaderboard.json');
      });
    }],
    locateFile: function (name) { return name === 'orvanta.wasm' ? build.wasm : name; },
    // The program is downloaded here rather than by the loader, so that the bar shows how much
    // of it has arrived (the size is the uncompressed one, as the stream gives it).
    instantiateWasm: function (imports, done) {
      download(build.wasm, build.wasmBytes).then(function (bytes) {
        return WebAssembly.instantiate(bytes, imports);
      }).then(function (made) {
        done(made.instance, made.module);
      }, function (error) {
        showFailure('The game could not be downloaded: ' + error.message +
                    '. Check the connection and reload the page.');
      });
      return {};
    },
    onRuntimeInitialized: function () { status.style.display = 'none'; },
    onAbort: function (what) { showFailure('The game stopped: ' + what); },
  };

  function download(url, expected) {
    return fetch(url).then(function (answer) {
      if (!answer.ok) throw new Error('HTTP status ' + answer.status);
      if (!answer.body || !answer.body.getReader || !expected) return answer.arrayBuffer();
      var reader = answer.body.getReader(), parts = [], received = 0;
      var pump = function () {
        return reader.read().then(function (step) {
          if (step.done) {
            var bytes = new Uint8Array(received), at = 0;
            parts.forEach(function (part) { bytes.set(part, at); at += part.length; });
            return bytes.buffer;
          }
          parts.push(step.value);
          received += step.value.length;
          bar.style.width = Math.min(100, 100 * received / expected).toFixed(1) + '%';
          statusText.textContent = 'Loading… ' + Math.min(100, Math.floor(100 * received / expected)) + '%';
          return pump();
        });
      };
      return pump();
    });
  }

  window.addEventListener('error', function (event) {
    if (!window.orvantaStats) showFailure('The game could not start: ' + event.message);
  });

  // Offline play and new versions. The service worker keeps this version's files; a newer one
  // installs in the background and waits until the player is between hands, then the page
  // reloads onto it (the chips and the record stay in the page's storage).
  if ('serviceWorker' in navigator && window.isSecureContext) {
    var reloading = false;
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      if (reloading || !window.orvantaNewVersionAsked) return;
      reloading = true;
      location.reload();
    });
    var takeWhenBetweenHands = function (waiting) {
      var ask = function () {
        var gate = Module._orvanta_web_between_hands;
        if (!gate || !gate()) return setTimeout(ask, 2000);
        window.orvantaNewVersionAsked = true;
        waiting.postMessage({type: 'take-new-version'});
      };
      ask();
    };
    navigator.serviceWorker.register('sw.js').then(function (registration) {
      var watch = function (worker) {
        worker.addEventListener('statechange', function () {
          if (worker.state === 'installed' && navigator.serviceWorker.controller)
            takeWhenBetweenHands(worker);
        });
      };
      if (registration.waiting && navigator.serviceWorker.controller)
        takeWhenBetweenHands(registration.waiting);
      if (registration.installing) watch(registration.installing);
      registration.addEventListener('updatefound', function () {
        if (registration.installing) watch(registration.installing);
      });
      // A game left open for long looks for a new version now and then, and on coming back.
      setInterval(function () { registration.update().catch(function () {}); }, 30 * 60 * 1000);
      document.addEventListener('visibilitychange', function () {
        if (!document.hidden) registration.update().catch(function () {});
      });
    }).catch(function (error) {
      console.info('Offline play is not available: ' + error.message);
    });
  }

  // Full screen in portrait on the first touch, where the browser allows it (not every phone's
  // browser does; the page fills the screen without it too).
  var asked = false;
  window.addEventListener('pointerdown', function () {
    if (asked) return;
    asked = true;
    var root = document.documentElement;
    if (!document.fullscreenEnabled || document.fullscreenElement || !root.requestFullscreen ||
        !window.matchMedia('(pointer: coarse)').matches) return;
    root.requestFullscreen({navigationUI: 'hide'}).then(function () {
      if (screen.orientation && screen.orientation.lock)
        return screen.orientation.lock('portrait');
    }).catch(function () {});
  }, {capture: true});

  // The test hook: buttons and texts on screen, in CSS pixels of the page.
  window.orvantaProbe = function () {
    if (!Module._orvanta_web_probe) return null;
    var probe = JSON.parse(Module.UTF8ToString(Module._orvanta_web_probe()));
    var canvas = Module.canvas, rect = canvas.getBoundingClientRect();
    var sx = rect.width / canvas.width, sy = rect.height / canvas.height;
    (probe.buttons || []).concat(probe.fields || []).forEach(function (b) {
      b.x = rect.left + b.x * sx; b.y = rect.top + b.y * sy; b.w *= sx; b.h *= sy;
    });
    return probe;
  };
})();
