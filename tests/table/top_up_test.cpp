// Getting chips back at the table with the sandbox store and advertising network scripted: the
// rewarded video from the popup and from the out-of-chips screen, every chip pack and the ad
// removal, the store's prices, the free chips after their wait, and sharing.
#include <gtest/gtest.h>

#include <filesystem>

#include "config/event_manager.h"
#include "config/remote_settings.h"
#include "engine/core/app_info.h"
#include "engine/services/share.h"
#include "model/date_time.h"
#include "model/experience_events.h"
#include "model/number_format.h"
#include "platform/sandbox/ad_network_sandbox.h"
#include "platform/sandbox/purchase_store_sandbox.h"
#include "platform/sandbox/share_desktop.h"
#include "server/test_folder.h"
#include "services/ad_controller.h"
#include "services/purchase_controller.h"
#include "services/store_product.h"
#include "support/failing_store.h"
#include "support/sandbox_services.h"
#include "table/hand/hand_journal.h"
#include "table/top_up/game_over_controller.h"
#include "table_fixture.h"

namespace table_test {
namespace {

using VelController::VelAdController;
using VelController::VelPurchaseController;
using VelModel::VelPlayerPreferences;

// Runs the table with a scripted advertising network, a test store and a desktop share, and checks
// what each way back to chips does to the wallet, the experience and the texts on screen. A test
// opens the table, usually through OpenBroke, acts by a tap or a controller call, then waits for
// the answer before it compares. The answers come from other threads, so a comparison made without
// Wait could run too early. The advertising and purchase controllers are singletons shared by the
// tests, which is why SetUp and TearDown both reset them.
class TopUpTest : public TableTest {
 protected:
  // The base fixture comes first, and the folder is made before the store and the share that keep
  // their files in it.
  void SetUp() override {
    TableTest::SetUp();
    folder = FreshTestFolder("orvanta_top_up_");
    // The controller outlives each test, so it lets go of earlier advertisements before the
    // network under it is replaced.
    ads.ForgetAdvertisements();
    network = &support::InstallQuickAdNetwork();
    support::InstallTestStore(folder / "account.json");
    purchases.ResetForTests();
    engine::InstallShare(std::make_unique<engine::DesktopShare>(folder, nullptr));
    VelModel::VelRemoteSettings::ResetForTests();
    VelModel::VelRemoteSettings::Configure();  // the built-in values: a video pays 500
  }
  // Undoes SetUp from the users down: the controllers are reset before their network and store are
  // removed, and the folder is deleted once the store and the share that write to it are gone.
  void TearDown() override {
    ads.ForgetAdvertisements();
    engine::InstallAdNetwork(nullptr);
    purchases.ResetForTests();
    engine::InstallPurchaseStore(nullptr);
    engine::InstallShare(nullptr);
    // Gives the real clock back; a test that fixed the time would otherwise leave it fixed for the
    // tests that follow.
    VelModel::VelDateTime::SetNowForTests(std::nullopt);
    VelModel::VelRemoteSettings::ResetForTests();
    std::filesystem::remove_all(folder);
    TableTest::TearDown();
  }
  // Opens the table out of chips, with the store configured and a video ready.
  void OpenBroke(int cash = 40) {
    // The default of 40 is too little to deal with, so Deal leads to the no-chips popup. A failed
    // ASSERT here leaves this helper but not the calling test, which runs on.
    Open({}, {.cash = cash});
    purchases.Configure();
    ads.RequestRewardVideo();
    ASSERT_TRUE(Wait([&] { return purchases.IsConfigured() && ads.IsRewardVideoAvailable(); }));
  }
  // The sandboxes answer from their own threads in wall time.
  bool Wait(const std::function<bool()>& condition) {
    // Keeps running frames while real time passes, until the condition holds or the helper gives
    // up and returns false. Advancing the runner's own clock would not make the other threads
    // answer sooner.
    return support::RunUntilInWallTime(runner, condition);
  }
  void WatchToTheEnd() {
    ASSERT_TRUE(network->Showing());
    // True stands for a video watched to its end, which earns the reward; false closes it early.
    network->CloseShowing(true);
    // Reward and close arrive from the network's thread; the next video loads after them.
    ASSERT_TRUE(Wait([&] { return ads.IsRewardVideoAvailable(); }));
    runner.Frames(5);
  }
  // The path starts at the menu animator's node, which holds the popups. A wrong path, or a node
  // without a button, gives null.
  VelScene::VelButton* PanelButton(const char* path) {
    engine::Node* node = game->MenuAnimator->GetNode().Find(path);
    return node ? node->GetComponent<VelScene::VelButton>() : nullptr;
  }
  // Goes through the open game, so it can be used only after the table has been opened.
  VelController::VelGameOverController& Screen() { return *game->GameOverController; }
  // As PanelButton, but the path starts at the out-of-chips screen.
  VelScene::VelButton* ScreenButton(const char* path) {
    engine::Node* node = Screen().GetNode().Find(path);
    return node ? node->GetComponent<VelScene::VelButton>() : nullptr;
  }
  // Expected experience is read from the game's own table of events, so a change of its values
  // does not break these tests.
  static int XP(VelModel::VelLEvents event) { return VelModel::VelLeaderboardExtension::XP(event); }

