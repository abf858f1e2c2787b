#include "app/store_notice.h"

#include "engine/component.h"
#include "engine/image_view.h"
#include "engine/main_thread.h"
#include "engine/node.h"
#include "engine/text_view.h"

namespace app {

namespace {

// Keeps its root the last one drawn: a scene loaded later adds its roots after it.
class OnTop : public engine::Component {
 protected:
  void OnFrame(float /*dt*/) override {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine || moving) return;
    const std::vector<engine::Node*> roots = engine->Roots();
    if (roots.empty() || roots.back() == &GetNode()) return;
    // Moved between frames, never while the roots are being walked.
    moving = true;
    engine::MainThread().Post([engine, self = engine::Ref<OnTop>(this)] {
      if (!self) return;
      self->moving = false;
      if (auto owned = engine->DetachRoot(&self->GetNode())) engine->AddRoot(std::move(owned));
    });
  }

 private:
  bool moving = false;
};

}  // namespace

std::string StoreNoticeText(const std::filesystem::path& folder) {
  return "PROGRESS CANNOT BE SAVED\nThe game's folder " + folder.string() +
         " cannot be used:\nchips and levels of this session are lost when the game closes.";
}

void ShowStoreNotice(engine::Engine& engine, const std::filesystem::path& folder) {
  engine::Node& root = engine.CreateRoot("StoreNotice");
  root.KeepAcrossScenes();
  root.Layout().size = engine.GetScreen().design;
  root.AddComponent<OnTop>();
  auto band = std::make_unique<engine::Node>("Band");
  // Under the header bar, where the table and the menu keep their own texts clear of it.
  band->Layout().anchor = {0.5f, 0.0f};
  band->Layout().pivot = {0.5f, 0.0f};
  band->Layout().position = {0.0f, 64.0f};
  band->Layout().size = {engine.GetScreen().design.x, 66.0f};
  band->AddComponent<engine::ImageView>(std::string(), engine::Color{0.55f, 0.08f, 0.08f, 0.92f});
  auto& text = band->AddComponent<engine::TextView>(StoreNoticeText(folder), 13.0f,
                                                    engine::Color{1.0f, 0.95f, 0.85f, 1.0f});
  text.SetFit(engine::TextFit::Shrink);
  root.AddChild(std::move(band));
}

}  // namespace app
