// Roots kept on top: drawn and touched above every other root, also above a later scene's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/node.h"

namespace {

TEST(OnTopRoot, StaysAboveRootsAddedLaterAndAboveTheNextScene) {
  engine::Engine engine;
  engine.RegisterScene("Next", [](engine::Engine& e) { e.CreateRoot("NextScene"); });
  engine.CreateRoot("Scene");
  auto sheet = std::make_unique<engine::Node>("Sheet");
  sheet->KeepOnTop();
  engine.AddRoot(std::move(sheet));
  engine.CreateRoot("Later");
  auto names = [&] {
    std::vector<std::string> out;
    for (engine::Node* root : engine.Roots()) out.push_back(root->Name());
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"Scene", "Later", "Sheet"}));
  engine.LoadScene("Next");
  engine.RunFrame(0.016f);
  EXPECT_EQ(names(), (std::vector<std::string>{"NextScene", "Sheet"}));
}

}  // namespace
