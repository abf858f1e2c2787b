// The browser side of input, sound, storage and the page's services. Everything here runs on
// the page's one thread: listeners and promise callbacks call into the game between frames.
var OrvantaPage = {
  $orvantaPage: {
    audio: null,
    sounds: {},
    // The music channel: its buffer and volume, the source playing it (none while paused) and
    // where in the loop it is, in seconds, as of startedAt / when it was paused.
    music: null,
    unlocked: false,
    // Browsers start sound only from a user's gesture: the first touch or key resumes it.
    unlockAudio: function () {
      var audio = orvantaPage.audio;
      if (audio && audio.state !== 'running') audio.resume();
    },
    // Level ramps on start and pause, so neither clicks.
    musicRamp: 0.015,
    // What the music channel does, for the page's tests: 'playing', 'paused' or 'stopped'.
    noteMusic: function (state) {
      window.orvantaAudio = {music: state};
    },
    startMusic: function () {
      var audio = orvantaPage.audio, music = orvantaPage.music;
      var now = audio.currentTime;
      var source = audio.createBufferSource();
      source.buffer = music.buffer;
      source.loop = true;
      var gain = audio.createGain();
      gain.gain.setValueAtTime(0, now);
      gain.gain.linearRampToValueAtTime(music.volume, now + orvantaPage.musicRamp);
      source.connect(gain);
      gain.connect(audio.destination);
      // A context still waiting for the player's first gesture starts it then.
      source.start(now, music.offset);
      music.source = source;
      music.gain = gain;
      music.startedAt = now - music.offset;
      orvantaPage.noteMusic('playing');
    },
    haltMusic: function () {
      var audio = orvantaPage.audio, music = orvantaPage.music;
      if (!music || !music.source) return;
      var now = audio.currentTime;
      music.offset = (now - music.startedAt) % music.buffer.duration;
      music.gain.gain.cancelScheduledValues(now);
      music.gain.gain.setValueAtTime(music.gain.gain.value, now);
      music.gain.gain.linearRampToValueAtTime(0, now + orvantaPage.musicRamp);
      music.source.stop(now + orvantaPage.musicRamp);
      music.source = null;
      music.gain = null;
    },
    position: function (canvas, event) {
      var rect = canvas.getBoundingClientRect();
      return [(event.clientX - rect.left) * (canvas.width / rect.width),
              (event.clientY - rect.top) * (canvas.height / rect.height)];
    },
  },

  // Pointer events cover mouse, pen and fingers; the page itself never scrolls or zooms
  // (touch-action: none on the canvas, and default actions are prevented here).
  orvanta_page_listen__deps: ['$orvantaPage', '$orvantaField'],
  orvanta_page_listen: function () {
    var canvas = document.getElementById('canvas');
    var self = orvantaPage;
    var active = {};
    var send = function (event, phase) {
      var p = self.position(canvas, event);
      Module['_orvanta_web_pointer'](event.pointerId, phase, p[0], p[1]);
      return p;
    };
    canvas.addEventListener('pointerdown', function (event) {
      event.preventDefault();
      self.unlockAudio();
      if (event.pointerType === 'mouse' && event.button !== 0) return;
      // A tap anywhere on the game leaves the text field being edited (it commits first).
      orvantaField.tapBegan();
      active[event.pointerId] = true;
      try { canvas.setPointerCapture(event.pointerId); } catch (e) {}
      send(event, 0);
    }, {passive: false});
    canvas.addEventListener('pointermove', function (event) {
      if (!active[event.pointerId]) return;
      event.preventDefault();
      send(event, 1);
    }, {passive: false});
    var finish = function (phase) {
      return function (event) {
        if (!active[event.pointerId]) return;
        delete active[event.pointerId];
        event.preventDefault();
        var p = send(event, phase);
        if (phase === 2) orvantaField.tapEnded(p[0], p[1]);
      };
    };
    canvas.addEventListener('pointerup', finish(2), {passive: false});
    canvas.addEventListener('pointercancel', finish(3), {passive: false});
    // No page scrolling, pinch zoom, double-tap zoom or long-press menu during play.
    var prevent = function (event) { if (event.cancelable) event.preventDefault(); };
    ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'contextmenu', 'dblclick']
      .forEach(function (name) { canvas.addEventListener(name, prevent, {passive: false}); });
    document.addEventListener('touchmove', prevent, {passive: false});

    var keys = {Escape: 0, Enter: 1, Backspace: 2, ' ': 3, ArrowLeft: 4, ArrowRight: 5,
                ArrowUp: 6, ArrowDown: 7};
    window.addEventListener('keydown', function (event) {
      self.unlockAudio();
      // Keys typed into the text field are the field's (it hands the game its text).
      if (event.target === orvantaField.input) return;
      // Enter and Space on a mirrored control press that control (web_a11y.js).
      var onControl = event.target && event.target.closest &&
                      event.target.closest('#orvanta-controls');
      if (onControl && (event.key === 'Enter' || event.key === ' ')) return;
      if (event.ctrlKey || event.metaKey || event.altKey) return;
      var key = event.key;
      if (key in keys) {
        Module['_orvanta_web_key'](keys[key], 0);
        if (key !== ' ') {
          event.preventDefault();
          return;
        }
      }
      if (key.length === 1) {
        var lower = key.toLowerCase();
        if (/^[a-z0-9]$/.test(lower)) Module['_orvanta_web_key'](8, lower.charCodeAt(0));
        var text = allocateUTF8(key);
        Module['_orvanta_web_text'](text);
        _free(text);
        event.preventDefault();
      }
    });
    document.addEventListener('visibilitychange', function () {
      Module['_orvanta_web_visibility'](document.hidden ? 1 : 0);
      var audio = self.audio;
      if (audio) document.hidden ? audio.suspend() : self.unlockAudio();
    });
  },

  orvanta_audio_open__deps: ['$orvantaPage'],
  orvanta_audio_open: function () {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    try {
      orvantaPage.audio = new Context();
    } catch (e) {
      return 0;
    }
    return orvantaPage.audio.sampleRate | 0;
  },

  orvanta_audio_known__deps: ['$orvantaPage'],
  orvanta_audio_known: function (id) {
    return orvantaPage.sounds[id] ? 1 : 0;
  },

  orvanta_audio_upload__deps: ['$orvantaPage'],
  orvanta_audio_upload: function (id, samples, count, rate) {
    var audio = orvantaPage.audio;
    var buffer = audio.createBuffer(1, Math.max(1, count), rate);
    buffer.getChannelData(0).set(HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
    orvantaPage.sounds[id] = buffer;
  },

  orvanta_audio_play__deps: ['$orvantaPage'],
  orvanta_audio_play: function (id, volume) {
    var audio = orvantaPage.audio, buffer = orvantaPage.sounds[id];
    if (!audio || !buffer || audio.state !== 'running') return;
    var source = audio.createBufferSource();
    source.buffer = buffer;
    var gain = audio.createGain();
    gain.gain.value = volume;
    source.connect(gain);
    gain.connect(audio.destination);
    source.start();
  },

  orvanta_music_play__deps: ['$orvantaPage'],
  orvanta_music_play: function (id, volume) {
    var audio = orvantaPage.audio, buffer = orvantaPage.sounds[id];
    orvantaPage.haltMusic();
    orvantaPage.music = null;
    if (!audio || !buffer) return orvantaPage.noteMusic('stopped');
    orvantaPage.music = {buffer: buffer, volume: volume, offset: 0, source: null, gain: null};
    orvantaPage.startMusic();
  },

  orvanta_music_pause__deps: ['$orvantaPage'],
  orvanta_music_pause: function () {
    if (!orvantaPage.music) return;
    orvantaPage.haltMusic();
    orvantaPage.noteMusic('paused');
  },

  orvanta_music_resume__deps: ['$orvantaPage'],
  orvanta_music_resume: function () {
    var music = orvantaPage.music;
    if (music && !music.source) orvantaPage.startMusic();
  },

  orvanta_music_stop__deps: ['$orvantaPage'],
  orvanta_music_stop: function () {
    orvantaPage.haltMusic();
    orvantaPage.music = null;
    orvantaPage.noteMusic('stopped');
  },

  orvanta_music_volume__deps: ['$orvantaPage'],
  orvanta_music_volume: function (volume) {
    var music = orvantaPage.music;
    if (!music) return;
    music.volume = volume;
    if (music.gain) music.gain.gain.setTargetAtTime(volume, orvantaPage.audio.currentTime, 0.01);
  },

  // Frame figures for the page and its tests: when the first frame was drawn and how long the
  // recent frames took the game (update and drawing), in milliseconds.
  orvanta_page_frame_done: function (frame, milliseconds) {
    var stats = window.orvantaStats || (window.orvantaStats = {frames: 0, recent: []});
    if (frame === 1) stats.firstFrameAt = performance.now();
    stats.frames = frame;
    stats.recent.push(milliseconds);
    if (stats.recent.length > 600) stats.recent.shift();
  },

  // --- the player's record, in the browser's local storage (kept across reloads) ---
  // All keys of ours as a JSON object text (malloc'ed), or 0 when storage is not available.
  // The record's mark ("orvanta/.record") is put beside it: a tab that finds it gone later knows
  // the site's data was cleared under it (see orvantaRecordWritable in page.js).
  orvanta_storage_load: function (prefixPointer) {
    var prefix = UTF8ToString(prefixPointer);
    try {
      var all = {};
      for (var i = 0; i < localStorage.length; ++i) {
        var key = localStorage.key(i);
        if (key.startsWith(prefix) && key !== prefix + '.record')
          all[key.substring(prefix.length)] = localStorage.getItem(key);
      }
      // A full storage still gives the player's own record; the mark follows with the first
      // write that fits.
      try {
        localStorage.setItem(prefix + '.record', 'i:1');
        window.orvantaRecordMarked = true;
      } catch (full) {}
      // Ask the browser to keep the record even when space runs low.
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist();
      return allocateUTF8(JSON.stringify(all));
    } catch (e) {
      return 0;
    }
  },

  // One batch of the record: every item set or removed, or (when the browser refuses one, its
  // quota full) none of them: the items already changed are put back, newest first, so that
  // every step back is a state storage held before. Refused too when this tab no longer holds
  // the record.
  orvanta_storage_apply: function (changesPointer) {
    if (window.orvantaRecordWritable && !window.orvantaRecordWritable()) return 0;
    var changes = JSON.parse(UTF8ToString(changesPointer));
    var undo = [];
    var put = function (key, value) {
      undo.push([key, localStorage.getItem(key)]);
      if (value === null) localStorage.removeItem(key); else localStorage.setItem(key, value);
    };
    try {
      if (changes.clear) {
        var mine = [];
        for (var i = 0; i < localStorage.length; ++i) {
          var key = localStorage.key(i);
          if (key.startsWith('orvanta/') && key !== 'orvanta/.record') mine.push(key);
        }
        mine.forEach(function (key) { put(key, null); });
      }
      Object.keys(changes.items).forEach(function (key) { put(key, changes.items[key]); });
      return 1;
    } catch (e) {
      for (var n = undo.length - 1; n >= 0; --n) {
        try {
          if (undo[n][1] === null) localStorage.removeItem(undo[n][0]);
          else localStorage.setItem(undo[n][0], undo[n][1]);
        } catch (ignored) {}
      }
      return 0;  // full, or storage switched off
    }
  },

  // A new tab (or the phone's app for the link); never this page, which holds the game.
  orvanta_page_open_url: function (url) {
    var opened = window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
    return opened === null ? 0 : 1;
  },

  // The Web Share API, with the picture as a file where the browser can share files; without
  // it the text goes to the clipboard. 1: the share sheet was opened, 2: the text is being
  // copied, 0: this browser can do neither. Both need the tap that asked for them (the game
  // shares from a button), which the browser still counts as the player's gesture here.
  orvanta_page_share: function (title, text, jpeg, jpegSize, fileName) {
    var data = {title: UTF8ToString(title), text: UTF8ToString(text)};
    if (navigator.share) {
      if (jpegSize > 0 && typeof File === 'function') {
        var file = new File([HEAPU8.slice(jpeg, jpeg + jpegSize)], UTF8ToString(fileName),
                            {type: 'image/jpeg'});
        if (navigator.canShare && navigator.canShare({files: [file]})) data.files = [file];
      }
      navigator.share(data).catch(function (error) {
        if (!error || error.name !== 'AbortError') console.warn('Sharing failed: ' + error);
      });
      return 1;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(data.text).catch(function (error) {
        console.warn('Copying failed: ' + error);
      });
      return 2;
    }
    return 0;
  },
};

mergeInto(LibraryManager.library, OrvantaPage);
