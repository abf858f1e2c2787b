#include "app/store_notice.h"

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "engine/services/key_value_store.h"
#include "engine/ui/image_view.h"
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

// Shows the band while progress cannot be saved, where the scene has room for it, and retries
// the writes that wait.
class StoreNoticeWatch final : public engine::Component {
 public:
  StoreNoticeWatch(engine::Node& band, bool inMemory) : band_(&band), inMemory_(inMemory) {}

 protected:
  void OnFrame(float dt) override {
    if (!inMemory_ && !engine::StoreWritesStored() && (sinceRetry_ += dt) >= kStoreRetrySeconds) {
      sinceRetry_ = 0.0f;
      engine::RetryStoreWrites();
    }
    const bool atTable = engine::Engine::Current().SceneName() == table::kGamePlayScene;
    // At the table the hand's result banner shows where the band lies: the band steps aside
    // for the moment it shows.
    const bool show = (inMemory_ || !engine::StoreWritesStored()) && !(atTable && ResultShowing());
    if (!band_) return;
    if (band_->ActiveFlag() != show) band_->SetActive(show);
    engine::Box& box = band_->Layout();
    box.position = atTable ? kBandAtTable : kBandInMenu;
    box.size = atTable ? kBandSizeAtTable : kBandSizeInMenu;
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
