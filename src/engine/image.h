// A picture in memory: 8-bit RGBA (or RGB for screen captures) rows, top row first.
#pragma once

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

// Decodes PNG or JPEG bytes into RGBA; nothing for anything else or damaged data.
std::optional<Image> DecodeImage(std::span<const std::uint8_t> bytes);
// Encodes an RGB or RGBA picture as JPEG (alpha dropped); quality 1..100.
std::vector<std::uint8_t> EncodeJpeg(const Image& image, int quality = 90);
// Encodes as PNG (for screenshots that people look at).
std::vector<std::uint8_t> EncodePng(const Image& image);
bool WriteFile(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace engine
