// The menu's share: the text goes to the platform's share service, and the player sees on the
// screen what was done, for a few seconds.
#include "engine/services/share.h"

#include <memory>
#include <string>
#include <vector>

#include "menu/menu_fixture.h"

namespace menu_test {
namespace {

class RecordingShare final : public engine::ShareService {
 public:
  explicit RecordingShare(std::vector<engine::ShareRequest>& requests) : requests(requests) {}
  engine::ShareResult Share(const engine::ShareRequest& request) override {
    requests.push_back(request);
    return {true, "Text copied to the clipboard."};
  }

 private:
  std::vector<engine::ShareRequest>& requests;
};

class ShareTest : public MenuTest {
 protected:
  ShareTest() { engine::InstallShare(std::make_unique<RecordingShare>(requests)); }
  ~ShareTest() override { engine::InstallShare(nullptr); }

  std::vector<engine::ShareRequest> requests;
};

TEST_F(ShareTest, TheShareTextGoesOutAndTheNoticeShowsWithItsPlateForAFewSeconds) {
  VelModel::VelPlayerPreferences::SetDisplayLogin(false);
  OpenMenu();
  EXPECT_FALSE(Shown("ShareNotice"));
  TapNamed("ButtonShare");
  runner.Frames(2);

  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].subject, "Feedback:Blackjack");
  EXPECT_EQ(requests[0].text, "Download the most popular Orvanta game today\n" + Game::ShareURL);
  EXPECT_TRUE(requests[0].jpeg.empty());
  // The plate shows, with the text on it.
  EXPECT_TRUE(Shown("ShareNotice"));
  EXPECT_EQ(TextOf(MenuController()->ShareNotice), "Text copied to the clipboard.");
  EXPECT_EQ(&MenuController()->ShareNotice->GetNode(), Named("ShareNotice"));

  runner.Advance(3.2);
  EXPECT_FALSE(Shown("ShareNotice"));
}

}  // namespace
}  // namespace menu_test
