// The advertising controller against the sandbox network: the pacing rule, ad removal, the
// rewarded video's events arriving on the main thread in order, reloads, and the banner panels.
#include "services/ad_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "model/player_preferences.h"
#include "platform/sandbox/ad_network_sandbox.h"
#include "services/banner_ad.h"
#include "services_fixture.h"

namespace services_test {
namespace {

using VelController::VelAdController;
using VelModel::VelPlayerPreferences;

// Listens to the controller's events and notes the thread each arrived on.
struct EventLog {
  // Both vectors grow together in Note, so entry i of threads belongs to entry i of events.
  std::vector<std::string> events;
  std::vector<std::thread::id> threads;
  void Note(const char* name) {
    events.emplace_back(name);
    threads.push_back(std::this_thread::get_id());
  }
  void Rewarded() { Note("rewarded"); }
  void Closed() { Note("closed"); }
  void InterstitialClosed() { Note("interstitial closed"); }
  void BannerLoaded() { Note("banner loaded"); }
};

// The controller is one instance shared by all tests, so each test starts and ends by making it
// forget its advertisements. SetUp installs a network without a script, on which loads succeed; a
// test that needs failures or slow loads calls Install again, and the listeners stay registered on
// the same log.
class AdTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    Install({});
    EventManager::StartListening(VelAdController::RewardVideoAdRewardedEvent, &log,
                                 &EventLog::Rewarded);
    EventManager::StartListening(VelAdController::RewardVideoAdDidCloseEvent, &log,
                                 &EventLog::Closed);
    EventManager::StartListening(VelAdController::InterstitialDidCloseEvent, &log,
                                 &EventLog::InterstitialClosed);
    EventManager::StartListening(VelAdController::BannerDidLoadEvent, &log,
                                 &EventLog::BannerLoaded);
  }
  void TearDown() override {
    // The controller drops its advertisements while the network they came from is still installed.
    ads.ForgetAdvertisements();
    engine::InstallAdNetwork(nullptr);
    ServicesTest::TearDown();
  }
  // Replaces the network. Each entry of fills decides one load in order, true for an advertisement
  // and false for none; with an empty list the fill rate of 1 applies. The network pointer is only
  // borrowed, since the registry owns the object, and it changes with every call.
  void Install(std::deque<bool> fills, double loadSeconds = 0) {
    ads.ForgetAdvertisements();
    engine::SandboxAdOptions options;
    options.loadSeconds = loadSeconds;
    options.videoSeconds = 2;
    options.fillRate = 1;
    auto owned = std::make_unique<engine::SandboxAdNetwork>(options);
    network = owned.get();
    network->ScriptFills(std::move(fills));
    engine::InstallAdNetwork(std::move(owned));
  }
  void LoadInterstitial() {
    ads.RequestInterstitial();
    // A fatal assertion in a helper leaves only the helper, so the calling test still runs on
    // after a failure here.
    ASSERT_TRUE(RunUntil([&] { return ads.IsInterstitialLoaded(); }));
  }
  void CloseInterstitial() {
    // The log keeps growing over the cases of a test, so the wait is for one event more than
    // before and not for a log that is merely not empty.
    const std::size_t before = log.events.size();
    network->CloseShowing(false);
    ASSERT_TRUE(RunUntil([&] { return log.events.size() > before; }));
    EXPECT_EQ(log.events.back(), "interstitial closed");
  }

  VelAdController& ads = VelAdController::Instance();
  engine::SandboxAdNetwork* network = nullptr;
  EventLog log;
};

