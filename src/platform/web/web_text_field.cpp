#include "platform/web/web_text_field.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/ui/text_input.h"

extern "C" {
void orvanta_field_show(float x, float y, float w, float h, float fontPixels, const char* text,
                        int maxLength, int r, int g, int b, int digits);
void orvanta_field_hide();
}

namespace engine::web {

namespace {

// Where the input is on the canvas, in canvas pixels, and its letters' size there.
struct FieldBox {
  float x = 0, y = 0, w = 0, h = 0, font = 0;
  bool operator==(const FieldBox&) const = default;
};

FieldBox BoxOf(const Engine& engine, const TextInput& input) {
  const ScreenMapping& screen = engine.GetScreen();
  const Node& node = input.GetNode();
  const Affine toScreen = node.LocalToScreen();
  const Vec2 size = node.Layout().size;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const Vec2 corner : {Vec2{0, 0}, Vec2{size.x, 0}, size, Vec2{0, size.y}}) {
    const Vec2 p = screen.DesignToWindow(toScreen.Apply(corner));
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  // The field's letters as large as the input draws them on screen.
  const float scale = size.y > 0 ? (y1 - y0) / size.y : 1.0f;
  return {x0, y0, x1 - x0, y1 - y0, input.FontSize() * scale};
}

int Channel(float c) {
  return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

void Show(const FieldBox& box, const TextInput& input) {
  const Color c = input.TextColor();
  orvanta_field_show(box.x, box.y, box.w, box.h, box.font, input.Text().c_str(),
                     static_cast<int>(input.MaxLength()), Channel(c.r), Channel(c.g), Channel(c.b),
                     input.Keyboard() == TextKeyboard::Digits ? 1 : 0);
}

// The input the page's field is over, and where it was put.
Ref<TextInput> shown;
FieldBox shownBox;

}  // namespace

void FollowTextField(Engine& engine) {
  TextInput* editing = TextInput::Editing();
  if (TextInput* previous = shown.Get(); previous && previous != editing)
    previous->SetShownByPlatform(false);
  if (!editing) {
    if (shown) shown.Reset();
    // Hiding an already hidden field does nothing on the page.
    orvanta_field_hide();
    return;
  }
  const FieldBox box = BoxOf(engine, *editing);
  if (shown.Get() == editing && box == shownBox) return;
  // A new input, or the one edited moved (a panel sliding in): the field follows it. Its text
  // is the page's while it is shown, so it is only handed over for a new input.
  shown = editing;
  shownBox = box;
  editing->SetShownByPlatform(true);
  Show(box, *editing);
}

}  // namespace engine::web

extern "C" {

// The text input a tap at canvas pixels x, y lands on, as the page's field needs it before the
// game has seen the tap (a phone opens its keyboard only inside the tap's own event): "" when
// the tap lands on something else, else x y w h fontPixels maxLength r g b digits (1: a digits
// keyboard), then the text after a newline.
EMSCRIPTEN_KEEPALIVE const char* orvanta_web_field_at(float x, float y) {
  static std::string answer;
  answer.clear();
  engine::Engine* engine = engine::Engine::TryCurrent();
  if (!engine) return answer.c_str();
  auto* input = dynamic_cast<engine::TextInput*>(
      engine->TouchTargetAt(engine->GetScreen().WindowToDesign({x, y})));
  if (!input) return answer.c_str();
  const auto box = engine::web::BoxOf(*engine, *input);
  const engine::Color c = input->TextColor();
  for (const float v : {box.x, box.y, box.w, box.h, box.font}) answer += std::to_string(v) + " ";
  answer += std::to_string(input->MaxLength()) + " " + std::to_string(engine::web::Channel(c.r)) +
            " " + std::to_string(engine::web::Channel(c.g)) + " " +
            std::to_string(engine::web::Channel(c.b)) + " " +
            (input->Keyboard() == engine::TextKeyboard::Digits ? "1" : "0") + "\n" + input->Text();
  return answer.c_str();
}

// The page's field holds this text now (typed, pasted, composed). Answers the text the input
// took (control characters dropped, cut to its length), for the field to show the same.
EMSCRIPTEN_KEEPALIVE const char* orvanta_web_field_input(const char* utf8) {
  static std::string taken;
  engine::TextInput* input = engine::TextInput::Editing();
  if (!input || !utf8) return "";
  input->ReplaceText(utf8);
  taken = input->Text();
  return taken.c_str();
}

// The field was left (Done or Enter on its keyboard, a tap elsewhere): the edit ends.
EMSCRIPTEN_KEEPALIVE void orvanta_web_field_done() {
  if (engine::TextInput* input = engine::TextInput::Editing()) input->EndEdit();
}
}
