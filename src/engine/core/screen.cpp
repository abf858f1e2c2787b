/*
 * Maps a fixed layout area onto a window of any shape. Fit stores the window, insets and design
 * space; Scale and Offset are worked out from these on each call, and SafeArea and Stage build on
 * them, so a changed window needs a new Fit first. The static size queries read the current
 * engine's mapping, or give the layout size when there is no engine.
 */
#include "engine/core/screen.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

void ScreenMapping::Fit(Vec2 windowPixels, Insets safeInsets, float pointsScale) {
  window = windowPixels;
  safe = safeInsets;
  pixelsPerPoint = pointsScale > 0 ? pointsScale : 1.0f;
  const float safeWidth = window.x - safe.left - safe.right;
  const float safeHeight = window.y - safe.top - safe.bottom;
  if (safeWidth <= 0 || safeHeight <= 0) {
    // A window too small to show anything keeps the plain letterboxed layout area.
    safe = {};
    design = kLayout;
    return;
  }
  const float scale = std::min(safeWidth / kLayout.x, safeHeight / kLayout.y);
  // A 1080x2400 window with a top inset of 120 leaves 1080x2280, so the scale is min(2, 2.375) = 2
  // and the design space 540x1200.
  design = window * (1.0f / scale);
}

float ScreenMapping::Scale() const {
  if (design.x <= 0 || design.y <= 0) return 1.0f;
  return std::min(window.x / design.x, window.y / design.y);
}

Vec2 ScreenMapping::Offset() const {
  const float s = Scale();
  return {(window.x - design.x * s) * 0.5f, (window.y - design.y * s) * 0.5f};
}

ClipRect ScreenMapping::SafeArea() const {
  const float s = Scale();
  const Vec2 offset = Offset();
  const Vec2 a = Vec2{safe.left, safe.top} - offset;
  const Vec2 b = Vec2{window.x - safe.right, window.y - safe.bottom} - offset;
  ClipRect area{std::max(0.0f, a.x / s), std::max(0.0f, a.y / s), std::min(design.x, b.x / s),
                std::min(design.y, b.y / s)};
  // The half unit of slack absorbs float rounding, since a fitted safe area matches the layout
  // exactly in at least one direction.
  if (area.x1 - area.x0 < kLayout.x - 0.5f || area.y1 - area.y0 < kLayout.y - 0.5f)
    area = {0, 0, design.x, design.y};  // not fitted to these insets: the design space itself
  return area;
}

ClipRect ScreenMapping::Stage() const {
  const ClipRect area = SafeArea();
  const float middle = (area.x0 + area.x1) * 0.5f;
  // A safe area from x 100 to 700 has its middle at 400, so the stage runs from 130 to 670.
  return {middle - kLayout.x * 0.5f, area.y0, middle + kLayout.x * 0.5f, area.y1};
}

Vec2 Screen::DesignSize() {
  Engine* e = Engine::TryCurrent();
  return e ? e->GetScreen().design : Vec2{540.0f, 960.0f};
}

int Screen::Width() {
  Engine* e = Engine::TryCurrent();
  return e ? static_cast<int>(e->GetScreen().window.x) : 540;
}

int Screen::Height() {
  Engine* e = Engine::TryCurrent();
  return e ? static_cast<int>(e->GetScreen().window.y) : 960;
}

ScreenOrientation Screen::Orientation() {
  // A square window counts as portrait.
  return Height() >= Width() ? ScreenOrientation::Portrait : ScreenOrientation::Landscape;
}

std::optional<Image> Screen::Capture() {
  Engine* e = Engine::TryCurrent();
  if (!e) return std::nullopt;
  return e->CaptureScreen();
}

}  // namespace engine
