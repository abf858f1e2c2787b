// Software drawing of a frame, for screen captures without a window (headless runs and tests).
#include <algorithm>
#include <cmath>

#include "engine/core/render.h"
#include "engine/io/pictures.h"

namespace engine {

namespace {

// Mixes the colour over an RGB pixel by its alpha; the image keeps no alpha of its own. Clamping
// holds the sum within 0 to 255, so the narrowing cast cannot overflow: a red byte of 100 under
// full red at alpha 0.5 gives 50 + 127.5, stored as 177.
void Blend(std::uint8_t* px, Color c) {
  const float a = std::clamp(c.a, 0.0f, 1.0f);
  px[0] = static_cast<std::uint8_t>(px[0] * (1 - a) + std::clamp(c.r, 0.0f, 1.0f) * 255 * a);
  px[1] = static_cast<std::uint8_t>(px[1] * (1 - a) + std::clamp(c.g, 0.0f, 1.0f) * 255 * a);
  px[2] = static_cast<std::uint8_t>(px[2] * (1 - a) + std::clamp(c.b, 0.0f, 1.0f) * 255 * a);
}

// Tests a point given in the item's own units from its top-left corner. Vertical fills from the
// bottom up: with fill 0.25 and height 100, points with y of 75 or more are inside.
bool InsideFill(const DrawItem& item, Vec2 local) {
  if (item.fill >= 1.0f) return true;
  switch (item.fillMethod) {
    case FillMethod::Horizontal: return local.x <= item.fill * item.size.x;
    case FillMethod::Vertical: return local.y >= (1 - item.fill) * item.size.y;
    case FillMethod::Radial: {
      const Vec2 d = local - item.size * 0.5f;
      // Swapping the arguments moves the zero angle to the top: a point straight to the right
      // gives 0.25, one to the left gives -0.25, which the next step lifts to 0.75.
      float angle = std::atan2(d.x, -d.y) / (2 * 3.14159265f);  // 0 at the top, clockwise
      if (angle < 0) angle += 1;
      return angle <= item.fill;
    }
  }
  return true;
}

}  // namespace

Image RenderInSoftware(const DrawList& items, Vec2 designSize, int width, int height) {
  Image out;
  out.width = std::max(1, width);
  out.height = std::max(1, height);
  out.channels = 3;
  out.pixels.assign(static_cast<std::size_t>(out.width) * out.height * 3, 0);
  // The smaller ratio fits the whole design, which is then centred: 1000 x 500 into 500 x 500
  // gives scale 0.5 and offset (0, 125), leaving black bars unless an item reaches into them.
  const float scale = std::min(out.width / designSize.x, out.height / designSize.y);
  const Vec2 offset{(out.width - designSize.x * scale) / 2,
                    (out.height - designSize.y * scale) / 2};
  const Affine toPixels = Affine::Translate(offset) * Affine::Scale({scale, scale});

  for (const DrawItem& item : items) {
    const Affine t = toPixels * item.transform;
    const Affine inv = t.Inverse();
    // All four corners are needed because a rotated item's extremes can lie at any of them.
    const Vec2 c[4] = {t.Apply({0, 0}), t.Apply({item.size.x, 0}), t.Apply({0, item.size.y}),
                       t.Apply(item.size)};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y),
      y1 = std::max(y1, p.y);
    }
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int ix1 = std::min(out.width - 1, static_cast<int>(std::ceil(x1)));
    const int iy1 = std::min(out.height - 1, static_cast<int>(std::ceil(y1)));
    std::shared_ptr<const Image> picture;
    if (item.kind == DrawItem::Kind::Picture) picture = Pictures::Get(PictureName(item.picture));
    for (int y = iy0; y <= iy1; ++y) {
      for (int x = ix0; x <= ix1; ++x) {
        const Vec2 screen{x + 0.5f, y + 0.5f};
        const Vec2 local = inv.Apply(screen);
        if (local.x < 0 || local.y < 0 || local.x > item.size.x || local.y > item.size.y) continue;
        if (item.clip) {
          // Clip areas are in design units, so the letterbox offset and scale are undone first.
          const Vec2 design = (screen - offset) * (1 / scale);
          if (!item.clip->Contains(design)) continue;
        }
        if (!InsideFill(item, local)) continue;
        Color color = item.color;
        if (item.kind == DrawItem::Kind::Picture) {
          if (!picture || picture->Empty()) continue;
          // Nearest-pixel sampling. The clamp matters at the far edge, where local.x equal to
          // size.x would give the index width, one past the last column.
          const int px = std::clamp(static_cast<int>(local.x / item.size.x * picture->width), 0,
                                    picture->width - 1);
          const int py = std::clamp(static_cast<int>(local.y / item.size.y * picture->height), 0,
                                    picture->height - 1);
          const std::uint8_t* s =
              &picture->pixels[(static_cast<std::size_t>(py) * picture->width + px) *
                               picture->channels];
          color = {color.r * s[0] / 255.f, color.g * s[1] / 255.f, color.b * s[2] / 255.f,
                   color.a * (picture->channels == 4 ? s[3] / 255.f : 1.f)};
        } else if (item.kind == DrawItem::Kind::Text) {
          // Without fonts, text shows as a faint bar where its line sits.
          const float lineTop = (item.size.y - item.fontSize) / 2;
          // With height 40 and font size 20, the bar runs from 10 to 26.
          if (local.y < lineTop || local.y > lineTop + item.fontSize * 0.8f) continue;
          color.a *= 0.5f;
        }
        Blend(&out.pixels[(static_cast<std::size_t>(y) * out.width + x) * 3], color);
      }
    }
  }
  return out;
}

}  // namespace engine
