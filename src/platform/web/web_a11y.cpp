#include "platform/web/web_a11y.h"

#include <emscripten.h>

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/accessible.h"
#include "engine/ui/button.h"

extern "C" {
void orvanta_a11y_controls(const char* json);
void orvanta_a11y_say(const char* text);
int orvanta_a11y_reduced_motion();
}

namespace engine::web {

namespace {

// The controls the page shows now, by the index it was given for each.
std::vector<Ref<Button>> published;
std::string publishedText;
std::uint64_t announced = 0;

float Rounded(float v) {
  return std::round(v * 10.0f) / 10.0f;
}

void Publish(const Engine& engine) {
  const ScreenMapping& screen = engine.GetScreen();
  const std::vector<AccessibleControl> controls = AccessibleControls(engine);
  nlohmann::json list = nlohmann::json::array();
  for (const AccessibleControl& control : controls) {
    const Vec2 topLeft = screen.DesignToWindow({control.box.x0, control.box.y0});
    const Vec2 bottomRight = screen.DesignToWindow({control.box.x1, control.box.y1});
    list.push_back({{"name", control.name},
                    {"x", Rounded(topLeft.x)},
                    {"y", Rounded(topLeft.y)},
                    {"w", Rounded(bottomRight.x - topLeft.x)},
                    {"h", Rounded(bottomRight.y - topLeft.y)},
                    {"enabled", control.enabled}});
  }
  std::string text = list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (text != publishedText) {
    published.clear();
    for (const AccessibleControl& control : controls) published.push_back(control.button);
    publishedText = std::move(text);
    orvanta_a11y_controls(publishedText.c_str());
  }
}

}  // namespace

void MirrorAccessibility(const Engine& engine, bool frameDrawn) {
  if (frameDrawn || publishedText.empty()) Publish(engine);
  if (Announcer::Count() != announced) {
    for (const std::string& sentence : Announcer::Since(announced))
      orvanta_a11y_say(sentence.c_str());
    announced = Announcer::Count();
  }
}

bool PrefersReducedMotion() {
  return orvanta_a11y_reduced_motion() != 0;
}

}  // namespace engine::web

extern "C" {

// A mirrored button was pressed (a screen reader's double tap, Enter or Space on it): the
// control it stands for is clicked as a tap would click it. Answers 1 when it was still there.
EMSCRIPTEN_KEEPALIVE int orvanta_web_a11y_press(int index) {
  using engine::web::published;
  if (index < 0 || static_cast<std::size_t>(index) >= published.size()) return 0;
  engine::Button* button = published[static_cast<std::size_t>(index)].Get();
  if (!button) return 0;
  button->Click();
  return 1;
}
}
