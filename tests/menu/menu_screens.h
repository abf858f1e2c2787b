// Every screen of the menu on a phone of 360 x 740 points, one after another: the sign-in, the
// menu, each panel, the level-up, the private match, the table cards and the sign-in sandboxes'
// sheet. The tests that hold each screen to a standard (fingertip-sized controls, readable texts)
// walk them through this one path, so that a screen added here is held to all of them.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>

#include "menu/menu_fixture.h"
#include "platform/sandbox/sign_in_sheet.h"

namespace menu_test {

class MenuScreensTest : public MenuTest {
 protected:
  // A phone screen of 360 x 740 points at three pixels a point.
  void SetUp() override {
    MenuTest::SetUp();
    engine.GetScreen().Fit({1080, 2220}, {}, 3.0f);
  }

  // Hands each screen to `look` once it is up, with its name and the fewest things (controls,
  // texts) it shows; `look` answers how many it found.
  void WalkEveryScreen(const std::function<std::size_t(const std::string&)>& look) {
    const auto expect = [&](const std::string& screen, std::size_t fewest) {
      EXPECT_GE(look(screen), fewest) << screen;
    };
    OpenMenu();
    runner.Advance(1.2);
    expect("sign-in", 2);
    TapNamed("ButtonGuest");
    runner.Advance(1.5);
    expect("menu", 8);

    for (const char* panel : {"ProfilePanel", "SettingsPanel", "StorePanel", "RateUsPanel",
                              "QuitPanel", "AdUnavailablePanel", "PlayerDetailsPanel"}) {
      Open(panel);
      expect(panel, 1);
      Close(panel);
    }
    MenuController()->DisplayLevelProgressPanel();
    runner.Advance(0.4);
    expect("level up", 1);
    Close("LevelProgressPanel");

    MenuController()->DisplayPrivateMatchPanel();
    runner.Advance(1.2);
    expect("private match", 2);
    Close("PMPanel");

    TapNamed("Tables");
    runner.Advance(0.6);
    expect("table cards", 3);

    // The sign-in sandboxes' sheet, over the menu: two accounts, Cancel and a failure.
    int chosen = 0;
    ASSERT_TRUE(engine::ShowSignInSheet("Sign in", {"Ada Test", "Ben Test"},
                                        [&](int choice) { chosen = choice; }));
    runner.Advance(0.2);
    expect("sign-in sheet", 4);
    TapNamed("Choice-1");
    EXPECT_EQ(chosen, engine::kSheetCancelled);
  }

 private:
  void Open(const char* layer) {
    MenuController()->GetNode().Find(layer)->SetActive(true);
    runner.Advance(0.4);
  }
  void Close(const char* layer) {
    MenuController()->GetNode().Find(layer)->SetActive(false);
    runner.Advance(0.1);
  }
};

}  // namespace menu_test
