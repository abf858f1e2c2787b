// Every control of the menu, its panels and the table cards, on a phone of 360 x 740 points:
// each hit box is a fingertip's size and the control's own.
#include "support/touch_targets.h"

#include <gtest/gtest.h>

#include "menu/menu_screens.h"

namespace {

class MenuTouchTargetsTest : public menu_test::MenuScreensTest {};

TEST_F(MenuTouchTargetsTest, EveryControlOfEveryPanelTakesAFingertip) {
  WalkEveryScreen([&](const std::string& screen) {
    const std::size_t found = support::ExpectFingertipTargets(engine, screen);
    // The sandboxes' sheet: its two accounts, Cancel and a failure, and nothing else.
    if (screen == "sign-in sheet") {
      EXPECT_EQ(found, 4u);
    }
    return found;
  });
}

}  // namespace
