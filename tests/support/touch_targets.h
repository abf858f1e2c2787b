// Every control a finger can tap on the screen as it is now, with its hit box in points, held to
// a fingertip's size: at least 44 x 44 points, inside the screen, and the control's own in every
// corner (a neighbour's larger hit area, a mask or the stage's edge taking a corner fails it).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/text_input.h"
#include "engine/ui/text_view.h"

namespace support {

inline constexpr float kFingertipPoints = 44.0f;

struct TouchTarget {
  std::string name;  // the node's name and its text, if it shows one
  engine::Component* control = nullptr;
  engine::Affine toScreen;  // the control's local coordinates to design pixels
  engine::ClipRect area;    // its hit area in local coordinates
  engine::Vec2 scale;       // design pixels per local unit, across and down
};

// The controls that a tap reaches now: interactable, drawn at a size, and on top at their
// centre (a control under a panel's dim is not).
inline std::vector<TouchTarget> TappableNow(const engine::Engine& engine) {
  std::vector<engine::Component*> controls;
  for (engine::Button* b : engine.FindAll<engine::Button>())
    if (b->Interactable() && b->HandlesClicks()) controls.push_back(b);
  for (engine::TextInput* t : engine.FindAll<engine::TextInput>()) controls.push_back(t);
  std::vector<TouchTarget> targets;
  for (engine::Component* c : controls) {
    const engine::Node& node = c->GetNode();
    const engine::Vec2 size = node.Layout().size;
    const engine::Affine toScreen = node.LocalToScreen();
    const engine::Vec2 origin = toScreen.Apply({0, 0});
    const engine::Vec2 scale{
        (toScreen.Apply({size.x, 0}) - origin).Length() / std::max(size.x, 1e-3f),
        (toScreen.Apply({0, size.y}) - origin).Length() / std::max(size.y, 1e-3f)};
    if (scale.x * size.x < 1 || scale.y * size.y < 1) continue;  // scaled away
    if (engine.TouchTargetAt(toScreen.Apply(size * 0.5f)) != c) continue;
    std::string name = node.Name();
    if (auto* text = node.FindInSubtree<engine::TextView>(); text && !text->Text().empty())
      name += " \"" + text->Text() + "\"";
    targets.push_back({name, c, toScreen, c->TouchArea(size), scale});
  }
  return targets;
}

// Lists the screen's controls with their hit boxes in points (the box around a turned one) and
// checks each; answers how many there were, so that a state whose controls went missing shows.
inline std::size_t ExpectFingertipTargets(const engine::Engine& engine, const std::string& state) {
  const engine::ScreenMapping& screen = engine.GetScreen();
  const float pointsPerDesign = screen.Scale() / screen.pixelsPerPoint;
  const engine::Vec2 points = screen.WindowPoints();
  const auto targets = TappableNow(engine);
  for (const TouchTarget& t : targets) {
    const engine::ClipRect& a = t.area;
    const engine::Vec2 corners[4] = {{a.x0, a.y0}, {a.x1, a.y0}, {a.x0, a.y1}, {a.x1, a.y1}};
    engine::ClipRect box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const engine::Vec2 corner : corners) {
      const engine::Vec2 p = t.toScreen.Apply(corner) * pointsPerDesign;
      box = {std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x),
             std::max(box.y1, p.y)};
    }
    const float w = (a.x1 - a.x0) * t.scale.x * pointsPerDesign;
    const float h = (a.y1 - a.y0) * t.scale.y * pointsPerDesign;
    std::printf("%-20s %-42s %6.1f %6.1f %6.1f x %5.1f\n", state.c_str(), t.name.c_str(), box.x0,
                box.y0, w, h);
    SCOPED_TRACE(state + ": " + t.name);
    EXPECT_GE(w, kFingertipPoints - 0.5f);
    EXPECT_GE(h, kFingertipPoints - 0.5f);
    EXPECT_TRUE(box.x0 >= -0.5f && box.y0 >= -0.5f && box.x1 <= points.x + 0.5f &&
                box.y1 <= points.y + 0.5f)
        << "reaches past the screen";
    // A point just inside each corner of the hit area: the tap lands on this control.
    const engine::Vec2 inset{1.0f / (pointsPerDesign * t.scale.x),
                             1.0f / (pointsPerDesign * t.scale.y)};
    const engine::Vec2 centre{(a.x0 + a.x1) * 0.5f, (a.y0 + a.y1) * 0.5f};
    for (const engine::Vec2 corner : corners) {
      const engine::Vec2 towardsCentre{corner.x < centre.x ? inset.x : -inset.x,
                                       corner.y < centre.y ? inset.y : -inset.y};
      const engine::Vec2 probe = t.toScreen.Apply(corner + towardsCentre);
      const engine::Component* hit = engine.TouchTargetAt(probe);
      // A stack of like controls (the chips of a bet) answers a tap as one.
      const bool sameStack = hit && hit != t.control &&
                             hit->GetNode().Parent() == t.control->GetNode().Parent() &&
                             hit->GetNode().Name() == t.control->GetNode().Name();
      if (sameStack) continue;
      EXPECT_EQ(hit, t.control) << "a tap at " << probe.x * pointsPerDesign << ","
                                << probe.y * pointsPerDesign << " points reaches "
                                << (hit ? hit->GetNode().Name() : std::string("nothing"));
    }
  }
  return targets.size();
}

}  // namespace support
