// Every text of the menu, its panels and the table cards, on a phone of 360 x 740 points:
// none is drawn smaller than a phone's player can read.
#include <gtest/gtest.h>

#include "menu/menu_screens.h"
#include "support/text_sizes.h"

namespace {

class MenuTextSizeTest : public menu_test::MenuScreensTest {};

TEST_F(MenuTextSizeTest, EveryTextOfEveryPanelIsReadable) {
  WalkEveryScreen(
      [&](const std::string& screen) { return support::ExpectReadableTexts(engine, screen); });
}

}  // namespace
