// Text for the SDL renderer: the fonts, opened at the pixel sizes asked for, and one white
// texture per rendered line, cached by (line, pixel size, bold) within a memory bound.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/sdl/lru_cache.h"
#include "platform/sdl/sdl_handles.h"

namespace engine::sdl {

class TextTextures {
 public:
  // Largest pixel size fonts are rendered at; bigger text is scaled up from it.
  static constexpr int kMaxPixels = 320;
  static constexpr std::size_t kMaxLines = 256;
  static constexpr std::size_t kMaxBytes = 8u << 20;  // many screens of text at phone sizes

  // Needs TTF_Init to have succeeded; finds the fonts (one warning when there are none).
  explicit TextTextures(SDL_Renderer* renderer);

  struct Metrics {
    int height;    // of one rendered line
    int lineSkip;  // from one line's top to the next
  };
  std::optional<Metrics> FontMetrics(int pixels, bool bold);
  // Width in pixels of one line as it would be drawn; nullopt without a font.
  std::optional<int> LineWidth(const std::string& line, int pixels, bool bold);

  struct Line {
    TexturePtr texture;
    int width = 0;
    int height = 0;
  };
  // The line drawn in white (tinted when drawn); nullptr when it cannot be drawn. Valid until
  // the next call.
  const Line* Get(const std::string& line, int pixels, bool bold);

  std::size_t CachedLines() const { return lines_.Size(); }
  std::size_t CachedBytes() const { return lines_.Cost(); }

 private:
  TTF_Font* Font(int pixels, bool bold);

  SDL_Renderer* renderer_;
  std::vector<std::uint8_t> regular_;  // font files, read once; open fonts point into them
  std::vector<std::uint8_t> bold_;
  LruCache<std::pair<int, bool>, FontPtr> fonts_{12, SIZE_MAX};
  LruCache<std::tuple<std::string, int, bool>, Line> lines_{kMaxLines, kMaxBytes};
  bool warnedTooBig_ = false;
};

}  // namespace engine::sdl
