// Picture operations that need no codec, so the browser build (whose codecs are the browser's,
// in place of image.cpp) has them too.
#include <algorithm>
#include <cmath>

#include "engine/io/image.h"

namespace engine {

Image CutToCircle(const Image& image) {
  Image round{image.width, image.height, 4, {}};
  std::vector<std::uint8_t> expanded;
  const std::uint8_t* rgba = RgbaPixels(image, expanded);
  if (!rgba) return round;
  round.pixels.assign(rgba, rgba + static_cast<std::size_t>(image.width) * image.height * 4);
  const float rx = image.width * 0.5f, ry = image.height * 0.5f;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      // Distance from the rim in pixels, roughly: positive inside.
      const float dx = (x + 0.5f - rx) / rx, dy = (y + 0.5f - ry) / ry;
      const float inside = (1.0f - std::sqrt(dx * dx + dy * dy)) * std::min(rx, ry);
      const float cover = std::clamp(inside + 0.5f, 0.0f, 1.0f);
      std::uint8_t& alpha = round.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3];
      alpha = static_cast<std::uint8_t>(std::lround(alpha * cover));
    }
  return round;
}

}  // namespace engine