  VelAdController& ads = VelAdController::Instance();
  VelPurchaseController& purchases = VelPurchaseController::Instance();
  // Not owned: it points at the installed network and is stale once TearDown has removed it.
  engine::SandboxAdNetwork* network = nullptr;
  std::filesystem::path folder;
};

// With 40 chips and the built-in reward of 500 the wallet must end at 540, in memory, in the store
// and in the cash field alike.
TEST_F(TopUpTest, AVideoWatchedFromThePopupCreditsItsRewardAndExperienceOnce) {
  OpenBroke();
  const int xp = VelPlayerPreferences::PlayerXP(), before = Cash();
  Tap(game->ButtonDeal.Get());
  runner.Advance(0.5);
  Tap(PanelButton("NoChipsPopup/ButtonVideo"));
  WatchToTheEnd();
  EXPECT_EQ(Cash(), before + VelModel::VelRemoteSettings::VideoAdReward());
  EXPECT_EQ(StoredCash(), Cash());
  EXPECT_EQ(VelPlayerPreferences::PlayerXP(), xp + XP(VelModel::VelLEvents::WatchedRewardVideoAd));
  EXPECT_EQ(Bets().CashField->Text(), VelModel::FormatN0(Cash()));
  // The reward makes the minimum up: the popup that said the chips were short goes.
  runner.Advance(0.5);
  EXPECT_EQ(game->MenuAnimator->CurrentState(), "Hidden");
}

// Writes fail while the video plays: its chips show at once, wait in memory with their
// experience, and reach the record whole with the first write that succeeds, once.
TEST_F(TopUpTest, AVideoRewardedWhileWritesFailIsStoredByTheNextSuccessOnce) {
  // The installed store takes ownership, and the reference kept below lets the test make its
  // writes fail and read what was really recorded.
  auto owned = std::make_unique<support::FailingStore>();
  support::FailingStore& platform = *owned;
  engine::InstallStore(std::move(owned));
  // Comes after the swap of stores and before the table opens, so the wallet starts afresh on the
  // failing store.
  VelModel::VelPlayerWallet::ResetForTests();
  OpenBroke();
  // Counts the player's chips on record: the stored wallet plus the stake of a stored hand, since
  // chips bet have left the wallet but are still the player's. A wallet of 30 with a stake of 10
  // counts as 40. With no wallet written yet 5000 is taken, and a hand that cannot be read adds 0.
  const auto onRecord = [&] {
    const auto hand =
        VelController::VelHandRecord::FromText(platform.Stored().GetString("tablehand", ""));
    return platform.Stored().GetInt("wallet", 5000) + (hand ? hand->stake : 0);
  };
  const int before = onRecord();
  // Memory and record must agree before writes start to fail, or the later differences would prove
  // nothing.
  ASSERT_EQ(before, Cash() + Player().Bet());
  platform.FailNow();
  Tap(game->ButtonDeal.Get());
  runner.Advance(0.5);
  Tap(PanelButton("NoChipsPopup/ButtonVideo"));
  WatchToTheEnd();
  const int reward = VelModel::VelRemoteSettings::VideoAdReward();
  EXPECT_EQ(Cash() + Player().Bet(), before + reward);
  // The two now part: 540 in memory, still 40 on record.
  EXPECT_EQ(onRecord(), before);
  EXPECT_FALSE(engine::StoreWritesStored());
  platform.Heal();
  EXPECT_TRUE(engine::RetryStoreWrites());
  EXPECT_EQ(onRecord(), before + reward);
  EXPECT_EQ(platform.Stored().GetInt("xp", 0), VelPlayerPreferences::PlayerXP());
  // A second retry has nothing left to write; were the reward kept as a pending addition, the
  // record would go from 540 to 1,040 here.
  EXPECT_TRUE(engine::RetryStoreWrites());
  EXPECT_EQ(onRecord(), before + reward);
}

TEST_F(TopUpTest, AVideoClosedEarlyCreditsNothing) {
  OpenBroke();
  const int before = Cash();
  game->WatchVideo();
  ASSERT_TRUE(network->Showing());
  network->CloseShowing(false);
  // The next video loads after the close has been handled, so a reward credited by mistake would
  // have shown by the comparison below.
  ASSERT_TRUE(Wait([&] { return ads.IsRewardVideoAvailable(); }));
  runner.Frames(5);
  EXPECT_EQ(Cash(), before);
}

// Both the table and the out-of-chips screen can hear of a reward. The first video ends with the
// screen open, the second after it was hidden, and each must pay exactly once.
TEST_F(TopUpTest, AVideoWatchedFromTheOutOfChipsScreenIsCreditedOnceNotPerListener) {
  OpenBroke();
  const int xp = VelPlayerPreferences::PlayerXP(), before = Cash();
  game->DisplayGameOverScreen();
  EXPECT_EQ(Game::GameState(), VelGameState::WaitForReward);
  Tap(ScreenButton("Panel/Video/ButtonVideo"));
  WatchToTheEnd();
  const int reward = VelModel::VelRemoteSettings::VideoAdReward();
  EXPECT_EQ(Cash(), before + reward);
  EXPECT_EQ(VelPlayerPreferences::PlayerXP(), xp + XP(VelModel::VelLEvents::WatchedRewardVideoAd));
  // The screen's own coin counter is checked beside the wallet, as it is a separate display that
  // must follow the credit.
  EXPECT_EQ(Screen().AvailableCoins->Value(), before + reward);
  EXPECT_EQ(Bets().CashField->Text(), VelModel::FormatN0(before + reward));  // the header too
  // Hidden between the reward and the close: the video is still credited, once.
  game->WatchVideo();
  ASSERT_TRUE(network->Showing());
  // Hides the screen while the video is still showing, so the credit cannot depend on the screen
  // being open at the end.
  game->HideGameOverScreen();
  network->CloseShowing(true);
  ASSERT_TRUE(Wait([&] { return ads.IsRewardVideoAvailable(); }));
  runner.Frames(5);
  // From 40 chips with a reward of 500 this is 1,040: one credit for each of the two videos.
  EXPECT_EQ(Cash(), before + 2 * reward);  // the table itself credited this one
}

TEST_F(TopUpTest, EveryPackCreditsItsValueAndAwardsItsEvent) {
  OpenBroke(0);
  struct Case {
    int product;
    int chips;
    VelModel::VelLEvents event;
  };
  // The chips paid are not always the number in the event's name: product 2 pays 70,000 under
  // PurchasedChips75K, and product 3 pays 200,000 under PurchasedChips150K.
  const Case cases[] = {{0, 10000, VelModel::VelLEvents::PurchasedChips10K},
                        {1, 25000, VelModel::VelLEvents::PurchasedChips25K},
                        {2, 70000, VelModel::VelLEvents::PurchasedChips75K},
                        {3, 200000, VelModel::VelLEvents::PurchasedChips150K},
                        {4, 500000, VelModel::VelLEvents::PurchasedChips500K}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product);
    // Read afresh for each pack, because the chips and experience of the packs before it stay with
    // the player.
    const int before = Cash(), xp = VelPlayerPreferences::PlayerXP();
    game->BuyProduct(c.product);
    // Waits for any change and not for the right sum, so a wrong amount fails at the comparison
    // below, with both numbers shown, and not as a timeout.
    ASSERT_TRUE(Wait([&] { return Cash() != before; }));
    EXPECT_EQ(Cash(), before + c.chips);
    EXPECT_EQ(VelPlayerPreferences::PlayerXP(), xp + XP(c.event));
  }
}

TEST_F(TopUpTest, TheStoreShowsTheStoresPricesAndAdRemovalEndsBannerAndInterstitials) {
  OpenBroke();
  engine::Node* store = game->MenuAnimator->GetNode().Find("StorePopup");
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->Find("Chips150K/ButtonBuy")->FindInSubtree<engine::TextView>()->Text(), "$9.99");
  ads.RequestBanner();
  ads.RequestInterstitial();
  // The interstitial must be loaded before the removal is bought; otherwise its refusal below
  // could simply mean that there was none to show.
  ASSERT_TRUE(Wait([&] { return ads.IsInterstitialLoaded(); }));
  const int cash = Cash(), xp = VelPlayerPreferences::PlayerXP();
  // Product 5 is the ad removal: it sets a flag and awards experience but adds no chips, so the
  // wait watches the flag and not the cash.
  game->BuyProduct(5);
  ASSERT_TRUE(Wait([&] { return VelPlayerPreferences::AdsDisabled(); }));
  EXPECT_EQ(Cash(), cash);
  EXPECT_FALSE(game->ButtonNoAds->IsInteractable());
  EXPECT_FALSE(ads.HasBanner());
  EXPECT_FALSE(ads.DisplayInterstitial(true));
  EXPECT_EQ(VelPlayerPreferences::PlayerXP(), xp + XP(VelModel::VelLEvents::RemovedAds));
}

