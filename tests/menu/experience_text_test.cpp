// The experience the menu shows keeps up with experience earned in the menu itself: the figure
// under the avatar is the stored one after a video reward or a purchase, not the one of the visit's
// start.
#include "menu/menu_fixture.h"
#include "services/store_product.h"

namespace menu_test {
namespace {

using VelModel::VelPlayerPreferences;

class ExperienceTextTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    VelPlayerPreferences::SetDisplayLogin(false);
    OpenMenu();
  }
  std::string ShownXP() const {
    const std::string text = TextOf(MenuController()->PlayerXP);
    return text.substr(0, text.find('/'));
  }
};

TEST_F(ExperienceTextTest, RewardsEarnedInTheMenuShowAtOnce) {
  struct Case {
    const char* what;
    void (*earn)(VelController::VelMainMenuController&);
  };
  const Case cases[] = {
      {"a rewarded video watched to its end",
       [](VelController::VelMainMenuController& menu) {
         menu.RewardVideoAdRewarded();
         menu.RewardVideoAdDidClose();
       }},
      {"a chip pack bought",
       [](VelController::VelMainMenuController& menu) {
         VelModel::VelProduct pack;
         pack.Value = 10000;
         pack.Consumable = true;
         menu.OnPurchaseSuccess(VelModel::VelStoreProduct::Chips10K, pack);
       }},
  };
  for (const Case& c : cases) {
    const int before = VelPlayerPreferences::PlayerXP();
    c.earn(*MenuController());
    ASSERT_GT(VelPlayerPreferences::PlayerXP(), before) << c.what;
    EXPECT_EQ(ShownXP(), std::to_string(VelPlayerPreferences::PlayerXP())) << c.what;
  }
}

}  // namespace
}  // namespace menu_test
