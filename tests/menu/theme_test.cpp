// The theme registry: which theme an index selects and what is remembered, the theme answered
// where none applies, and the one registry that outlives the scenes.
#include "menu/theme.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/services/key_value_store.h"
#include "engine/services/memory_store.h"
#include "model/player_preferences.h"

namespace {

using VelModel::VelPlayerPreferences;
using VelModel::VelTheme;
using VelModel::VelThemeData;

// Each test gets an engine of its own and, from SetUp, an empty in-memory store, so a theme
// remembered by one test cannot decide what the next one starts with.
class ThemeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEchoToStandardError(false);
    engine::InstallStore(std::make_unique<engine::MemoryStore>());
  }

  // A registry with the built-in themes on a scene root of its own; nullptr when it removed
  // itself because another one came first.
  VelTheme* Registry(const char* name = "Themes") {
    // The list is filled while the node is still detached, so the registry already has its themes
    // when it joins the engine. The component is looked up only after AddRoot, because a surplus
    // registry is gone by then and the lookup gives nullptr.
    auto node = std::make_unique<engine::Node>(name);
    node->AddComponent<VelTheme>().Themes = VelTheme::BuiltInThemes();
    return engine.AddRoot(std::move(node)).GetComponent<VelTheme>();
  }

  // The runner holds a reference to the engine, so the engine is declared first and destroyed
  // last.
  engine::Engine engine;
  engine::HeadlessRunner runner{engine};
};

TEST_F(ThemeTest, TheBuiltInThemesAreTheFeltsInIndexOrder) {
  const std::vector<VelThemeData> expected = {
      {"Green", "Tables/Green"}, {"Red", "Tables/Red"},       {"Blue", "Tables/Blue"},
      {"Pink", "Tables/Pink"},   {"Orange", "Tables/Orange"}, {"Purple", "Tables/Purple"}};
  EXPECT_EQ(VelTheme::BuiltInThemes(), expected);
}

TEST_F(ThemeTest, AnIndexOutsideTheListSelectsTheFirstThemeAndEveryChoiceIsRemembered) {
  ASSERT_NE(Registry(), nullptr);
  VelTheme& themes = *VelTheme::Instance();
  EXPECT_EQ(themes.CurrentSelection(), 0);
  EXPECT_EQ(themes.Current().Name, "Green");
  // Six themes make 0 to 5 the valid indices. Each index outside them follows a choice other than
  // 0: 6 comes after 3, so a call that merely ignored it would leave 3 selected and fail.
  const struct {
    int index;
    int selected;
  } cases[] = {{2, 2}, {5, 5}, {-1, 0}, {3, 3}, {6, 0}, {4, 4}, {1000, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    // 99 is no case's result, so the value read back below must have been written by
    // SelectThemeAt, even where the selection is 0.
    VelPlayerPreferences::SetThemeIndex(99);
    themes.SelectThemeAt(c.index);
    EXPECT_EQ(themes.CurrentSelection(), c.selected);
    EXPECT_EQ(themes.Current(), themes.Themes[c.selected]);
    EXPECT_EQ(VelPlayerPreferences::ThemeIndex(), c.selected);
  }
}

TEST_F(ThemeTest, WithoutAThemeTheDefaultWithoutAFeltIsAnsweredAndNothingIsSelectedOrStored) {
  ASSERT_NE(Registry(), nullptr);
  VelTheme& themes = *VelTheme::Instance();
  runner.Frame();
  const VelThemeData none{"Default", ""};
  // ThemeAt answers the default for an index outside the list, where SelectThemeAt falls back to
  // the first theme.
  EXPECT_EQ(themes.ThemeAt(-1), none);
  EXPECT_EQ(themes.ThemeAt(6), none);
  EXPECT_EQ(themes.ThemeAt(1), (VelThemeData{"Red", "Tables/Red"}));

  // Index 3 is valid when chosen and points at nothing once the list is emptied, so Current has to
  // check its index against the list as it is now.
  themes.SelectThemeAt(3);
  themes.Themes.clear();
  EXPECT_EQ(themes.Current(), none);
  // The choice of 3 was stored, so its key is removed first; otherwise HasKey could not tell
  // whether the call on the empty list wrote anything.
  engine::Store().DeleteKey("theme");
  themes.SelectThemeAt(1);
  EXPECT_EQ(themes.CurrentSelection(), 3);
  EXPECT_FALSE(engine::Store().HasKey("theme"));
}

TEST_F(ThemeTest, TheFirstRegistryOutlivesTheScenesAndLaterOnesRemoveThemselves) {
  // A registry built with the scene is the one asked for; none is made beside it.
  VelTheme* first = Registry("MenuThemes");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(VelTheme::Instance(), first);
  first->SelectThemeAt(4);

  // The builder runs on every load and tries to add a second registry, which must be gone by the
  // time Registry looks for it.
  engine.RegisterScene("MainMenu",
                       [this](engine::Engine&) { EXPECT_EQ(Registry("MenuThemes"), nullptr); });
  for (int load = 0; load < 2; ++load) {
    engine.LoadScene("MainMenu");
    runner.Frame();
    EXPECT_EQ(VelTheme::Instance(), first);
    EXPECT_EQ(engine.FindAll<VelTheme>().size(), 1u);
    EXPECT_EQ(VelTheme::Instance()->CurrentSelection(), 4);
  }
}

TEST_F(ThemeTest, AskedForBeforeAnySceneHasOneARegistryWithTheBuiltInThemesIsMade) {
  VelTheme* themes = VelTheme::Instance();
  ASSERT_NE(themes, nullptr);
  EXPECT_EQ(VelTheme::Instance(), themes);
  EXPECT_EQ(themes->Themes, VelTheme::BuiltInThemes());
  EXPECT_TRUE(themes->GetNode().KeptAcrossScenes());
}

}  // namespace
