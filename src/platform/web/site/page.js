// The page around the game: passes a few options from the address to the game, hands it the
// optional leaderboard settings served beside the page, shows loading and failure, and asks
// for full screen in portrait on the first touch where the browser allows it.
(function () {
  'use strict';
  var status = document.getElementById('status');

  // ?seed=7&city=London&min=100 ... become the game's command-line options.
  var allowed = ['seed', 'city', 'min', 'max', 'decks', 'theme'];
  var args = [];
  new URLSearchParams(location.search).forEach(function (value, key) {
    if (allowed.indexOf(key) >= 0) args.push('--' + key, value);
  });

  var settingsFolder = '/home/web_user/.local/share/orvanta';

  window.Module = {
    arguments: args,
    canvas: document.getElementById('canvas'),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    preRun: [function () {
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
    onRuntimeInitialized: function () { status.style.display = 'none'; },
    onAbort: function (what) {
      status.style.display = 'block';
      status.textContent = 'The game stopped: ' + what;
    },
  };

  window.addEventListener('error', function (event) {
    if (!window.orvantaStats) status.textContent = 'The game could not start: ' + event.message;
  });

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
