#include "app/store_notice.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "engine/services/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text_input.h"
#include "engine/ui/text_view.h"
#include "table/hand/game_controller.h"
#include "table/scene/table_scene.h"

namespace app {

namespace {

// Where the band lies in each scene, from the stage's middle (the scenes' hands, cards and
// texts keep to the middle on a taller stage): at the table over the felt's printed lines,
// between the dealer's cards and the player's (the bar, the switches under it, the hands, the
// hint and the tray all stay in sight); in the menu under its header over the logo, clear of
// the HOW TO PLAY control beside it.
constexpr engine::Vec2 kBandAtTable{0.0f, 268.0f - 480.0f};
constexpr engine::Vec2 kBandSizeAtTable{540.0f, 66.0f};
constexpr engine::Vec2 kBandInMenu{224.0f - 270.0f, 151.0f - 480.0f};
constexpr engine::Vec2 kBandSizeInMenu{432.0f, 66.0f};

bool ResultShowing() {
  using VelModel::VelGameState;
  const auto state = static_cast<int>(VelController::VelGameController::GameState());
  return state >= static_cast<int>(VelGameState::PlayerHasBlackjack) &&
         state <= static_cast<int>(VelGameState::SplitResult);
}

engine::ClipRect ScreenRect(const engine::Node& node) {
  const engine::Affine toScreen = node.LocalToScreen();
  const engine::Vec2 a = toScreen.Apply({0, 0}), b = toScreen.Apply(node.Layout().size);
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool Overlap(const engine::ClipRect& a, const engine::ClipRect& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// A control a tap reaches now (on top at its middle) drawn where the band would lie: a panel
// opened over the scene (the menu's settings, the rules, a popup) has its own there.
bool ControlUnder(const engine::Engine& engine, const engine::ClipRect& band) {
  const auto reached = [&](const engine::Component& control) {
    if (!control.GetNode().ActiveWithParents()) return false;
    const engine::ClipRect r = ScreenRect(control.GetNode());
    return Overlap(r, band) &&
           engine.TouchTargetAt({(r.x0 + r.x1) * 0.5f, (r.y0 + r.y1) * 0.5f}) == &control;
  };
  for (const engine::Button* button : engine.FindAll<engine::Button>())
    if (button->Interactable() && button->HandlesClicks() && reached(*button)) return true;
  for (const engine::TextInput* input : engine.FindAll<engine::TextInput>())
    if (reached(*input)) return true;
  return false;
}

// Shows the band while progress cannot be saved, where the scene has room for it, and retries
// the writes that wait. It steps aside for the moments something the player needs lies there:
// a hand's result banner at the table, a panel's controls. Only while the band is due does it
// look at the scene, so a game that saves costs it nothing.
class StoreNoticeWatch final : public engine::Component {
 public:
  StoreNoticeWatch(engine::Node& band, bool inMemory) : band_(&band), inMemory_(inMemory) {}

 protected:
  void OnFrame(float dt) override {
    if (!inMemory_ && !engine::StoreWritesStored() && (sinceRetry_ += dt) >= kStoreRetrySeconds) {
      sinceRetry_ = 0.0f;
      engine::RetryStoreWrites();
    }
    if (!band_) return;
    bool show = inMemory_ || !engine::StoreWritesStored();
    if (show) {
      const engine::Engine& engine = engine::Engine::Current();
      const bool atTable = engine.SceneName() == table::kGamePlayScene;
      engine::Box& box = band_->Layout();
      box.position = atTable ? kBandAtTable : kBandInMenu;
      box.size = atTable ? kBandSizeAtTable : kBandSizeInMenu;
      show = !(atTable && ResultShowing()) && !ControlUnder(engine, ScreenRect(*band_));
    }
    if (band_->ActiveFlag() != show) band_->SetActive(show);
  }

 private:
  engine::Ref<engine::Node> band_;
  bool inMemory_;
  float sinceRetry_ = 0.0f;
};

}  // namespace

std::string StoreNoticeText(const std::string& place) {
  std::string text = "PROGRESS CANNOT BE SAVED\n" + place +
                     " cannot be used:\nchips and levels of this session are lost when the game "
                     "closes.";
  const std::size_t first = std::string("PROGRESS CANNOT BE SAVED\n").size();
  if (text.size() > first && text[first] >= 'a' && text[first] <= 'z') text[first] -= 'a' - 'A';
  return text;
}

std::string StoreFailingText(const std::string& place) {
  return "PROGRESS CANNOT BE SAVED\nThe device is full, or " + place +
         " cannot be written.\nFree some space to keep playing: the game tries again by itself.";
}

void ShowStoreNotice(engine::Engine& engine, const std::string& place, bool inMemory) {
  engine::Node& root = engine.CreateRoot("StoreNotice");
  root.KeepOnTop();
  root.Layout().size = engine::ScreenMapping::kLayout;
  root.SetSpan(engine::Span::Stage);
  auto owned = std::make_unique<engine::Node>("Band");
  engine::Node& band = *owned;
  band.Layout().position = kBandInMenu;
  band.Layout().size = kBandSizeInMenu;
  band.AddComponent<engine::ImageView>(std::string(), engine::Color{0.55f, 0.08f, 0.08f, 0.92f});
  auto& text = band.AddComponent<engine::TextView>(
      inMemory ? StoreNoticeText(place) : StoreFailingText(place), 13.0f,
      engine::Color{1.0f, 0.95f, 0.85f, 1.0f});
  text.SetFit(engine::TextFit::Shrink);
  band.SetActive(inMemory);
  root.AddChild(std::move(owned));
  root.AddComponent<StoreNoticeWatch>(band, inMemory);
}

}  // namespace app
