// The band that says progress cannot be saved: above every scene, there while writes fail, gone
// once a retry stores them, and always there when the data folder cannot be used at all.
#include "app/store_notice.h"

#include <gtest/gtest.h>

#include "app/demo_scene.h"
#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/services/key_value_store.h"
#include "engine/ui/text_view.h"
#include "support/failing_store.h"

namespace {

engine::Node* Band(engine::Engine& engine) {
  for (engine::Node* root : engine.Roots())
    if (root->Name() == "StoreNotice")
      for (const auto& band : root->Children()) return band.get();
  return nullptr;
}

std::string BandText(engine::Engine& engine) {
  engine::Node* band = Band(engine);
  auto* text = band ? band->GetComponent<engine::TextView>() : nullptr;
  return text ? text->Text() : "";
}

TEST(StoreNotice, StaysAboveEverySceneAndSaysWhere) {
  engine::Engine engine;
  engine::HeadlessRunner runner(engine);
  app::demo::RegisterDemoScene(engine);
  app::ShowStoreNotice(engine, "the game's folder /home/ann/.local/share/orvanta",
                       /*inMemory=*/true);
  for (int load = 0; load < 2; ++load) {
    engine.LoadScene(app::demo::kSceneName);
    runner.Frame();
    runner.Frame();
    const std::vector<engine::Node*> roots = engine.Roots();
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots.back()->Name(), "StoreNotice") << "load " << load;
  }
  ASSERT_NE(Band(engine), nullptr);
  EXPECT_TRUE(Band(engine)->ActiveWithParents());
  EXPECT_NE(BandText(engine).find("/home/ann/.local/share/orvanta"), std::string::npos);
  EXPECT_TRUE(BandText(engine).starts_with("PROGRESS CANNOT BE SAVED\nThe game's folder"));
}

TEST(StoreNotice, ShowsWhileWritesFailAndGoesOnceARetryStoresThem) {
  engine::Log::SetEchoToStandardError(false);
  auto owned = std::make_unique<support::FailingStore>();
  support::FailingStore& platform = *owned;
  engine::InstallStore(std::move(owned));
  engine::Engine engine;
  engine::HeadlessRunner runner(engine);
  app::demo::RegisterDemoScene(engine);
  app::ShowStoreNotice(engine, "the browser's storage for this page", /*inMemory=*/false);
  engine.LoadScene(app::demo::kSceneName);
  runner.Frame();
  EXPECT_FALSE(Band(engine)->ActiveWithParents());

  platform.FailNow();
  EXPECT_FALSE(engine::Store().SetInt("wallet", 4200));
  runner.Frame();
  EXPECT_TRUE(Band(engine)->ActiveWithParents());
  EXPECT_NE(BandText(engine).find("Free some space"), std::string::npos);
  runner.Advance(2 * app::kStoreRetrySeconds);
  EXPECT_TRUE(Band(engine)->ActiveWithParents());  // still full: the retries failed

  platform.Heal();
  runner.Advance(app::kStoreRetrySeconds + 0.1);
  EXPECT_FALSE(Band(engine)->ActiveWithParents());
  EXPECT_EQ(platform.Stored().GetInt("wallet", 0), 4200);
  engine::InstallStore(nullptr);
  engine::Log::SetEchoToStandardError(true);
}

}  // namespace
