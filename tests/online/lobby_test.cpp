// The lobby's tiles through whole refresh cycles against a scripted leaderboard service: who is
// put on the tiles, who stays, built-in profiles filling up, empty tiles, failed lists and the
// detail panel.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "config/event_manager.h"
#include "config/remote_settings.h"
#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/random.h"
#include "engine/services/memory_store.h"
#include "engine/services/remote_config.h"
#include "engine/services/social_network.h"
#include "engine/ui/image_view.h"
#include "model/player_preferences.h"
#include "online/leaderboard_client.h"
#include "online/leaderboards.h"
#include "online/online_player_controller.h"
#include "online/statistics.h"
#include "platform/sandbox/remote_config_sandbox.h"
#include "platform/sandbox/scripted_http.h"

namespace {

using engine::Node;
using engine::ScriptedHttpClient;
using VelController::VelOnlinePlayerController;
using VelModel::VelOnlinePlayer;

// The number matters to the tests: ten listed players leave some not shown, three listed players
// leave one tile over, and two leave two.
constexpr int kTiles = 4;

// Builds one entry of the service's score list, with the avatar, coins and level in the nested
// fields object. Player("401", 5, 2) is named P401 with level 5 and avatar 2; the coins are fixed
// at 1500, which the detail panel must show as 1,500.
std::string Player(const std::string& id, int level = 3, int avatar = 1) {
  return R"({"playerid":")" + id + R"(","playername":"P)" + id +
         R"(","points":10,"fields":{"avatar":)" + std::to_string(avatar) +
         R"(,"coins":1500,"level":)" + std::to_string(level) + "}}";
}

class LobbyTest : public ::testing::Test {
 protected:
  LobbyTest() {
    engine::Log::SetEchoToStandardError(false);
    engine::InstallStore(std::make_unique<engine::MemoryStore>());
    auto fake = std::make_unique<ScriptedHttpClient>();
    // The plain pointer is taken before the client is moved away, because the unique_ptr is empty
    // afterwards. It is used only until the destructor installs a null client.
    http = fake.get();
    engine::InstallHttp(std::move(fake));
    auto config = std::make_unique<engine::SandboxRemoteConfig>();
    remote = config.get();
    engine::InstallRemoteConfig(std::move(config));
    // The client, settings, leaderboards and statistics are shared by the whole process, so each
    // is reset here and again in the destructor; otherwise one test's players could reach the
    // next.
    online::LeaderboardClient::ResetForTests();
    online::LeaderboardClient::Initialize("0123456789abcdef0123456789abcdef",
                                          "fedcba9876543210fedcba9876543210", "https://lb.test");
    VelModel::VelRemoteSettings::ResetForTests();
    VelController::VelLeaderboards::ResetForTests();
    VelModel::VelStatistics::ResetForTests();
    engine.CreateRoot("Events").AddComponent<EventManager>();
    // The handler reads the fixture's answer and failing at the time of each request, so a test
    // changes what the next cycle receives just by assigning them. Failed requests are counted in
    // lists too, which lets Cycle() wait for those as well.
    http->SetHandler([this](const engine::ScriptedHttpRequest&) {
      ++lists;
      if (failing) return ScriptedHttpClient::Failure("Could not connect to server");
      return ScriptedHttpClient::Answer(
          200, R"({"success":true,"errorcode":0,"numscores":1,"scores":[)" + answer + "]}");
    });
    VelModel::VelPlayerPreferences::SetName("Ada");
  }
  // The queue is drained first, while the HTTP client, the remote settings and the fixture's
  // members still exist for the work waiting in it. The engine, being a member, is destroyed only
  // after this body.
  ~LobbyTest() override {
    engine::MainThread().Drain();
    VelController::VelLeaderboards::ResetForTests();
    VelModel::VelStatistics::ResetForTests();
    online::LeaderboardClient::ResetForTests();
    VelModel::VelRemoteSettings::ResetForTests();
    engine::InstallHttp(nullptr);
    engine::InstallRemoteConfig(nullptr);
    engine::Random::ClearScript();
  }