TEST_F(AdTest, InterstitialsFollowTheHandsSinceTheLastOne) {
  struct Case {
    int interval;
    int games;
    bool ignoreInterval;
    bool shows;
  };
  // An interstitial shows when the games are a multiple of the interval: 10 with interval 5 shows,
  // 6 leaves a remainder of 1 and does not, and 0 counts as a multiple. Interval 0 sets no limit,
  // and ignoring the interval lets even 6 of 5 through.
  const Case cases[] = {
      {5, 5, false, true}, {5, 10, false, true}, {5, 6, false, false}, {5, 0, false, true},
      {5, 6, true, true},  {0, 3, false, true},  {1, 7, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("interval " + std::to_string(c.interval) + ", games " + std::to_string(c.games));
    Settings("{\"InterstitialAdInterval\":" + std::to_string(c.interval) + "}");
    LoadInterstitial();
    VelPlayerPreferences::SetGamesPlayedSinceLastAd(c.games);
    EXPECT_EQ(ads.DisplayInterstitial(c.ignoreInterval), c.shows);
    EXPECT_EQ(network->Showing(), c.shows);
    if (c.shows) {
      CloseInterstitial();
      EXPECT_EQ(VelPlayerPreferences::GamesPlayedSinceLastAd(), 0);
      EXPECT_TRUE(ads.HasInterstitial());  // the next one loads at once
    }
  }
}

TEST_F(AdTest, WithoutAnInterstitialTheFirstAskRequestsOneAndAFailedLoadIsDropped) {
  // The first load finds no advertisement and the second does, so the two refused displays each
  // start one load.
  Install({false, true});
  EXPECT_FALSE(ads.DisplayInterstitial(true));
  EXPECT_TRUE(ads.HasInterstitial());
  ASSERT_TRUE(RunUntil([&] { return !ads.HasInterstitial(); }));  // no fill
  EXPECT_FALSE(ads.DisplayInterstitial(true));                    // requests again
  ASSERT_TRUE(RunUntil([&] { return ads.IsInterstitialLoaded(); }));
  EXPECT_TRUE(ads.DisplayInterstitial(true));
}

TEST_F(AdTest, AdRemovalStopsRequestsForInterstitialsBannersAndVideos) {
  ads.RequestBanner();
  // The banner has to be loaded before ads are removed, so that the test covers a banner already
  // there as well as new requests.
  ASSERT_TRUE(RunUntil([&] { return !log.events.empty(); }));
  VelPlayerPreferences::SetAdsDisabled(true);
  // Taken after the removal; an unchanged count at the end proves that none of the requests below
  // reached the network.
  const int loads = network->LoadsStarted();
  EXPECT_FALSE(ads.DisplayInterstitial(true));
  EXPECT_FALSE(ads.HasInterstitial());
  ads.SetBannerVisible(true);
  EXPECT_FALSE(ads.IsBannerVisible());
  ads.RequestBanner();
  ads.RequestRewardVideo();
  EXPECT_EQ(network->LoadsStarted(), loads);
  // Hiding still has to work once ads are removed, or the old banner would stay with the
  // controller.
  ads.HideBanner();
  EXPECT_FALSE(ads.HasBanner());
}

TEST_F(AdTest, AVideoWatchedToItsEndRewardsThenClosesOnTheMainThread) {
  ads.RequestRewardVideo();
  ASSERT_TRUE(RunUntil([&] { return ads.IsRewardVideoAvailable(); }));
  ASSERT_TRUE(ads.DisplayRewardVideo());
  EXPECT_FALSE(ads.IsRewardVideoAvailable());
  network->CloseShowing(true);
  ASSERT_TRUE(RunUntil([&] { return log.events.size() == 2; }));
  EXPECT_EQ(log.events, (std::vector<std::string>{"rewarded", "closed"}));
  for (const std::thread::id thread : log.threads) EXPECT_EQ(thread, std::this_thread::get_id());
  // The next video loads by itself.
  EXPECT_TRUE(RunUntil([&] { return ads.IsRewardVideoAvailable(); }));
}

TEST_F(AdTest, AFailedVideoLoadIsTriedAgainAfterAGrowingPause) {
  Install({false, false, true});
  ads.RequestRewardVideo();
  // The pause only begins when the failure has arrived, so the test waits for the pending retry as
  // well as the load before it moves the clock.
  ASSERT_TRUE(RunUntil([&] { return network->LoadsStarted() == 1 && ads.PendingRetry(); }));
  runner.Advance(1.9);
  EXPECT_EQ(network->LoadsStarted(), 1);  // the first pause is two seconds
  runner.Advance(0.2);
  EXPECT_EQ(network->LoadsStarted(), 2);
  ASSERT_TRUE(RunUntil([&] { return ads.PendingRetry(); }));
  runner.Advance(3.8);
  EXPECT_EQ(network->LoadsStarted(), 2);  // then four
  runner.Advance(0.3);
  EXPECT_EQ(network->LoadsStarted(), 3);
  ASSERT_TRUE(RunUntil([&] { return ads.IsRewardVideoAvailable(); }));
  EXPECT_TRUE(ads.DisplayRewardVideo());
}

TEST_F(AdTest, AVideoClosedEarlyOnlyCloses) {
  ads.RequestRewardVideo();
  ASSERT_TRUE(RunUntil([&] { return ads.IsRewardVideoAvailable(); }));
  ASSERT_TRUE(ads.DisplayRewardVideo());
  runner.Advance(1.0);  // half of the video
  network->CloseShowing(false);
  ASSERT_TRUE(RunUntil([&] { return !log.events.empty(); }));
  // The extra frames give a wrongly sent reward time to arrive; without them the comparison could
  // pass too early.
  runner.Frames(5);
  EXPECT_EQ(log.events, std::vector<std::string>{"closed"});
}

TEST_F(AdTest, TheVideoCountsDownInGameTimeAndRewardsAtItsEnd) {
  ads.RequestRewardVideo();
  ASSERT_TRUE(RunUntil([&] { return ads.IsRewardVideoAvailable(); }));
  ASSERT_TRUE(ads.DisplayRewardVideo());
  // The video lasts 2 seconds, so 2.2 carries it just past its end. The reward comes then, before
  // the player closes it, and the close that follows adds no second reward.
  runner.Advance(2.2);
  ASSERT_TRUE(RunUntil([&] { return !log.events.empty(); }));
  EXPECT_EQ(log.events, std::vector<std::string>{"rewarded"});
  EXPECT_TRUE(network->Showing());  // the player still closes it
  network->CloseShowing(false);
  ASSERT_TRUE(RunUntil([&] { return log.events.size() == 2; }));
  EXPECT_EQ(log.events.back(), "closed");
}

TEST_F(AdTest, AskingForAVideoStillLoadingLoadsNothingMore) {
  // The load takes two seconds and the clock is not advanced, so the later requests all meet a
  // video that is still loading.
  Install({}, /*loadSeconds=*/2.0);
  EXPECT_FALSE(ads.DisplayRewardVideo());  // no video object yet: requests one
  const int loads = network->LoadsStarted();
  EXPECT_EQ(loads, 1);
  EXPECT_FALSE(ads.DisplayRewardVideo());
  ads.RequestRewardVideo();
  EXPECT_EQ(network->LoadsStarted(), loads);
}

TEST_F(AdTest, APanelThatHidesTheBannerGivesItBackWhenItGoes) {
  ads.RequestBanner();
  ASSERT_TRUE(RunUntil([&] { return !log.events.empty(); }));
  ads.SetBannerVisible(true);
  engine::Node& panel = engine.CreateRoot("Panel");
  // Inactive while the component is added, so that Visibility is already set to Hidden when the
  // activation below puts it into effect.
  panel.SetActive(false);
  panel.AddComponent<VelUtilities::VelBannerAd>().Visibility =
      VelUtilities::VelBannerAdState::Hidden;
  panel.SetActive(true);
  EXPECT_FALSE(ads.IsBannerVisible());
  panel.SetActive(false);
  EXPECT_TRUE(ads.IsBannerVisible());
}

TEST_F(AdTest, ABannerThatFailsToLoadIsForgotten) {
  Install({false});
  ads.RequestBanner();
  // The banner counts as present from the request on, before its load has an outcome; the failed
  // load then removes it.
  EXPECT_TRUE(ads.HasBanner());
  EXPECT_TRUE(RunUntil([&] { return !ads.HasBanner(); }));
}

}  // namespace
}  // namespace services_test
