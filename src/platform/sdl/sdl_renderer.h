// The engine's renderer on an SDL_Renderer: draws a frame's draw list as textured triangles in
// window pixels, letterboxed by the screen mapping, and keeps the frame for screen captures.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/render.h"
#include "engine/core/screen.h"
#include "platform/sdl/lru_cache.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/text_textures.h"

namespace engine::sdl {

class SdlRenderer final : public Renderer {
 public:
  // Colour of the bars beside (or above and below) the design space.
  static constexpr SDL_Color kBarColor{16, 16, 20, 255};
  static constexpr std::size_t kMaxPictureBytes = 192u << 20;
  static constexpr int kMaxPaintThreads = 8;

  // The mapping is read at every frame; the window size in it must be the renderer's output.
  SdlRenderer(SDL_Renderer* renderer, const ScreenMapping& screen);

  // Draws the frame and presents it.
  void Render(const DrawList& items) override;
  // The last frame presented; nothing before the first.
  std::optional<Image> Capture() override;

  std::size_t CachedTexts() const { return texts_.CachedLines(); }
  std::size_t CachedPictures() const { return pictures_.Size(); }

 private:
  struct PictureTexture {
    TexturePtr texture;
    unsigned version = 0;
  };
  void PrepareFrame(int width, int height);
  // A text item with its text made to fit its box.
  struct FittedText {
    DrawItem item;
    std::string text;
  };
  bool HasTexture(PictureId picture, const std::string& path);
  // Paints pictures side by side on a few threads when there are several: a scene's first frame
  // needs a dozen or more that have no texture yet.
  static void PaintTogether(const std::vector<const std::string*>& paths);
  SDL_Texture* PictureFor(PictureId picture);
  void DrawShape(const DrawItem& item, const Affine& toWindow, SDL_Texture* texture);
  void DrawText(const DrawItem& item, std::string_view text, const Affine& toWindow);
  // The item made to fit its box (smaller or cut short), as its fit asks; nullopt when it fits.
  std::optional<FittedText> Fitted(const DrawItem& item, std::string_view text, int pixels,
                                   float texelsPerUnit);
  std::optional<Image> ReadBack();

  SDL_Renderer* renderer_;
  const ScreenMapping& screen_;
  TextTextures texts_;
  LruCache<PictureId, PictureTexture> pictures_{1024, kMaxPictureBytes};
  // The frame is drawn here and then copied to the window, so that it can still be read after
  // presenting (the window's back buffer is undefined by then).
  TexturePtr frame_;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  bool useFrameTexture_ = true;
  bool rendered_ = false;
  std::optional<Image> lastFrame_;  // only when frames cannot go to a texture
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine::sdl
