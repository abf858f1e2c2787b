/*
 * Turns lines of text into white textures for an SDL renderer and measures them. The constructor
 * reads the font files into memory once; fonts are then opened from those bytes on demand, by
 * pixel size and weight, and rendered lines are cached on top of them. Measuring and drawing share
 * one font lookup, so a measured width belongs to the same font that later draws the line. Without
 * a regular font, queries come back empty instead of failing.
 */
#include "platform/sdl/text_textures.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"

namespace engine::sdl {

namespace {

std::vector<std::uint8_t> ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Fonts shipped beside the executable win over an override folder, which wins over the system's.
std::vector<std::filesystem::path> FontFolders() {
  std::vector<std::filesystem::path> folders;
  // Searched first, since FindFont stops at the first folder that holds a non-empty copy; an empty
  // variable counts as unset.
  if (const char* dir = std::getenv("ORVANTA_FONT_DIR"); dir && *dir) folders.emplace_back(dir);
  if (char* base = SDL_GetBasePath()) {
    folders.emplace_back(std::filesystem::path(base) / "fonts");
    SDL_free(base);
  }
  folders.emplace_back("/usr/share/fonts/truetype/dejavu");
  return folders;
}

std::vector<std::uint8_t> FindFont(const char* file) {
  for (const auto& folder : FontFolders()) {
    auto bytes = ReadWhole(folder / file);
    if (!bytes.empty()) return bytes;
  }
  return {};
}

}  // namespace

TextTextures::TextTextures(SDL_Renderer* renderer) : renderer_(renderer) {
  regular_ = FindFont("DejaVuSans.ttf");
  bold_ = FindFont("DejaVuSans-Bold.ttf");
  if (regular_.empty()) Log::Warning("No font found (DejaVuSans.ttf); texts are not drawn");
}

TTF_Font* TextTextures::Font(int pixels, bool bold) {
  const auto key = std::make_pair(pixels, bold);
  if (FontPtr* font = fonts_.Find(key)) return font->get();
  if (regular_.empty()) return nullptr;
  // Without a bold file the regular one is opened and emboldened by style below, so bold text
  // still draws.
  const bool ownBold = bold && !bold_.empty();
  const auto& bytes = ownBold ? bold_ : regular_;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 hands the stream to SDL_ttf, which closes it even when opening fails.
  FontPtr font(rw ? TTF_OpenFontRW(rw, 1, pixels) : nullptr);
  if (!font) return nullptr;
  if (bold && !ownBold) TTF_SetFontStyle(font.get(), TTF_STYLE_BOLD);
  return fonts_.Put(key, std::move(font), 0).get();
}

std::optional<TextTextures::Metrics> TextTextures::FontMetrics(int pixels, bool bold) {
  TTF_Font* font = Font(pixels, bold);
  if (!font) return std::nullopt;
  return Metrics{TTF_FontHeight(font), TTF_FontLineSkip(font)};
}

std::optional<int> TextTextures::LineWidth(const std::string& line, int pixels, bool bold) {
  // An undrawable line is cached with width 0, so only an entry with a texture may answer;
  // otherwise the font measures it.
  if (const Line* cached = lines_.Find(std::make_tuple(line, pixels, bold));
      cached && cached->texture)
    return cached->width;
  TTF_Font* font = Font(pixels, bold);
  int width = 0, height = 0;
  if (!font || TTF_SizeUTF8(font, line.c_str(), &width, &height) != 0) return std::nullopt;
  return width;
}

const TextTextures::Line* TextTextures::Get(const std::string& line, int pixels, bool bold) {
  auto key = std::make_tuple(line, pixels, bold);
  // An entry without a texture records an earlier failure, which spares rendering the line again
  // while the entry stays cached.
  if (const Line* cached = lines_.Find(key)) return cached->texture ? cached : nullptr;
  TTF_Font* font = Font(pixels, bold);
  if (!font) return nullptr;
  Line made;
  SurfacePtr surface(TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255}));
  if (surface) made.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (made.texture) {
    made.width = surface->w;
    made.height = surface->h;
    SDL_SetTextureBlendMode(made.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(made.texture.get(), SDL_ScaleModeLinear);
  } else if (!warnedTooBig_) {
    // Typically a line too long for one texture; it is remembered as undrawable below.
    warnedTooBig_ = true;
    Log::Warning(std::string("A text line could not be drawn: ") + SDL_GetError());
  }
  // Four bytes a pixel plus a fixed 64, so that a failure has a cost too: a line of 200 by 20
  // pixels costs 16064, a failed one 64.
  const std::size_t cost = static_cast<std::size_t>(made.width) * made.height * 4 + 64;
  const Line& stored = lines_.Put(key, std::move(made), cost);
  return stored.texture ? &stored : nullptr;
}

}  // namespace engine::sdl
