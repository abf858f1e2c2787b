/*
 * Draws tagged panel text as plain wrapped lines, and tints the surroundings of the felt from its
 * picture.
 */
#include "table/scene/scene_looks.h"

#include <algorithm>

#include "art/table_art.h"

namespace VelScene {

void FeltEdge::OnFrame(float /*dt*/) {
  if (!Felt || !Edge) return;
  // Asked every frame, so a change of picture is followed; when no colour comes back, the edge
  // keeps its own.
  if (const auto colour = art::FeltEdgeColour(Felt->Picture())) Edge->SetColor(*colour);
}

std::string TaggedTextView::WithoutTags(const std::string& text) {
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      const std::size_t close = text.find('>', i);
      const std::string_view tag =
          std::string_view(text).substr(i, close == std::string::npos ? 0 : close - i + 1);
      // Only size tags are dropped. A '<' with no '>' after it yields an empty tag here and is
      // kept as text, like any other tag.
      if (tag.starts_with("<size=") || tag == "</size>") {
        i = close;
        continue;
      }
    }
    plain += text[i];
  }
  return plain;
}

std::string TaggedTextView::Wrapped(const std::string& text, std::size_t maxChars) {
  std::string out;
  std::size_t lineLength = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\n') {
      out += '\n';
      lineLength = 0;
      ++i;
      continue;
    }
    const std::size_t end = std::min(text.find_first_of(" \n", i), text.size());
    const std::string word = text.substr(i, end - i);
    // The 1 is the joining space. With maxChars 6, "hit or stand" keeps "hit or" (3 + 1 + 2 = 6)
    // and moves "stand" to the next line.
    if (lineLength > 0 && lineLength + 1 + word.size() > maxChars) {
      out += '\n';
      lineLength = 0;
    } else if (lineLength > 0) {
      out += ' ';
      ++lineLength;
    }
    out += word;
    lineLength += word.size();
    // Steps over one space only; a line break is left for the next pass, which resets the line
    // length.
    i = end < text.size() && text[end] == ' ' ? end + 1 : end;
  }
  return out;
}

void TaggedTextView::Draw(engine::DrawList& out, const engine::DrawContext& ctx) const {
  const std::size_t before = out.size();
  engine::TextView::Draw(out, ctx);
  // An average glyph of the interface font is a little over half as wide as it is tall.
  const auto maxChars = static_cast<std::size_t>(std::max(1.0f, ctx.size.x / (FontSize() * 0.52f)));
  // Rewrites just the items the base class has added, leaving earlier ones alone. At width 300 and
  // font size 20, maxChars is 28.
  for (std::size_t i = before; i < out.size(); ++i)
    out.SetText(i, Wrapped(WithoutTags(Text()), maxChars));
}

}  // namespace VelScene
