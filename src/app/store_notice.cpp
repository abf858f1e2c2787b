#include "app/store_notice.h"

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "engine/services/key_value_store.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text_view.h"

namespace app {

namespace {

// Shows the band while progress cannot be saved and retries the writes that wait.
class StoreNoticeWatch final : public engine::Component {
 public:
  StoreNoticeWatch(engine::Node& band, bool inMemory) : band_(&band), inMemory_(inMemory) {}

 protected:
  void OnFrame(float dt) override {
    if (!inMemory_ && !engine::StoreWritesStored() && (sinceRetry_ += dt) >= kStoreRetrySeconds) {
      sinceRetry_ = 0.0f;
      engine::RetryStoreWrites();
    }
    const bool show = inMemory_ || !engine::StoreWritesStored();
    if (band_ && band_->ActiveFlag() != show) band_->SetActive(show);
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
  // Under the header bar, where the table and the menu keep their own texts clear of it.
  band.Layout().anchor = {0.5f, 0.0f};
  band.Layout().pivot = {0.5f, 0.0f};
  band.Layout().position = {0.0f, 64.0f};
  band.Layout().size = {engine::ScreenMapping::kLayout.x, 66.0f};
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
