// The page's side of web_a11y.cpp: a layer of real <button>s over the canvas, one per control
// the game shows, in reading order, and a polite live region for the game's announcements.
// The buttons let taps through to the canvas (pointer-events: none); a screen reader, Tab and
// Enter or Space reach them, and pressing one clicks the game's control.
var OrvantaAccess = {
  $orvantaAccess__deps: ['$orvantaPage'],
  $orvantaAccess: {
    layer: null,
    region: null,
    // The buttons shown, by their name and how many of that name came before it.
    buttons: {},
    lostRow: null,  // where the focused control was when it went, while the focus waits
    make: function () {
      if (this.layer) return;
      var style = document.createElement('style');
      style.textContent =
        '#orvanta-controls{position:fixed;inset:0;pointer-events:none;z-index:1}' +
        '#orvanta-controls button{position:absolute;margin:0;padding:0;border:0;' +
        'background:transparent;color:transparent;font-size:1px;overflow:hidden;' +
        'pointer-events:none;border-radius:8px}' +
        '#orvanta-controls button:focus{outline:none}' +
        '#orvanta-controls button:focus-visible{outline:3px solid #ffd54a;' +
        'box-shadow:0 0 0 6px rgba(0,0,0,0.6)}' +
        '#orvanta-announcer{position:fixed;width:1px;height:1px;overflow:hidden;' +
        'clip:rect(0 0 0 0);clip-path:inset(50%);white-space:nowrap}';
      document.head.appendChild(style);
      var layer = document.createElement('div');
      layer.id = 'orvanta-controls';
      layer.setAttribute('role', 'group');
      layer.setAttribute('aria-label', 'Game controls');
      layer.tabIndex = -1;
      layer.style.outline = 'none';
      document.body.appendChild(layer);
      var region = document.createElement('div');
      region.id = 'orvanta-announcer';
      region.setAttribute('role', 'status');
      region.setAttribute('aria-live', 'polite');
      region.setAttribute('aria-atomic', 'true');
      document.body.appendChild(region);
      this.layer = layer;
      this.region = region;
    },
    button: function (key) {
      var existing = this.buttons[key];
      if (existing) return existing;
      var button = document.createElement('button');
      button.type = 'button';
      button.addEventListener('click', function (event) {
        event.preventDefault();
        if (button.getAttribute('aria-disabled') === 'true') return;
        orvantaPage.unlockAudio();
        Module['_orvanta_web_a11y_press'](Number(button.dataset.index));
      });
      this.buttons[key] = button;
      return button;
    },
    show: function (controls) {
      this.make();
      var canvas = document.getElementById('canvas');
      var rect = canvas.getBoundingClientRect();
      var sx = rect.width / canvas.width, sy = rect.height / canvas.height;
      var seen = {}, keep = {}, order = [], layer = this.layer;
      for (var i = 0; i < controls.length; ++i) {
        var c = controls[i];
        var n = seen[c.name] = (seen[c.name] || 0) + 1;
        var key = c.name + '#' + n;
        var button = this.button(key);
        keep[key] = true;
        order.push(button);
        button.dataset.index = String(i);
        if (button.textContent !== c.name) button.textContent = c.name;
        button.setAttribute('aria-disabled', c.enabled ? 'false' : 'true');
        var style = button.style;
        style.left = (rect.left + c.x * sx) + 'px';
        style.top = (rect.top + c.y * sy) + 'px';
        style.width = (c.w * sx) + 'px';
        style.height = (c.h * sy) + 'px';
      }
      for (var old in this.buttons) {
        if (keep[old]) continue;
        var gone = this.buttons[old];
        // The control with the focus went (STAND once the hand is over): the focus waits on the
        // layer, and goes to the nearest control that comes up in its row (DEAL).
        if (document.activeElement === gone) {
          var box = gone.getBoundingClientRect();
          this.lostRow = {top: box.top, bottom: box.bottom, middle: (box.left + box.right) / 2};
          layer.focus({preventScroll: true});
        }
        gone.remove();
        delete this.buttons[old];
      }
      // Reading order is the page's order; buttons already in place are not moved, so that
      // the one with the focus keeps it.
      for (var m = 0; m < order.length; ++m)
        if (layer.children[m] !== order[m]) layer.insertBefore(order[m], layer.children[m] || null);
      if (this.lostRow && document.activeElement === layer) {
        var row = this.lostRow;
        // The nearest control of that row: DEAL comes where HIT, STAND and DOUBLE were.
        var next = null, nearest = Infinity;
        order.forEach(function (b) {
          var r = b.getBoundingClientRect(), middle = (r.top + r.bottom) / 2;
          var apart = Math.abs((r.left + r.right) / 2 - row.middle);
          if (middle < row.top || middle > row.bottom || apart >= nearest ||
              b.getAttribute('aria-disabled') === 'true') return;
          next = b;
          nearest = apart;
        });
        if (next) {
          next.focus({preventScroll: true});
          this.lostRow = null;
        }
      } else {
        this.lostRow = null;
      }
    },
    // Sentences said in one frame are read together; the region is emptied first, so that the
    // same sentence said again is read again.
    queue: [],
    say: function (text) {
      this.make();
      window.orvantaAnnounced = window.orvantaAnnounced || [];
      window.orvantaAnnounced.push(text);
      var self = this;
      this.queue.push(text);
      if (this.queue.length > 1) return;
      this.region.textContent = '';
      setTimeout(function () {
        self.region.textContent = self.queue.join(' ');
        self.queue = [];
      }, 30);
    },
  },

  orvanta_a11y_controls__deps: ['$orvantaAccess'],
  orvanta_a11y_controls: function (json) {
    orvantaAccess.show(JSON.parse(UTF8ToString(json)));
  },

  orvanta_a11y_say__deps: ['$orvantaAccess'],
  orvanta_a11y_say: function (text) {
    orvantaAccess.say(UTF8ToString(text));
  },

  orvanta_a11y_reduced_motion: function () {
    return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches
        ? 1 : 0;
  },
};

mergeInto(LibraryManager.library, OrvantaAccess);
