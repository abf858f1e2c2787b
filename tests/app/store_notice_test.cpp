// The notice of an unusable data folder stays on screen, above every scene loaded after it.
#include "app/store_notice.h"

#include <gtest/gtest.h>

#include "app/demo_scene.h"
#include "engine/core/headless_runner.h"
#include "engine/ui/text_view.h"

namespace {

TEST(StoreNotice, StaysAboveEverySceneAndSaysWhere) {
  engine::Engine engine;
  engine::HeadlessRunner runner(engine);
  app::demo::RegisterDemoScene(engine);
  app::ShowStoreNotice(engine, "/home/ann/.local/share/orvanta");
  for (int load = 0; load < 2; ++load) {
    engine.LoadScene(app::demo::kSceneName);
    runner.Frame();
    runner.Frame();
    const std::vector<engine::Node*> roots = engine.Roots();
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots.back()->Name(), "StoreNotice") << "load " << load;
  }
  bool found = false;
  for (engine::Node* root : engine.Roots())
    if (root->Name() == "StoreNotice")
      for (const auto& band : root->Children())
        if (auto* t = band->GetComponent<engine::TextView>())
          found = t->Text().find("/home/ann/.local/share/orvanta") != std::string::npos &&
                  t->Text().starts_with("PROGRESS CANNOT BE SAVED");
  EXPECT_TRUE(found);
}

}  // namespace