  // Sets the number of built-in profiles before the lobby exists, then builds the tiles and runs
  // one frame with all of their parts in place. Open(0) leaves no built-in profiles, so the listed
  // players alone decide what the tiles hold.
  void Open(int offlinePlayers = 6) {
    VelModel::VelRemoteSettings::Configure();
    remote->RefreshFromJson(R"({"OfflinePlayers":)" + std::to_string(offlinePlayers) + "}");
    Node& row = engine.CreateRoot("Lobby");
    auto& lobby = row.AddComponent<VelOnlinePlayerController>();
    for (int i = 0; i < kTiles; ++i) {
      Node& node = row.CreateChild("Tile" + std::to_string(i));
      auto& tile = node.AddComponent<VelOnlinePlayer>();
      auto part = [&node](const char* name) -> Node& { return node.CreateChild(name); };
      tile.NameField = &part("Name").AddComponent<engine::TextView>();
      tile.Picture = &part("Picture").AddComponent<engine::ImageView>();
      tile.AvatarPicture = &part("Avatar").AddComponent<engine::ImageView>();
      tile.DefaultPicture = &part("Default").AddComponent<engine::ImageView>();
      tile.Button = &part("Button").AddComponent<engine::Button>();
      tile.LevelText = &part("Badge").CreateChild("Level").AddComponent<engine::TextView>();
      // The badge starts hidden, so a visible badge later means that a player's level turned it
      // on.
      tile.LevelText->GetNode().Parent()->SetActive(false);
      tiles.push_back(&tile);
      lobby.OnlinePlayers.emplace_back(&tile);
    }
    controller = &lobby;
    run.Frame();
  }
  // Runs until the next refresh cycle has ended (and its flips with it).
  void Cycle() {
    // Waiting for a new request comes first: between two cycles Refreshing() is already false, and
    // the second wait alone would end at once. The limit of 10 leaves room for the five-second
    // pause after a failed list. A failed ASSERT here leaves only this helper, not the test that
    // called it.
    const int before = lists;
    ASSERT_TRUE(run.RunUntil([&] { return lists > before; }, 10));
    ASSERT_TRUE(run.RunUntil([&] { return !controller->Refreshing(); }, 10));
  }
  // Gives the identities in tile order, with "" for an empty tile, so that two results can be
  // compared tile by tile.
  std::vector<std::string> Shown() const {
    std::vector<std::string> ids;
    for (VelOnlinePlayer* t : tiles) ids.push_back(t->PlayerIdentifier());
    return ids;
  }
  std::string Local() const { return VelController::VelLeaderboards::Shared().GetUserIdentifier(); }

  engine::Engine engine;
  // Holds a reference to the engine, so it has to be declared after it.
  engine::HeadlessRunner run{engine};
  ScriptedHttpClient* http = nullptr;
  engine::SandboxRemoteConfig* remote = nullptr;
  std::string answer;
  bool failing = false;
  int lists = 0;
  VelOnlinePlayerController* controller = nullptr;
  std::vector<VelOnlinePlayer*> tiles;
};

TEST_F(LobbyTest, OnlyTheLocalPlayerListedFillsTheTilesWithBuiltInProfiles) {
  // The local player is in the list but belongs on no tile, which leaves all four to the six
  // built-in profiles.
  answer = Player(Local());
  Open();
  Cycle();
  std::set<std::string> first;
  for (VelOnlinePlayer* t : tiles) {
    // rfind with position 0 can match only at the start, so it gives 0 when the identity begins
    // with OFP- and npos otherwise.
    EXPECT_EQ(t->PlayerIdentifier().rfind("OFP-", 0), 0u) << t->PlayerIdentifier();
    // substr(4) drops the four characters of "OFP-", so an identity OFP-7 goes with the name
    // Guest7.
    EXPECT_EQ(t->Name(), "Guest" + t->PlayerIdentifier().substr(4));
    EXPECT_EQ(t->FacebookIdentifier(), "");  // an identity with "-" has no photo
    EXPECT_EQ(t->Turn(), 0.0f);
    first.insert(t->PlayerIdentifier());
  }
  // The set drops repeats, so it reaches four only if no profile is on two tiles.
  EXPECT_EQ(first.size(), static_cast<std::size_t>(kTiles));
  // A built-in profile without an avatar shows the placeholder.
  for (VelOnlinePlayer* t : tiles)
    EXPECT_EQ(t->DefaultPicture->GetNode().ActiveFlag(), t->AvatarIndex() == -1);
}

