// The table panels' labels that carry size tags, and the screen beyond the felt. (The looks of buttons and bubbles that the menu
// shares are in widgets/kit_looks.h.)
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text_view.h"

namespace VelScene {

// A label for panels: its text may carry "<size=N>...</size>" tags, which are kept in the text
// and left out when it is drawn, and it is broken into lines that fit its width.
class TaggedTextView : public engine::TextView {
 public:
  using engine::TextView::TextView;
  void Draw(engine::DrawList& out, const engine::DrawContext& ctx) const override;
  static std::string WithoutTags(const std::string& text);
  // Breaks at spaces so that no line is longer than maxChars (a longer word keeps its line).
  static std::string Wrapped(const std::string& text, std::size_t maxChars);
};

// Colours the screen beyond the table's felt with the tone of the felt's edge, whichever
// theme's felt it shows.
class FeltEdge : public engine::Component {
 public:
  engine::Ref<engine::ImageView> Felt;
  engine::Ref<engine::ImageView> Edge;

 protected:
  void OnFrame(float dt) override;
};

}  // namespace VelScene
