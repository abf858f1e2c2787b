/*
 * Builds a panel out of UI nodes and reports which of its buttons was tapped. A dimming layer
 * behind the panel blocks touches, and the panel grows with the number of accounts. The buttons
 * share one callback holder, so the first tap both removes the sheet and uses the callback up.
 */
#include "platform/sandbox/sign_in_sheet.h"

#include <memory>
#include <utility>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "platform/sandbox/overlay_kit.h"

namespace engine {

bool ShowSignInSheet(const std::string& title, const std::vector<std::string>& accounts,
                     std::function<void(int choice)> chosen) {
  Engine* engine = Engine::TryCurrent();
  if (!engine) return false;
  Node& sheet = engine->CreateRoot("SignInSheet");
  sheet.KeepAcrossScenes();
  sheet.Layout().size = ScreenMapping::kLayout;
  sheet.SetSpan(Span::Stage);
  Node& dim = overlay::Place(sheet, "Dim", {0, 0}, ScreenMapping::kLayout);
  dim.SetSpan(Span::Screen);
  dim.AddComponent<ImageView>(std::string(), Color{0, 0, 0, 0.7f}).SetBlocksTouches(true);
  const float rows = static_cast<float>(accounts.size() + 2);
  // One row of 74 units per button: three accounts and the two fixed buttons make 5 rows and a
  // height of 520.
  const Vec2 size{440, 150 + 74 * rows};
  Node& panel = overlay::Plate(sheet, "Panel", {0, 0}, size, Color{0.96f, 0.96f, 0.97f, 1}, 20);
  overlay::Text(panel, "Text", title, {0, -size.y / 2 + 40}, {400, 32}, 24,
                Color{0.1f, 0.1f, 0.12f, 1}, true);
  overlay::Text(panel, "Text", "Sandbox: choose a test account", {0, -size.y / 2 + 74}, {400, 22},
                17, Color{0.4f, 0.4f, 0.45f, 1}, true);

  auto shared = std::make_shared<std::function<void(int)>>(std::move(chosen));
  Ref<Node> self(&sheet);
  auto button = [&](const std::string& label, int choice, float y, Color color) {
    Node& node =
        overlay::Plate(panel, "Choice" + std::to_string(choice), {0, y}, {360, 60}, color, 12);
    overlay::Text(node, "Text", label, {0, 0}, {340, 40}, 20, Color{1, 1, 1, 1}, true);
    node.AddComponent<Button>().AddClickAction([shared, self, choice] {
      if (self) self->Destroy();
      // Emptied before the call, so a second tap, on this button or another, finds nothing left to
      // call.
      if (*shared) std::exchange(*shared, nullptr)(choice);
    });
  };
  float y = -size.y / 2 + 140;
  for (std::size_t i = 0; i < accounts.size(); ++i, y += 74)
    button(accounts[i], static_cast<int>(i), y, Color::Rgb(59, 89, 182));
  // The loop leaves y one row below the last account: three accounts sit at -120, -46 and 28,
  // Cancel at 102 and the failing button at 176.
  button("Cancel", kSheetCancelled, y, Color::Rgb(120, 124, 136));
  button("Fail with an error", kSheetFailed, y + 74, Color::Rgb(190, 50, 56));
  return true;
}

}  // namespace engine
