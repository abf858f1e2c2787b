// What the page's test hook sees: the scene's name, the buttons that can be tapped now and the
// text inputs with their rectangles in canvas pixels, and the texts on screen. Browser tests tap by these names
// instead of by fixed coordinates, so they keep working when layouts move.
#include <emscripten.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text_input.h"
#include "engine/ui/text_view.h"

namespace {

// The node's rectangle in canvas pixels.
nlohmann::json RectOf(const engine::ScreenMapping& screen, const engine::Node& node) {
  const engine::Affine toScreen = node.LocalToScreen();
  const engine::Vec2 size = node.Layout().size;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const engine::Vec2 corner :
       {engine::Vec2{0, 0}, engine::Vec2{size.x, 0}, size, engine::Vec2{0, size.y}}) {
    const engine::Vec2 p = screen.DesignToWindow(toScreen.Apply(corner));
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  return {{"x", x0}, {"y", y0}, {"w", x1 - x0}, {"h", y1 - y0}};
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* orvanta_web_probe() {
  static std::string text;
  engine::Engine* engine = engine::Engine::TryCurrent();
  nlohmann::json probe = nlohmann::json::object();
  if (!engine) {
    text = probe.dump();
    return text.c_str();
  }
  probe["scene"] = engine->SceneName();
  nlohmann::json buttons = nlohmann::json::array();
  const engine::ScreenMapping& screen = engine->GetScreen();
  for (engine::Button* button : engine->FindAll<engine::Button>()) {
    const engine::Node& node = button->GetNode();
    // Whether a tap on its middle reaches it now (not under a panel's dim, not cut off beside the
    // stage).
    const engine::Vec2 middle = node.LocalToScreen().Apply(node.Layout().size * 0.5f);
    const bool reachable = engine->TouchTargetAt(middle) == button;
    std::string label;
    if (auto* view = node.FindInSubtree<engine::TextView>()) label = view->Text();
    nlohmann::json entry = RectOf(screen, node);
    entry["name"] = node.Name();
    entry["label"] = label;
    entry["interactable"] = button->Interactable();
    entry["reachable"] = reachable;
    buttons.push_back(std::move(entry));
  }
  probe["buttons"] = std::move(buttons);
  nlohmann::json fields = nlohmann::json::array();
  for (engine::TextInput* input : engine->FindAll<engine::TextInput>()) {
    nlohmann::json entry = RectOf(screen, input->GetNode());
    entry["name"] = input->GetNode().Name();
    entry["text"] = input->Text();
    entry["editing"] = input == engine::TextInput::Editing();
    fields.push_back(std::move(entry));
  }
  probe["fields"] = std::move(fields);
  // Downloaded pictures on screen (the players' photos).
  int photos = 0;
  for (engine::ImageView* view : engine->FindAll<engine::ImageView>())
    photos += view->Picture().rfind("Downloads/", 0) == 0 ? 1 : 0;
  probe["photos"] = photos;
  nlohmann::json texts = nlohmann::json::array();
  for (engine::TextView* view : engine->FindAll<engine::TextView>())
    if (!view->Text().empty())
      texts.push_back({{"name", view->GetNode().Name()}, {"text", view->Text()}});
  probe["texts"] = std::move(texts);
  // Invalid UTF-8 in a text is replaced rather than refused.
  text = probe.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return text.c_str();
}