// Which players a refresh draws depends on the random generator: the rule is checked for many
// seeds, each time with another tile's player leaving.
class LobbySeedTest : public LobbyTest, public ::testing::WithParamInterface<int> {
 protected:
  // The comma goes before each entry but the first, and no identities give an empty text, so the
  // result always fits between the brackets of the scores array.
  static std::string Listing(const std::vector<std::string>& ids) {
    std::string text;
    for (const std::string& id : ids) text += (text.empty() ? "" : ",") + Player(id);
    return text;
  }
};

TEST_P(LobbySeedTest, ATileKeepsItsPlayerWhileListedAndOnlyTheOthersChange) {
  // Seeded before the lobby opens, so that the first cycle's draw already depends on the
  // parameter.
  engine::Random::Seed(static_cast<std::uint64_t>(GetParam()));
  std::vector<std::string> everyone;
  for (int i = 1; i <= 10; ++i) everyone.push_back(std::to_string(100 + i));
  answer = Listing(everyone);
  Open();
  Cycle();
  const std::vector<std::string> first = Shown();
  for (const std::string& id : first) EXPECT_EQ(id.rfind("OFP-", 0), std::string::npos) << id;
  EXPECT_EQ(tiles[0]->FacebookIdentifier(), first[0]);  // a numeric identity is a photo's
  // The same list once more: a refresh alone must not move or replace anyone.
  Cycle();
  EXPECT_EQ(Shown(), first);

  // One tile's player leaves the list: only that tile gets someone new, nobody of another tile.
  const std::size_t leaving = static_cast<std::size_t>(GetParam()) % kTiles;
  // Nine players remain listed. Three of them are on the other tiles, so the freed tile has six
  // candidates and needs no built-in profile.
  std::vector<std::string> staying;
  for (const std::string& id : everyone)
    if (id != first[leaving]) staying.push_back(id);
  answer = Listing(staying);
  Cycle();
  const std::vector<std::string> second = Shown();
  // Four different identities show that the newcomer was not taken from another tile.
  EXPECT_EQ(std::set<std::string>(second.begin(), second.end()).size(), std::size_t{kTiles});
  for (std::size_t i = 0; i < kTiles; ++i)
    if (i == leaving)
      EXPECT_NE(second[i], first[i]);
    else
      EXPECT_EQ(second[i], first[i]) << "tile " << i;

  // Only the players of the other tiles are left: a built-in profile fills that tile.
  std::vector<std::string> others;
  // Taken from the second result without the newcomer, who is therefore unlisted now as well.
  // Three listed players for four tiles force the built-in profile.
  for (std::size_t i = 0; i < kTiles; ++i)
    if (i != leaving) others.push_back(second[i]);
  answer = Listing(others);
  Cycle();
  const std::vector<std::string> third = Shown();
  for (std::size_t i = 0; i < kTiles; ++i)
    if (i == leaving)
      EXPECT_EQ(third[i].rfind("OFP-", 0), 0u) << third[i];
    else
      EXPECT_EQ(third[i], second[i]) << "tile " << i;
}

// Range leaves out its end, so the seeds are 0 to 99, and the remainder by four makes each tile
// the leaving one 25 times.
INSTANTIATE_TEST_SUITE_P(Seeds, LobbySeedTest, ::testing::Range(0, 100));

