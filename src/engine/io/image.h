// A picture in memory: 8-bit RGBA (or RGB for screen captures) rows, top row first.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct Image {
  int width = 0;
  int height = 0;
  int channels = 4;  // 4 = RGBA, 3 = RGB
  std::vector<std::uint8_t> pixels;

  bool Empty() const { return width <= 0 || height <= 0; }
};

// The picture's pixels as RGBA rows, as textures take them: an RGB picture is expanded into
// `expanded`. Null for a picture without pixels, of another channel count or with fewer bytes
// than its size needs.
inline const std::uint8_t* RgbaPixels(const Image& image, std::vector<std::uint8_t>& expanded) {
  if (image.Empty() || (image.channels != 3 && image.channels != 4)) return nullptr;
  const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
  if (image.pixels.size() < count * static_cast<std::size_t>(image.channels)) return nullptr;
  if (image.channels == 4) return image.pixels.data();
  expanded.resize(count * 4);
  for (std::size_t i = 0; i < count; ++i) {
    std::copy_n(&image.pixels[i * 3], 3, &expanded[i * 4]);
    expanded[i * 4 + 3] = 255;
  }
  return expanded.data();
}

// Decodes PNG or JPEG bytes into RGBA; nothing for anything else or damaged data.
std::optional<Image> DecodeImage(std::span<const std::uint8_t> bytes);
// Encodes an RGB or RGBA picture as JPEG (alpha dropped); quality 1..100.
std::vector<std::uint8_t> EncodeJpeg(const Image& image, int quality = 90);
// Encodes as PNG (for screenshots that people look at).
std::vector<std::uint8_t> EncodePng(const Image& image);
bool WriteFile(const std::string& path, std::span<const std::uint8_t> bytes);
// The part of the picture inside the ellipse its rectangle holds, as RGBA: the corners turn
// transparent and the rim is smoothed over about one pixel (a photo shown in a round frame).
Image CutToCircle(const Image& image);

}  // namespace engine
