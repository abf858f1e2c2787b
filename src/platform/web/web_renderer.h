// The engine's renderer on the page's canvas: each frame's draw list becomes one block of
// commands that the page draws with the canvas's 2D context (the browser's fonts for texts).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/render.h"
#include "engine/core/screen.h"
#include "platform/web/draw_damage.h"

namespace engine::web {

class WebRenderer final : public Renderer {
 public:
  // Pictures kept on the page at most; the least recently drawn go first beyond that.
  static constexpr std::size_t kMaxPictureBytes = 128u << 20;

  // The mapping is read at every frame; its window size must be the canvas's pixels.
  explicit WebRenderer(const ScreenMapping& screen) : screen_(screen) {}

  void Render(const DrawList& items) override;
  // The canvas as it was last drawn, as RGB; nothing before the first frame.
  std::optional<Image> Capture() override;

  std::size_t PicturesOnPage() const { return pictures_.size(); }
  // The next frame is drawn whole (the canvas was resized and lost what it showed).
  void Invalidate() { damage_.Invalidate(); }

 private:
  struct PagePicture {
    int id = 0;  // 0: the picture could not be shown
    unsigned version = 0;
    std::size_t bytes = 0;
    std::uint64_t lastUsed = 0;
  };
  int PageId(PictureId picture);
  void TrimPictures();

  const ScreenMapping& screen_;
  std::unordered_map<PictureId, PagePicture> pictures_;
  std::size_t pictureBytes_ = 0;
  int nextPictureId_ = 1;
  std::uint64_t frame_ = 0;
  bool rendered_ = false;
  std::vector<std::uint32_t> commands_;
  // The commands of a frame that changed in part: those that reach into the damaged part.
  std::vector<std::uint32_t> partial_;
  DrawDamage damage_;
  DrawnFrame spareFrame_;  // filled each frame; Compare trades it for the last one
};

}  // namespace engine::web
