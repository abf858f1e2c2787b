// For the screenshot tools: a tap as a finger gives it, from inside the running scene, and a
// picture of the screen saved as PNG.
#pragma once

#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/screen.h"
#include "engine/sequence.h"
#include "table/placement.h"

namespace support {

// Down on the node's centre, up a frame later. Nothing when the node is missing.
inline engine::Sequence TapLikeAFinger(engine::Node* node) {
  if (!node) co_return;
  const engine::Vec2 p = VelScene::ScreenPoint(*node);
  engine::Engine::Current().GetInput().QueueTouch(99, engine::TouchPhase::Began, p);
  co_await engine::NextFrame{};
  engine::Engine::Current().GetInput().QueueTouch(99, engine::TouchPhase::Ended, p);
  co_await engine::NextFrame{};
}

// Saves the last frame as folder/name and prints the path (or says that it could not).
inline void SaveScreenshot(const std::string& folder, const std::string& name) {
  const auto image = engine::Screen::Capture();
  const std::string path = folder + "/" + name;
  if (!image || !engine::WriteFile(path, engine::EncodePng(*image)))
    std::fprintf(stderr, "could not write %s\n", path.c_str());
  else
    std::printf("%s\n", path.c_str());
}

}  // namespace support
