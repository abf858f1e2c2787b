#include "art/app_icon.h"

#include <algorithm>
#include <cstddef>

#include "art/canvas.h"
#include "art/chips.h"

namespace art {

engine::Image PaintAppIcon(int size, bool maskable) {
  Canvas c(size, size);
  const float s = static_cast<float>(size);
  // One flat felt colour: the icons are downloaded with the game, and a flat ground keeps
  // their files small.
  const Paint felt = Solid(Rgba::Hex(0x17643A));
  if (maskable)
    FillRoundRect(c, {0, 0}, {s, s}, 0, felt);
  else
    FillRoundRect(c, {0, 0}, {s, s}, s * 0.2f, felt);
  // A thin gold line inside the edge, as on the table cards.
  if (!maskable)
    StrokeRoundRect(c, {s * 0.04f, s * 0.04f}, {s * 0.96f, s * 0.96f}, s * 0.17f, s * 0.012f,
                    Solid(Rgba::Hex(0xE2B85A, 0.8f)));

  // The chip: within the maskable safe circle (radius 40% of the icon) with room to spare.
  const int chip = static_cast<int>(s * (maskable ? 0.58f : 0.7f));
  const engine::Image picture = PaintChipAt(1000, "1K", chip);
  const int x0 = (size - chip) / 2, y0 = (size - chip) / 2;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const std::uint8_t* p =
          &picture.pixels[(static_cast<std::size_t>(y) * picture.width + x) * 4];
      if (p[3] == 0) continue;
      c.Blend(x0 + x, y0 + y, Rgba{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f},
              1.0f);
    }
  return c.ToImage();
}

}  // namespace art
