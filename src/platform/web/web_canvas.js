// The browser side of the web renderer: draws the frame's command list on the page's canvas
// with its 2D context, keeps uploaded pictures as canvases, reads frames back and encodes
// pictures with the browser's own codecs.
//
// Command layout (32-bit words; must match web_renderer.cpp):
//  0 kind (0 solid, 1 picture, 2 text)   1-6 transform a b c d tx ty (window pixels)
//  7-8 size   9-12 colour r g b a (0..1)   13 fill   14 fill method (0 h, 1 v, 2 radial)
//  15 corner radius   16 has clip   17-20 clip x0 y0 x1 y1 (window pixels)
//  21 picture id   22 text pointer   23 text length   24 font size   25 bold   26 align
//  27 line height (local units)   28 text fit (0 overflow, 1 shrink, 2 ellipsis)
var OrvantaCanvas = {
  $orvantaCanvas: {
    canvas: null,
    ctx: null,
    pictures: {},
    fonts: 'Verdana, "DejaVu Sans", "Segoe UI", Roboto, sans-serif',
    colour: function (r, g, b, a) {
      return 'rgba(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) +
        ',' + a + ')';
    },
    // The line cut, by whole characters, so that it and an ellipsis fit the width.
    ellipsised: function (ctx, line, width) {
      if (ctx.measureText(line).width <= width) return line;
      var characters = Array.from(line);
      while (characters.length && ctx.measureText(characters.join('') + '\u2026').width > width)
        characters.pop();
      return characters.join('').replace(/ +$/, '') + '\u2026';
    },
    // Tinted copies of pictures by picture and colour, the most recently drawn last: a picture
    // dimmed or coloured for a while (a chip the bet cannot take, a pressed button) is
    // recoloured once, not three canvas passes every frame.
    tints: null,  // a Map, made on first use (the library's objects are written out as text)
    tintLimit: 96,
    // The picture multiplied by a colour, as on the desktop.
    tinted: function (id, picture, r, g, b) {
      var key = id + ':' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255);
      var tints = this.tints || (this.tints = new Map());
      var kept = tints.get(key);
      if (kept && kept.source === picture) {
        tints.delete(key);
        tints.set(key, kept);
        return kept.canvas;
      }
      var scratch = document.createElement('canvas');
      scratch.width = picture.width;
      scratch.height = picture.height;
      var ctx = scratch.getContext('2d');
      ctx.globalCompositeOperation = 'copy';
      ctx.drawImage(picture, 0, 0);
      ctx.globalCompositeOperation = 'multiply';
      ctx.fillStyle = this.colour(r, g, b, 1);
      ctx.fillRect(0, 0, scratch.width, scratch.height);
      ctx.globalCompositeOperation = 'destination-in';
      ctx.drawImage(picture, 0, 0);
      tints.set(key, {source: picture, canvas: scratch});
      if (tints.size > this.tintLimit) tints.delete(tints.keys().next().value);
      return scratch;
    },
    // The part of the element's rectangle a partial fill keeps, as a path in local units.
    fillPath: function (ctx, w, h, fill, method) {
      ctx.beginPath();
      if (method === 0) {
        ctx.rect(0, 0, w * fill, h);
      } else if (method === 1) {
        ctx.rect(0, h * (1 - fill), w, h * fill);
      } else {
        var cx = w / 2, cy = h / 2, r = Math.sqrt(cx * cx + cy * cy) + 1;
        ctx.moveTo(cx, cy);
        ctx.arc(cx, cy, r, -Math.PI / 2, -Math.PI / 2 + fill * 2 * Math.PI);
        ctx.closePath();
      }
    },
  },

  orvanta_canvas_attach__deps: ['$orvantaCanvas'],
  orvanta_canvas_attach: function () {
    var canvas = document.getElementById('canvas');
    if (!canvas) return 0;
    var ctx = canvas.getContext('2d', {alpha: false});
    if (!ctx) return 0;
    orvantaCanvas.canvas = canvas;
    orvantaCanvas.ctx = ctx;
    return 1;
  },

  // The page's safe area (env(safe-area-inset-*): a notch, rounded corners, the home bar) in
  // canvas pixels, top, right, bottom, left, and the pixels of a CSS pixel. Read from an
  // invisible element padded by the insets, again only when the page's size changes.
  orvanta_canvas_insets__deps: ['$orvantaCanvas'],
  orvanta_canvas_insets: function (out) {
    var self = orvantaCanvas;
    if (!self.insetProbe) {
      var probe = document.createElement('div');
      probe.id = 'safe-area';
      probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;' +
        'pointer-events:none;padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) ' +
        'env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)';
      document.body.appendChild(probe);
      self.insetProbe = probe;
      self.insets = null;
      window.addEventListener('resize', function () { self.insets = null; });
    }
    if (!self.insets) {
      var style = getComputedStyle(self.insetProbe);
      self.insets = [style.paddingTop, style.paddingRight, style.paddingBottom, style.paddingLeft]
        .map(function (v) { return parseFloat(v) || 0; });
    }
    var ratio = window.devicePixelRatio || 1;
    for (var i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = self.insets[i] * ratio;
    HEAPF32[(out >> 2) + 4] = ratio;
  },

  // Sizes the canvas's pixels to its size on the page times the device's pixel ratio.
  orvanta_canvas_fit__deps: ['$orvantaCanvas'],
  orvanta_canvas_fit: function (widthOut, heightOut) {
    var canvas = orvantaCanvas.canvas;
    var ratio = window.devicePixelRatio || 1;
    var w = Math.max(1, Math.round(canvas.clientWidth * ratio));
    var h = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (canvas.width !== w) canvas.width = w;
    if (canvas.height !== h) canvas.height = h;
    HEAP32[widthOut >> 2] = w;
    HEAP32[heightOut >> 2] = h;
  },

  orvanta_canvas_picture__deps: ['$orvantaCanvas'],
  orvanta_canvas_picture: function (id, pixels, width, height) {
    var picture = document.createElement('canvas');
    picture.width = width;
    picture.height = height;
    var data = new ImageData(width, height);
    data.data.set(HEAPU8.subarray(pixels, pixels + width * height * 4));
    picture.getContext('2d').putImageData(data, 0, 0);
    orvantaCanvas.pictures[id] = picture;
  },

  orvanta_canvas_forget_picture__deps: ['$orvantaCanvas'],
  orvanta_canvas_forget_picture: function (id) {
    delete orvantaCanvas.pictures[id];
    var tints = orvantaCanvas.tints;
    if (tints) tints.forEach(function (value, key) {
      if (key.indexOf(id + ':') === 0) tints.delete(key);
    });
  },

  orvanta_canvas_draw__deps: ['$orvantaCanvas'],
  // Only the damaged part dx0 dy0 dx1 dy1 is drawn again (the whole canvas when much changed);
  // the commands given are those that reach into it.
  orvanta_canvas_draw: function (commands, count, words, barR, barG, barB, x0, y0, x1, y1,
                                 dx0, dy0, dx1, dy1) {
    var self = orvantaCanvas, ctx = self.ctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.save();
    ctx.beginPath();
    ctx.rect(dx0, dy0, dx1 - dx0, dy1 - dy0);
    ctx.clip();
    ctx.fillStyle = 'rgb(' + barR + ',' + barG + ',' + barB + ')';
    ctx.fillRect(dx0, dy0, dx1 - dx0, dy1 - dy0);
    ctx.fillStyle = '#000';
    ctx.fillRect(x0, y0, x1 - x0, y1 - y0);
    x0 = Math.max(x0, dx0), y0 = Math.max(y0, dy0), x1 = Math.min(x1, dx1), y1 = Math.min(y1, dy1);
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'medium';
    for (var i = 0; i < count; ++i) {
      var f = (commands >> 2) + i * words;
      var kind = HEAP32[f];
      var w = HEAPF32[f + 7], h = HEAPF32[f + 8];
      ctx.save();
      // Nothing is drawn on the bars beside the design space, nor outside a mask.
      var cx0 = x0, cy0 = y0, cx1 = x1, cy1 = y1;
      if (HEAP32[f + 16]) {
        cx0 = Math.max(cx0, Math.round(HEAPF32[f + 17]));
        cy0 = Math.max(cy0, Math.round(HEAPF32[f + 18]));
        cx1 = Math.min(cx1, Math.round(HEAPF32[f + 19]));
        cy1 = Math.min(cy1, Math.round(HEAPF32[f + 20]));
      }
      if (cx1 <= cx0 || cy1 <= cy0) {
        ctx.restore();
        continue;
      }
      ctx.beginPath();
      ctx.rect(cx0, cy0, cx1 - cx0, cy1 - cy0);
      ctx.clip();
      ctx.setTransform(HEAPF32[f + 1], HEAPF32[f + 3], HEAPF32[f + 2], HEAPF32[f + 4],
                       HEAPF32[f + 5], HEAPF32[f + 6]);
      var r = HEAPF32[f + 9], g = HEAPF32[f + 10], b = HEAPF32[f + 11], a = HEAPF32[f + 12];
      var fill = HEAPF32[f + 13], method = HEAP32[f + 14];
      if (fill < 1) {
        self.fillPath(ctx, w, h, Math.max(0, fill), method);
        ctx.clip();
      }
      if (kind === 0) {
        ctx.fillStyle = self.colour(r, g, b, a);
        var radius = Math.min(HEAPF32[f + 15], w / 2, h / 2);
        ctx.beginPath();
        if (radius > 0 && ctx.roundRect) ctx.roundRect(0, 0, w, h, radius);
        else ctx.rect(0, 0, w, h);
        ctx.fill();
      } else if (kind === 1) {
        var picture = self.pictures[HEAP32[f + 21]];
        if (picture) {
          ctx.globalAlpha = a;
          // A tinted picture: the colour multiplies the picture's, as on the desktop.
          if (r < 1 || g < 1 || b < 1) picture = self.tinted(HEAP32[f + 21], picture, r, g, b);
          ctx.drawImage(picture, 0, 0, w, h);
        }
      } else {
        var text = UTF8ToString(HEAP32[f + 22], HEAP32[f + 23]);
        var size = HEAPF32[f + 24], lineHeight = HEAPF32[f + 27];
        var align = HEAP32[f + 26];
        var bold = HEAP32[f + 25] ? 'bold ' : '';
        ctx.font = bold + size + 'px ' + self.fonts;
        var lines = text.split('\n');
        var fit = HEAP32[f + 28];
        if (fit) {
          var widest = 0;
          for (var m = 0; m < lines.length; ++m)
            widest = Math.max(widest, ctx.measureText(lines[m]).width);
          if (widest > w && fit === 1) {
            var scale = w / widest * 0.98;
            size *= scale;
            lineHeight *= scale;
            ctx.font = bold + size + 'px ' + self.fonts;
          } else if (widest > w) {
            lines = lines.map(function (line) { return self.ellipsised(ctx, line, w); });
          }
        }
        ctx.fillStyle = self.colour(r, g, b, a);
        ctx.textBaseline = 'middle';
        ctx.textAlign = align === 0 ? 'left' : align === 2 ? 'right' : 'center';
        var x = align === 0 ? 0 : align === 2 ? w : w / 2;
        var top = (h - lines.length * lineHeight) / 2;
        for (var l = 0; l < lines.length; ++l) {
          if (lines[l].length) ctx.fillText(lines[l], x, top + (l + 0.5) * lineHeight);
        }
      }
      ctx.restore();
    }
    ctx.restore();
  },

  // Copies the canvas's RGBA pixels into `out` (width x height x 4 bytes, sized by the caller).
  orvanta_canvas_read__deps: ['$orvantaCanvas'],
  orvanta_canvas_read: function (out, width, height) {
    var canvas = orvantaCanvas.canvas;
    if (!canvas || canvas.width !== width || canvas.height !== height) return 0;
    var data = orvantaCanvas.ctx.getImageData(0, 0, width, height).data;
    HEAPU8.set(data, out);
    return 1;
  },

  // Encodes RGBA pixels as PNG (quality < 0) or JPEG; the bytes are malloc'ed, their count goes
  // to sizeOut. Canvas encoding is synchronous, so the caller gets the bytes at once.
  orvanta_canvas_encode: function (pixels, width, height, quality, sizeOut) {
    var canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    var data = new ImageData(width, height);
    data.data.set(HEAPU8.subarray(pixels, pixels + width * height * 4));
    var ctx = canvas.getContext('2d');
    ctx.putImageData(data, 0, 0);
    var url = quality < 0 ? canvas.toDataURL('image/png')
                          : canvas.toDataURL('image/jpeg', quality / 100);
    var comma = url.indexOf(',');
    if (comma < 0) return 0;
    var bytes = atob(url.substring(comma + 1));
    var out = _malloc(bytes.length);
    for (var i = 0; i < bytes.length; ++i) HEAPU8[out + i] = bytes.charCodeAt(i);
    HEAP32[sizeOut >> 2] = bytes.length;
    return out;
  },

  // Decodes PNG or JPEG bytes in the background; the RGBA pixels (or nothing) are handed to
  // orvanta_web_image_decoded(request, pixels, width, height) on the main thread.
  orvanta_canvas_decode: function (request, bytes, size) {
    var blob = new Blob([HEAPU8.slice(bytes, bytes + size)]);
    var done = function (pixels, width, height) {
      Module['_orvanta_web_image_decoded'](request, pixels, width, height);
    };
    createImageBitmap(blob).then(function (bitmap) {
      var canvas = document.createElement('canvas');
      canvas.width = bitmap.width;
      canvas.height = bitmap.height;
      var ctx = canvas.getContext('2d');
      ctx.drawImage(bitmap, 0, 0);
      var data = ctx.getImageData(0, 0, bitmap.width, bitmap.height).data;
      var out = _malloc(data.length);
      HEAPU8.set(data, out);
      done(out, bitmap.width, bitmap.height);
      _free(out);
    }, function () {
      done(0, 0, 0);
    });
  },
};

mergeInto(LibraryManager.library, OrvantaCanvas);