// The menu configured the store before the table opened: the table's store shows its prices
// at once. A table opened straight from the command line configures the store itself.
TEST_F(TopUpTest, TheStoreConfiguredByTheMenuShowsItsPricesAtTheTable) {
  // The store is ready before the table exists, so the table cannot count on hearing of it later
  // and must read the prices as it opens.
  purchases.Configure();
  ASSERT_TRUE(Wait([&] { return purchases.IsConfigured(); }));
  Open({}, {.cash = 40});
  engine::Node* store = game->MenuAnimator->GetNode().Find("StorePopup");
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->Find("Chips150K/ButtonBuy")->FindInSubtree<engine::TextView>()->Text(), "$9.99");
  // The most chips for the money by these prices: 500,000 for $19.99 (25,013 a dollar), not
  // 200,000 for $9.99 (20,020); the popular pack keeps its own ribbon.
  auto ribbon = [&](const char* pack) {
    return store->Find(std::string(pack) + "/Ribbon/PriceNote")->GetComponent<engine::TextView>();
  };
  EXPECT_EQ(ribbon("Chips500K")->Text(), "BEST VALUE");
  EXPECT_EQ(ribbon("Chips150K")->Text(), "");
  EXPECT_EQ(ribbon("Chips25K")->Text(), "POPULAR");
}

