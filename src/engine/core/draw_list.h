// What a frame draws: a flat list of rectangles, pictures and texts in design coordinates, built
// from the scene tree and handed to the backend's renderer. The engine keeps its lists from frame
// to frame, so a frame's list reuses the storage of one before it: items are plain values
// (pictures by id, texts as ranges of the list's own character store) and clearing keeps both
// stores' room.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/picture_names.h"

namespace engine {

enum class TextAlign : std::uint8_t { Left, Center, Right };
enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial };
// What a text line wider than its box does: runs over, is drawn smaller until it fits, or is
// cut short with an ellipsis.
enum class TextFit : std::uint8_t { Overflow, Shrink, Ellipsis };

struct ClipRect {
  float x0, y0, x1, y1;  // design coordinates
  bool Contains(Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
  ClipRect Intersect(const ClipRect& o) const;
  bool operator==(const ClipRect&) const = default;
};

// A range of a draw list's characters.
struct TextRange {
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
  bool operator==(const TextRange&) const = default;
};

struct DrawItem {
  enum class Kind : std::uint8_t { Solid, Picture, Text };
  Kind kind = Kind::Solid;
  FillMethod fillMethod = FillMethod::Horizontal;
  TextAlign align = TextAlign::Center;
  TextFit fit = TextFit::Overflow;
  bool bold = false;
  Affine transform;  // local (0,0 = top-left of the element) to design coordinates
  Vec2 size;
  Color color;  // alpha already multiplied by the group alphas
  PictureId picture = kNoPicture;
  float fill = 1.0f;
  TextRange text;  // read it with DrawList::Text
  float fontSize = 24.0f;
  float cornerRadius = 0.0f;  // solid rectangles only
  std::optional<ClipRect> clip;

  bool operator==(const DrawItem&) const = default;
};

class DrawList {
 public:
  using const_iterator = std::vector<DrawItem>::const_iterator;

  // Empties the list and keeps its room for the next frame.
  void Clear() {
    items_.clear();
    chars_.clear();
  }
  // Appends an item drawing `text` (its own `text` range is set here).
  void Add(const DrawItem& item, std::string_view text = {});
  // Replaces the text of item `index`; in place when it is the last text added.
  void SetText(std::size_t index, std::string_view text);
  // An item's text; valid until the list changes.
  std::string_view Text(const DrawItem& item) const {
    return {chars_.data() + item.text.offset, item.text.size};
  }

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const DrawItem& operator[](std::size_t i) const { return items_[i]; }
  const DrawItem& front() const { return items_.front(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

  // Texts are laid out in the order they were added, so equal items mean equal ranges too.
  bool operator==(const DrawList&) const = default;

 private:
  TextRange Store(std::string_view text);

  std::vector<DrawItem> items_;
  std::string chars_;
};

}  // namespace engine
