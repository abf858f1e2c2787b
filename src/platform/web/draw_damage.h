// What changed on the canvas from one frame to the next: the frame's commands are compared with
// the last frame's, and the boxes of those that differ (where they were and where they are) make
// the part of the canvas drawn again. Drawing the whole phone-sized canvas for a card sliding
// over it cost most of a core; a frame that changes little now redraws little.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::web {

// A rectangle of canvas pixels; empty when x1 <= x0 or y1 <= y0.
struct PixelBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  float Area() const { return Empty() ? 0 : (x1 - x0) * (y1 - y0); }
  bool Intersects(const PixelBox& o) const {
    return !Empty() && !o.Empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
  void Add(const PixelBox& o);
  PixelBox Intersect(const PixelBox& o) const;
};

// One frame's commands as the comparison sees them: each command's words (with no pointers in
// them), a hash of its text, and the pixels it may touch.
struct DrawnFrame {
  int wordsPerCommand = 1;
  std::vector<std::uint32_t> words;
  std::vector<std::size_t> textHashes;
  std::vector<PixelBox> boxes;

  std::size_t Count() const { return boxes.size(); }
  void Clear() {
    words.clear();
    textHashes.clear();
    boxes.clear();
  }
  bool Same(std::size_t i, const DrawnFrame& other) const;
};

class DrawDamage {
 public:
  // The next frame must be drawn whole (the canvas was resized or lost what it showed).
  void Invalidate() { whole_ = true; }
  // The part of `canvas` to draw again for `frame`, which becomes the last frame (and `frame`
  // holds the one before it): the whole canvas when it must be drawn whole, when the number of
  // commands changed, when nothing changed (a redraw was asked for) or when most of it changed.
  PixelBox Compare(DrawnFrame& frame, const PixelBox& canvas);
  // The frame last compared.
  const DrawnFrame& Last() const { return last_; }

 private:
  DrawnFrame last_;
  bool whole_ = true;
};

}  // namespace engine::web
