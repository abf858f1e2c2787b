// The page's text field over the game's text input being edited (web_text_field.cpp): a real
// <input>, so that a phone opens its keyboard, with composition, paste and its Done key. Every
// change goes to the game's input at once; leaving the field (Done, Enter, a tap elsewhere)
// ends the edit there.
var OrvantaField = {
  $orvantaField: {
    input: null,
    // Set when a tap opened the field before the game had seen the tap; the game confirms it
    // in one of the next frames by showing the field, and hiding waits for that meanwhile.
    openedAt: 0,
    shown: false,
    canvas: function () { return document.getElementById('canvas'); },
    make: function () {
      if (this.input) return this.input;
      var input = document.createElement('input');
      input.id = 'orvanta-field';
      input.type = 'text';
      input.setAttribute('autocomplete', 'off');
      input.setAttribute('autocorrect', 'off');
      input.setAttribute('autocapitalize', 'off');
      input.setAttribute('spellcheck', 'false');
      input.setAttribute('enterkeyhint', 'done');
      var style = input.style;
      style.position = 'fixed';
      style.display = 'none';
      style.margin = '0';
      style.padding = '0';
      style.border = 'none';
      style.outline = 'none';
      style.background = 'transparent';
      style.boxSizing = 'border-box';
      style.fontFamily = 'Verdana, "DejaVu Sans", "Segoe UI", Roboto, sans-serif';
      style.zIndex = '2';
      var self = this;
      var send = function () {
        var text = allocateUTF8(input.value);
        var taken = UTF8ToString(Module['_orvanta_web_field_input'](text));
        _free(text);
        // The game cut it (its length, a control character): the field shows what it took.
        if (taken !== input.value) input.value = taken;
      };
      input.addEventListener('input', function (event) {
        if (!event.isComposing) send();
      });
      input.addEventListener('compositionend', send);
      input.addEventListener('keydown', function (event) {
        if (event.isComposing) return;
        if (event.key === 'Enter' || event.key === 'Escape') {
          event.preventDefault();
          input.blur();
        }
      });
      input.addEventListener('blur', function () {
        if (!self.shown) return;
        self.shown = false;
        self.openedAt = 0;
        send();
        input.style.display = 'none';
        Module['_orvanta_web_field_done']();
      });
      document.body.appendChild(input);
      this.input = input;
      return input;
    },
    // Places the field over canvas pixels x, y, w, h with letters of `font` canvas pixels.
    place: function (x, y, w, h, font, r, g, b, maxLength, digits) {
      var input = this.make(), canvas = this.canvas();
      var rect = canvas.getBoundingClientRect();
      var sx = rect.width / canvas.width, sy = rect.height / canvas.height;
      var style = input.style;
      style.left = (rect.left + x * sx) + 'px';
      style.top = (rect.top + y * sy) + 'px';
      style.width = (w * sx) + 'px';
      style.height = (h * sy) + 'px';
      style.fontSize = (font * sy) + 'px';
      style.color = 'rgb(' + r + ',' + g + ',' + b + ')';
      input.maxLength = maxLength;
      input.inputMode = digits ? 'numeric' : 'text';
      style.display = 'block';
    },
    open: function (text) {
      var input = this.input;
      if (!this.shown) input.value = text;
      this.shown = true;
      if (document.activeElement !== input) {
        input.focus({preventScroll: true});
        var end = input.value.length;
        try { input.setSelectionRange(end, end); } catch (e) {}
      }
    },
    // From the canvas's pointer handlers: a tap ending on a text input opens the field inside
    // the tap's own event, the only place a phone's browser opens its keyboard from; a tap
    // beginning elsewhere leaves the field (the canvas keeps the focus from moving by itself).
    tapEnded: function (x, y) {
      var answer = UTF8ToString(Module['_orvanta_web_field_at'](x, y));
      if (!answer) return;
      var newline = answer.indexOf('\n');
      var v = answer.substring(0, newline).trim().split(' ').map(Number);
      this.place(v[0], v[1], v[2], v[3], v[4], v[6], v[7], v[8], v[5], v[9]);
      this.openedAt = performance.now();
      this.open(answer.substring(newline + 1));
    },
    tapBegan: function () {
      if (this.shown && this.input) this.input.blur();
    },
  },

  orvanta_field_show__deps: ['$orvantaField'],
  orvanta_field_show: function (x, y, w, h, font, text, maxLength, r, g, b, digits) {
    var field = orvantaField;
    field.place(x, y, w, h, font, r, g, b, maxLength, digits);
    field.openedAt = 0;
    field.open(UTF8ToString(text));
  },

  orvanta_field_hide__deps: ['$orvantaField'],
  orvanta_field_hide: function () {
    var field = orvantaField;
    if (!field.shown) return;
    // A tap opened it and the game has not seen that tap yet.
    if (field.openedAt && performance.now() - field.openedAt < 1000) return;
    field.input.blur();
  },
};

mergeInto(LibraryManager.library, OrvantaField);