TEST(StorePrices, APriceTextReadsAsItsAmountAndTheBestValueFollowsThePrices) {
  // The cases fix how separators are read. One followed by two digits is the decimal mark, so
  // 19,99 is 19.99; one followed by three digits groups thousands, so 1,200 is 1200. Where both
  // occur the last is the decimal mark, so 1.200,5 is 1200.5. A text without digits has no amount.
  const struct {
    const char* text;
    std::optional<double> amount;
  } prices[] = {{"$19.99", 19.99}, {"19,99 €", 19.99},     {"$1,234.50", 1234.5},
                {"¥1,200", 1200},  {"1.200,5 kr", 1200.5}, {"free", std::nullopt}};
  for (const auto& p : prices) {
    SCOPED_TRACE(p.text);
    const auto amount = VelModel::PriceAmount(p.text);
    // Stops the test if just one side has an amount, so the values below are read only when both
    // exist.
    ASSERT_EQ(amount.has_value(), p.amount.has_value());
    if (amount) {
      EXPECT_NEAR(*amount, *p.amount, 1e-9);
    }
  }
  auto listing = [](const char* id, const char* price) {
    VelModel::VelStoreListing l;
    l.identifier = id;
    l.localizedPriceString = price;
    return l;
  };
  // Chips for each dollar decide: 10,000 / 0.99 is about 10,101, 200,000 / 9.99 about 20,020 and
  // 500,000 / 19.99 about 25,013, so the largest pack wins.
  EXPECT_EQ(
      VelModel::BestValueProduct({listing("chips_10k", "$0.99"), listing("chips_150k", "$9.99"),
                                  listing("chips_500k", "$19.99")}),
      VelModel::VelStoreProduct::Chips500K);
  // At $0.10 the small pack gives 100,000 chips a dollar and beats the large one, so the choice
  // follows the prices and not the size.
  EXPECT_EQ(
      VelModel::BestValueProduct({listing("chips_10k", "$0.10"), listing("chips_500k", "$19.99"),
                                  listing("no_ad", "$0.01")}),
      VelModel::VelStoreProduct::Chips10K);  // the ad removal is no pack
  // With no price that can be read there is nothing to compare, and the answer is empty rather
  // than a default pack.
  EXPECT_EQ(VelModel::BestValueProduct({listing("chips_10k", "free")}), std::nullopt);
}

