#include "app/store_notice.h"

#include "engine/core/node.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text_view.h"

namespace app {

std::string StoreNoticeText(const std::filesystem::path& folder) {
  return "PROGRESS CANNOT BE SAVED\nThe game's folder " + folder.string() +
         " cannot be used:\nchips and levels of this session are lost when the game closes.";
}

void ShowStoreNotice(engine::Engine& engine, const std::filesystem::path& folder) {
  engine::Node& root = engine.CreateRoot("StoreNotice");
  root.KeepOnTop();
  root.Layout().size = engine.GetScreen().design;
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
