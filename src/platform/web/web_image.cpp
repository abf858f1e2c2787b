// Picture codecs of the browser build: the page's canvas encodes PNG and JPEG. Decoding in the
// browser is asynchronous, so downloaded pictures are decoded by the HTTP client's GetImage;
// DecodeImage itself has no decoder here and finds nothing.
#include <cstdio>
#include <cstdlib>

#include "engine/io/image.h"

extern "C" {
std::uint8_t* orvanta_canvas_encode(const std::uint8_t* rgba, int width, int height, int quality,
                                    int* size);
}

namespace engine {

namespace {

constexpr long long kMaxSide = 16384;
constexpr long long kMaxPixels = 1LL << 25;

// RGBA pixels of a well-formed RGB or RGBA picture; empty for anything else.
std::vector<std::uint8_t> Rgba(const Image& image) {
  if (image.Empty() || (image.channels != 3 && image.channels != 4) || image.width > kMaxSide ||
      image.height > kMaxSide || static_cast<long long>(image.width) * image.height > kMaxPixels)
    return {};
  const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
  if (image.pixels.size() != count * static_cast<std::size_t>(image.channels)) return {};
  if (image.channels == 4) return image.pixels;
  std::vector<std::uint8_t> rgba(count * 4, 255);
  for (std::size_t i = 0; i < count; ++i)
    for (int c = 0; c < 3; ++c) rgba[i * 4 + c] = image.pixels[i * 3 + c];
  return rgba;
}

std::vector<std::uint8_t> Encode(const Image& image, int quality) {
  const std::vector<std::uint8_t> rgba = Rgba(image);
  if (rgba.empty()) return {};
  int size = 0;
  std::uint8_t* bytes =
      orvanta_canvas_encode(rgba.data(), image.width, image.height, quality, &size);
  if (!bytes) return {};
  std::vector<std::uint8_t> out(bytes, bytes + size);
  std::free(bytes);
  return out;
}

}  // namespace

std::optional<Image> DecodeImage(std::span<const std::uint8_t>) {
  return std::nullopt;
}

std::vector<std::uint8_t> EncodeJpeg(const Image& image, int quality) {
  return Encode(image, quality < 1 ? 1 : quality > 100 ? 100 : quality);
}

std::vector<std::uint8_t> EncodePng(const Image& image) {
  return Encode(image, -1);
}

// Files of the browser build live in the page's memory file system for the visit.
bool WriteFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  const std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  ok = std::fclose(file) == 0 && ok;
  ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temporary.c_str());
  return ok;
}

}  // namespace engine
