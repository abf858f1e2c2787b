// Every text drawn on the screen as it is now, with the size its letters come out at in points
// (CSS pixels in a browser), held to a floor that a phone's player can read. A text fitted to its
// box by shrinking is measured at the size it shrinks to, its width reckoned from its letters.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/engine.h"

namespace support {

inline constexpr float kSmallestTextPoints = 11.0f;

// A line's width in its own units, at font size 1: wide letters (capitals, bold) count more. A
// shade wider than the game's fonts draw, so that a text passing here fits there too.
inline float EstimatedLineWidth(std::string_view line, bool bold) {
  float width = 0;
  for (const char c : line) {
    const auto u = static_cast<unsigned char>(c);
    if ((u & 0xC0) == 0x80) continue;  // inside a UTF-8 sequence: counted once at its start
    const float letter = std::isupper(u)   ? 0.72f
                         : std::isdigit(u) ? 0.64f
                         : c == ' '        ? 0.34f
                                           : 0.6f;
    width += letter * (bold ? 1.08f : 1.0f);
  }
  return width;
}

// The size in points each visible text is drawn at; answers how many there were.
inline std::size_t ExpectReadableTexts(const engine::Engine& engine, const std::string& state) {
  const engine::ScreenMapping& screen = engine.GetScreen();
  const float pointsPerDesign = screen.Scale() / screen.pixelsPerPoint;
  std::size_t count = 0;
  const engine::DrawList list = engine.BuildDrawList();
  const engine::ClipRect screenArea{0, 0, screen.design.x, screen.design.y};
  for (const engine::DrawItem& item : list) {
    const std::string_view text = list.Text(item);
    if (item.kind != engine::DrawItem::Kind::Text || item.color.a < 0.05f) continue;
    if (text.find_first_not_of(" \n") == std::string_view::npos) continue;
    const engine::Vec2 origin = item.transform.Apply({0, 0});
    const engine::Vec2 middle = item.transform.Apply(item.size * 0.5f);
    const float down = (item.transform.Apply({0, 1}) - origin).Length();
    const float across = (item.transform.Apply({1, 0}) - origin).Length();
    if (down * item.size.y < 1 || across * item.size.x < 1) continue;  // scaled away
    // Off the screen (a panel waiting below it) or cut away by its clip: not seen.
    if (!screenArea.Contains(middle) || (item.clip && !item.clip->Contains(middle))) continue;
    float font = item.fontSize;
    if (item.fit == engine::TextFit::Shrink) {
      float widest = 0;
      std::size_t begin = 0;
      while (begin <= text.size()) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        widest = std::max(widest, EstimatedLineWidth(text.substr(begin, end - begin), item.bold));
        begin = end + 1;
      }
      if (widest * font > item.size.x) font = item.size.x / widest;
    }
    const float points = font * down * pointsPerDesign;
    ++count;
    if (points < kSmallestTextPoints - 0.05f)
      ADD_FAILURE() << state << ": \"" << text << "\" is drawn at " << points << " points (font "
                    << item.fontSize << ", box " << item.size.x << ")";
  }
  return count;
}

}  // namespace support
