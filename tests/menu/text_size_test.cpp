// Every text of the menu, its panels and the table cards, on a phone of 360 x 740 points:
// none is drawn smaller than a phone's player can read.
#include <gtest/gtest.h>

#include "menu/menu_fixture.h"
#include "platform/sandbox/sign_in_sheet.h"
#include "support/text_sizes.h"

namespace {

class MenuTextSizeTest : public menu_test::MenuTest {
 protected:
  // A phone screen of 360 x 740 points at three pixels a point.
  void SetUp() override {
    MenuTest::SetUp();
    engine.GetScreen().Fit({1080, 2220}, {}, 3.0f);
  }
  void Open(const char* layer) {
    MenuController()->GetNode().Find(layer)->SetActive(true);
    runner.Advance(0.4);
  }
  void Close(const char* layer) {
    MenuController()->GetNode().Find(layer)->SetActive(false);
    runner.Advance(0.1);
  }
};

TEST_F(MenuTextSizeTest, EveryTextOfEveryPanelIsReadable) {
  OpenMenu();
  runner.Advance(1.2);
  EXPECT_GT(support::ExpectReadableTexts(engine, "sign-in"), 1u);
  TapNamed("ButtonGuest");
  runner.Advance(1.5);
  EXPECT_GE(support::ExpectReadableTexts(engine, "menu"), 8u);

  for (const char* panel : {"ProfilePanel", "SettingsPanel", "StorePanel", "RateUsPanel",
                            "QuitPanel", "AdUnavailablePanel", "PlayerDetailsPanel"}) {
    Open(panel);
    EXPECT_GT(support::ExpectReadableTexts(engine, panel), 0u);
    Close(panel);
  }
  MenuController()->DisplayLevelProgressPanel();
  runner.Advance(0.4);
  EXPECT_GT(support::ExpectReadableTexts(engine, "level up"), 0u);
  Close("LevelProgressPanel");

  MenuController()->DisplayPrivateMatchPanel();
  runner.Advance(1.2);
  EXPECT_GT(support::ExpectReadableTexts(engine, "private match"), 1u);
  Close("PMPanel");

  TapNamed("Tables");
  runner.Advance(0.6);
  EXPECT_GT(support::ExpectReadableTexts(engine, "table cards"), 2u);

  // The sign-in sandboxes' sheet, over the menu: two accounts, Cancel and a failure.
  int chosen = 0;
  ASSERT_TRUE(engine::ShowSignInSheet("Sign in", {"Ada Test", "Ben Test"},
                                      [&](int choice) { chosen = choice; }));
  runner.Advance(0.2);
  EXPECT_GE(support::ExpectReadableTexts(engine, "sign-in sheet"), 4u);
  TapNamed("Choice-1");
  EXPECT_EQ(chosen, engine::kSheetCancelled);
}

}  // namespace
