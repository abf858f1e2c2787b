/*
 * Compares two frames command by command and grows one box around the differences. The swap in
 * Compare makes the new frame the reference for the next call and gives the caller the old one's
 * storage.
 */
#include "platform/web/draw_damage.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::web {

namespace {

// Beyond this share of the canvas one redraw of all of it costs about the same.
constexpr float kWholeShare = 0.6f;
// Antialiased edges reach a little past a box.
constexpr float kMargin = 2.0f;

}  // namespace

void PixelBox::Add(const PixelBox& o) {
  // The default box sits at 0,0, so letting an empty one into the min and max could stretch the
  // result to the origin.
  if (o.Empty()) return;
  if (Empty()) {
    *this = o;
    return;
  }
  x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0);
  x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
}

// Boxes that don't overlap give crossed edges, which Empty() reports and Area() counts as 0.
PixelBox PixelBox::Intersect(const PixelBox& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

bool DrawnFrame::Same(std::size_t i, const DrawnFrame& other) const {
  const auto n = static_cast<std::size_t>(wordsPerCommand);
  return textHashes[i] == other.textHashes[i] &&
         std::equal(words.begin() + i * n, words.begin() + (i + 1) * n,
                    other.words.begin() + i * n);
}

PixelBox DrawDamage::Compare(DrawnFrame& frame, const PixelBox& canvas) {
  PixelBox damage;
  // The exchange comes first so that this call always uses up a pending Invalidate. Equal counts
  // and word sizes also let Same index both frames alike.
  const bool whole = std::exchange(whole_, false) || frame.Count() != last_.Count() ||
                     frame.wordsPerCommand != last_.wordsPerCommand;
  if (!whole)
    for (std::size_t i = 0; i < frame.Count(); ++i)
      if (!frame.Same(i, last_)) {
        damage.Add(last_.boxes[i]);
        damage.Add(frame.boxes[i]);
      }
  std::swap(last_, frame);
  if (whole || damage.Empty()) return canvas;
  // Grows outwards to whole pixels: an edge pair of 10.4 and 20.2 becomes 8 and 23.
  damage = PixelBox{std::floor(damage.x0 - kMargin), std::floor(damage.y0 - kMargin),
                    std::ceil(damage.x1 + kMargin), std::ceil(damage.y1 + kMargin)}
               .Intersect(canvas);
  return damage.Area() > kWholeShare * canvas.Area() ? canvas : damage;
}

}  // namespace engine::web