TEST_F(TopUpTest, ATableOpenedWithoutTheMenuConfiguresTheStoreAndSells) {
  Open({}, {.cash = 40});
  // The test does not configure the store itself; opening the table has to do it, or this wait
  // fails.
  ASSERT_TRUE(Wait([&] { return purchases.IsConfigured(); }));
  engine::Node* store = game->MenuAnimator->GetNode().Find("StorePopup");
  EXPECT_EQ(store->Find("Chips10K/ButtonBuy")->FindInSubtree<engine::TextView>()->Text(), "$0.99");
  const int before = Cash();
  game->BuyProduct(0);
  ASSERT_TRUE(Wait([&] { return Cash() == before + 10000; }));
  EXPECT_EQ(Bets().CashField->Text(), VelModel::FormatN0(before + 10000));
}

// Bought in an earlier run: the store's button is off at the table, and a purchase is refused
// with its reason before anything is paid or earned.
TEST_F(TopUpTest, AdRemovalOwnedFromAnEarlierRunCannotBeBoughtAgain) {
  // Set before the table opens, as the button's state is checked without any purchase in this run.
  VelPlayerPreferences::SetAdsDisabled(true);
  Open({}, {.cash = 40});
  ASSERT_TRUE(Wait([&] { return purchases.IsConfigured(); }));
  EXPECT_FALSE(game->ButtonNoAds->IsInteractable());
  const int xp = VelPlayerPreferences::PlayerXP();
  game->BuyProduct(5);
  // The refusal does not go through the store, so a few frames are enough and there is no outside
  // answer to wait for.
  runner.Frames(5);
  EXPECT_EQ(game->StoreNotice->Text(), "You own Remove Ads already.");
  EXPECT_EQ(VelPlayerPreferences::PlayerXP(), xp);
  // A pack bought next clears the refusal.
  const int before = Cash();
  game->BuyProduct(0);
  ASSERT_TRUE(Wait([&] { return Cash() == before + 10000; }));
  EXPECT_EQ(game->StoreNotice->Text(), "");
}

