#include "engine/core/screen.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

float ScreenMapping::Scale() const {
  if (design.x <= 0 || design.y <= 0) return 1.0f;
  return std::min(window.x / design.x, window.y / design.y);
}

Vec2 ScreenMapping::Offset() const {
  const float s = Scale();
  return {(window.x - design.x * s) * 0.5f, (window.y - design.y * s) * 0.5f};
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
  return Height() >= Width() ? ScreenOrientation::Portrait : ScreenOrientation::Landscape;
}

std::optional<Image> Screen::Capture() {
  Engine* e = Engine::TryCurrent();
  if (!e) return std::nullopt;
  return e->CaptureScreen();
}

}  // namespace engine