TEST_F(LobbyTest, FewerCandidatesThanTilesEmptyTheRestAndDuplicatesStayUsable) {
  // The same player twice and a level of 0 (the badge stays as it was).
  answer = Player("201") + "," + Player("202", 0) + "," + Player("201");
  // With no built-in profiles, the three entries give only two different players for four tiles.
  Open(0);
  Cycle();
  EXPECT_EQ(Shown()[2], "");
  EXPECT_EQ(Shown()[3], "");
  // Compared as a set because either player may have been drawn for the first tile.
  EXPECT_EQ(std::set<std::string>({Shown()[0], Shown()[1]}), (std::set<std::string>{"201", "202"}));
  for (int i = 0; i < 2; ++i) {
    const bool zero = tiles[i]->PlayerIdentifier() == "202";
    // Open() hid the badge: level 3 of player 201 shows it, while level 0 of player 202 leaves it
    // hidden.
    EXPECT_EQ(tiles[i]->LevelText->GetNode().Parent()->ActiveFlag(), !zero);
  }
  EXPECT_EQ(controller->Players().size(), 2u);
  EXPECT_FALSE(tiles[2]->Button->GetNode().ActiveFlag());

  // One of them goes: its tile is turned and emptied, and the other tile keeps its player.
  const std::vector<std::string> before = Shown();
  answer = Player("201");
  Cycle();
  for (std::size_t i = 0; i < kTiles; ++i)
    EXPECT_EQ(Shown()[i], before[i] == "201" ? "201" : "") << "tile " << i;
  EXPECT_EQ(controller->Players().size(), 1u);
}

TEST_F(LobbyTest, AFailedListEndsTheCycleAndTheNextComesFiveSecondsLater) {
  answer = Player("301") + "," + Player("302");
  Open(0);
  Cycle();
  const std::vector<std::string> shown = Shown();
  // The capture starts after a good cycle, so the counts below cover only the failures this test
  // causes.
  engine::LogCapture log;
  failing = true;
  Cycle();
  EXPECT_EQ(Shown(), shown);  // the tiles keep what they show
  const double failedAt = engine.GetClock().now;
  // A second failure in a row, which must not add another warning to the first.
  Cycle();
  const std::string failure =
      "Leaderboard: Failed to fetch leaderboard data. Error: 1 Message: Could not connect to "
      "server";
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, failure), 1u);  // said once while it lasts
  failing = false;
  Cycle();
  EXPECT_GE(engine.GetClock().now - failedAt, 5.0);
  failing = true;
  Cycle();
  // One warning from the first two failures and one from this failure; the success in between is
  // what allows the second.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, failure), 2u);  // and again after a success
}

TEST_F(LobbyTest, TheDetailPanelShowsAListedPlayerAndIgnoresOtherPositions) {
  answer = Player("401", 5, 2);
  Open(0);
  engine::Node& panel = engine.CreateRoot("Panel");
  // The panel's texts are connected before the cycle and are still empty when the positions
  // outside the list are tried.
  controller->PlayerName = &panel.CreateChild("Name").AddComponent<engine::TextView>();
  controller->PlayerLevel = &panel.CreateChild("Level").AddComponent<engine::TextView>();
  controller->PlayerChips = &panel.CreateChild("Chips").AddComponent<engine::TextView>();
  Cycle();
  // One listed player makes 0 the only valid position, so -1 and 1 are its nearest neighbours on
  // either side. They are tried before position 0, so an empty name shows that nothing was
  // written.
  for (int outside : {-1, 1}) {
    controller->DisplayPlayerStatistics(outside);
    EXPECT_EQ(controller->PlayerName->Text(), "");
  }
  controller->DisplayPlayerStatistics(0);
  EXPECT_EQ(controller->PlayerName->Text(), "P401");
  EXPECT_EQ(controller->PlayerLevel->Text(), "5");
  EXPECT_EQ(controller->PlayerChips->Text(), "1,500");
}

}  // namespace