TEST_F(TopUpTest, TheFreeChipsCountDownFromTheStoredTimeAndAreCollectedOnce) {
  const VelModel::VelDateTime start = VelModel::VelDateTime::Now();
  // Holds the clock still, so the moment the wallet emptied and the countdown share one start and
  // the seconds below come out exact.
  VelModel::VelDateTime::SetNowForTests(start);
  VelPlayerPreferences::PlayerDidEmptyWallet();
  OpenBroke(0);
  game->DisplayGameOverScreen();
  EXPECT_EQ(Screen().BiggestWin->Text(), "0");
  EXPECT_EQ(Screen().TotalWinnings->Text(), "0");
  EXPECT_EQ(Screen().TimeRemaining->Text(), "120");
  // A record of thousands reads as the wallet does.
  VelPlayerPreferences::PlayerDidWin(9800);
  VelPlayerPreferences::PlayerDidWin(8550);
  // The wins were recorded after the screen had opened, so its figures are refreshed by hand: the
  // biggest is 9,800 and the total 9,800 + 8,550 = 18,350.
  Screen().UpdateStatistics();
  EXPECT_EQ(Screen().BiggestWin->Text(), "9,800");
  EXPECT_EQ(Screen().TotalWinnings->Text(), "18,350");
  EXPECT_EQ(Screen().DelayReward->Text(), "1,500");
  EXPECT_FALSE(Screen().ButtonCollect->IsInteractable());
  // Called directly, past the disabled button: the wait is enforced by the collecting itself, and
  // the wallet stays at 0.
  Screen().CollectReward();
  EXPECT_EQ(Cash(), 0);

  // 45 of the 120 seconds have passed, which leaves 75.
  VelModel::VelDateTime::SetNowForTests(start.AddSeconds(45));
  runner.Frames(2);
  EXPECT_EQ(Screen().TimeRemaining->Text(), "75");
  VelModel::VelDateTime::SetNowForTests(start.AddSeconds(121));
  runner.Frames(2);
  // At 121 seconds the wait is over by one, and the text stops at 0 instead of showing -1.
  EXPECT_EQ(Screen().TimeRemaining->Text(), "0");
  ASSERT_TRUE(Screen().ButtonCollect->IsInteractable());
  Tap(ScreenButton("Panel/FreeChips/ButtonCollect"));
  EXPECT_EQ(Cash(), VelPlayerPreferences::CashReward());
  EXPECT_FALSE(VelPlayerPreferences::IsGameOver());
  EXPECT_FALSE(Screen().GetNode().ActiveFlag());
  EXPECT_EQ(Game::GameState(), VelGameState::WaitForPlayerBets);
  // A second collection pays nothing, because the first one ended the out-of-chips state.
  Screen().CollectReward();
  EXPECT_EQ(Cash(), VelPlayerPreferences::CashReward());
}

TEST_F(TopUpTest, SharingSavesTheScreenAsScoreJpegEachTime) {
  OpenBroke();
  game->DisplayGameOverScreen();
  for (int i = 0; i < 2; ++i) {
    Tap(ScreenButton("Panel/ButtonShare"));
    runner.Frames(2);
    ASSERT_TRUE(std::filesystem::exists(folder / "score.jpeg"));
    EXPECT_EQ(Screen().ShareStatus->Text(),
              "Picture saved as " + (folder / "score.jpeg").string() + ".");
    // Removed after each round, so the second one passes only if sharing writes the picture anew.
    std::filesystem::remove(folder / "score.jpeg");
  }
  // The number goes into the shared text without a thousands separator, unlike the figures on the
  // screen.
  EXPECT_EQ(VelController::ShareText(1234),
            "I just played Orvanta and won 1234 chips.\nPlay now to be the ultimate Orvanta! "
            "Download Now\n"
            "https://" ORVANTA_STORE_WEB_HOST "/store/apps/details?id=" ORVANTA_PACKAGE_ID
            "&hl=en");
}

TEST_F(TopUpTest, OpeningTheScreenTwiceRefreshesOnceAndClosingItWhenShutChangesNothing) {
  OpenBroke();
  // The screen has not been opened yet, so hiding it must leave the table waiting for bets.
  game->HideGameOverScreen();
  EXPECT_EQ(Game::GameState(), VelGameState::WaitForPlayerBets);
  game->DisplayGameOverScreen();
  // A marker: a second refresh would write the real figure over it, so its survival shows that
  // opening an open screen does not refresh it.
  Screen().BiggestWin->SetText("untouched");
  game->DisplayGameOverScreen();
  EXPECT_EQ(Screen().BiggestWin->Text(), "untouched");
}

}  // namespace
}  // namespace table_test
