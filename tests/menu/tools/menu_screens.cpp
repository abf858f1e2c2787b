// Walks through the menu in a window (or headless) and saves pictures of what people look at:
// the first launch, the menu, each panel, the table cards and a return from the table.
//
//   menu_screens OUT_DIR [--headless] [--size WIDTHxHEIGHT] [--long-name]
//
// Under Xvfb: xvfb-run -a -s "-screen 0 1080x1920x24" menu_screens /tmp/shots
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "art/menu_art.h"
#include "art/table_art.h"
#include "engine/core/app_info.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/services/http.h"
#include "menu/main_menu_controller.h"
#include "menu/menu_scene.h"
#include "menu/table_list.h"
#include "model/player_preferences.h"
#include "online/online_player_controller.h"
#include "platform/curl/curl_http.h"
#include "support/screen_director.h"
#include "table/hand/game_controller.h"
#include "table/scene/placement.h"
#include "table/scene/table_scene.h"

namespace {

using engine::NextFrame;
using engine::Sequence;
using engine::WaitSeconds;
using VelController::VelMainMenuController;

// The shown node of that name: several panels share button names ("ButtonYes"), and only the
// open one can be tapped.
engine::Node* ShownNamed(engine::Node& node, std::string_view name) {
  // A hidden node ends the search of its whole branch, so a button in a closed panel is never
  // found. The search goes depth first and a node is tested before its children, so the first
  // match in tree order wins.
  if (!node.ActiveWithParents()) return nullptr;
  if (node.Name() == name) return &node;
  for (const auto& child : node.Children())
    if (engine::Node* found = ShownNamed(*child, name)) return found;
  return nullptr;
}

// Searches the current engine's roots in order; nullptr means that no shown node has the name.
engine::Node* Named(const char* name) {
  for (engine::Node* root : engine::Engine::Current().Roots())
    if (engine::Node* found = ShownNamed(*root, name)) return found;
  return nullptr;
}

// Plays one fixed tour as a coroutine, driving the menu mostly by queued touches and saving a
// picture at each stop. The helpers are coroutines too, so a step ends only when its last frame
// has passed.
class Director : public support::ScreenDirector<Director> {
  // One finger goes down, moves in equal steps and lifts, with a frame after each event so that
  // the phases arrive one at a time. From x 420 to 180 in 8 steps it moves 30 a frame and the last
  // move lands on the end point. With 0 steps the loop is skipped, which makes a tap.
  static Sequence Touch(engine::Vec2 from, engine::Vec2 to, int steps) {
    auto& input = engine::Engine::Current().GetInput();
    input.QueueTouch(99, engine::TouchPhase::Began, from);
    co_await NextFrame{};
    for (int i = 1; i <= steps; ++i) {
      input.QueueTouch(99, engine::TouchPhase::Moved,
                       engine::Lerp(from, to, static_cast<float>(i) / steps));
      co_await NextFrame{};
    }
    input.QueueTouch(99, engine::TouchPhase::Ended, to);
    co_await NextFrame{};
  }
  // The point is worked out before the first frame passes, so the node need not outlive the tap it
  // causes. A missing node is reported and the tour goes on, which leaves the later pictures to be
  // taken from whatever screen is open.
  static Sequence Tap(const char* name) {
    if (engine::Node* node = Named(name)) {
      const engine::Vec2 p = VelScene::ScreenPoint(*node);
      co_await Touch(p, p, 0);
    } else {
      std::fprintf(stderr, "no %s to tap\n", name);
    }
  }
  // A node of the menu by its path, for names that several panels use.
  static Sequence TapPath(const char* path) {
    // With no menu in the scene the path counts as not found, and the miss is reported as in Tap.
    if (engine::Node* node = Menu() ? Menu()->GetNode().Find(path) : nullptr) {
      const engine::Vec2 p = VelScene::ScreenPoint(*node);
      co_await Touch(p, p, 0);
    } else {
      std::fprintf(stderr, "no %s to tap\n", path);
    }
  }
  // Looked up on each call and not kept, since the tour leaves the menu for the table and comes
  // back.
  static VelMainMenuController* Menu() {
    return engine::Engine::Current().FindFirst<VelMainMenuController>();
  }

 public:
  // The steps depend on their order: each starts from the screen the one before left open, and the
  // waits give panels and scenes time to settle before the next touch or picture.
  static Sequence Script(Director* self) {
    co_await WaitSeconds{1.2};
    self->Shot("01_first_launch.png");
    co_await Tap("ButtonGuest");
    co_await WaitSeconds{2.0};
    self->Shot("02_menu.png");

    co_await Tap("Avatar");
    co_await WaitSeconds{0.3};
    co_await Tap("Avatar4");
    co_await WaitSeconds{0.3};
    self->Shot("03_profile.png");
    co_await Tap("ButtonSave");
    co_await WaitSeconds{0.3};

    co_await Tap("ButtonSettings");
    co_await WaitSeconds{0.3};
    co_await Tap("Theme2");
    co_await WaitSeconds{0.3};
    self->Shot("04_settings.png");
    // The panel is switched off directly, so that the next tap meets the menu and not the panel
    // over it.
    Menu()->GetNode().Find("SettingsPanel")->SetActive(false);

    co_await Tap("ButtonShop");
    co_await WaitSeconds{0.3};
    self->Shot("05_store.png");
    Menu()->GetNode().Find("StorePanel")->SetActive(false);

    co_await Tap("Tables");
    co_await WaitSeconds{0.6};
    self->Shot("06_table_cards.png");
    co_await Touch({420, 480}, {180, 480}, 8);
    co_await WaitSeconds{0.6};
    co_await Touch({420, 480}, {180, 480}, 8);
    co_await WaitSeconds{0.6};
    self->Shot("07_table_cards_swiped.png");
    co_await Tap("ButtonBack");
    co_await WaitSeconds{0.5};

    co_await Touch({420, 420}, {160, 420}, 8);
    co_await WaitSeconds{0.6};
    self->Shot("08_menu_row_swiped.png");
    co_await Tap("PrivateMatch");
    co_await WaitSeconds{0.6};
    self->Shot("09_private_match.png");
    Menu()->HidePrivateMatchPanel();
    co_await WaitSeconds{0.5};

    VelModel::VelPlayerPreferences::SetLevelRewarded(1);  // levels 2 and 3 reached, unpaid
    VelModel::VelPlayerPreferences::SetPlayerLevel(3);
    // The panel is asked for only after both preferences are set, since they are what makes levels
    // 2 and 3 due.
    Menu()->DisplayLevelProgressPanel();
    co_await WaitSeconds{0.3};
    self->Shot("10_level_up.png");
    co_await Tap("ButtonYes");
    co_await WaitSeconds{0.6};

    Menu()->GetNode().Find("RateUsPanel")->SetActive(true);
    co_await WaitSeconds{0.2};
    self->Shot("11_rate_us.png");
    Menu()->GetNode().Find("RateUsPanel")->SetActive(false);
    // Escape is sent once the rating panel is off, so that it reaches the bare menu and brings up
    // the quit question.
    engine::Engine::Current().GetInput().QueueKey({engine::Key::Escape});
    co_await WaitSeconds{0.3};
    self->Shot("12_quit.png");
    Menu()->GetNode().Find("QuitPanel")->SetActive(false);
    co_await Tap("ButtonVideo");
    co_await WaitSeconds{0.3};
    self->Shot("13_no_video.png");
    Menu()->GetNode().Find("AdUnavailablePanel")->SetActive(false);

    if (auto* lobby =
            engine::Engine::Current().FindFirst<VelController::VelOnlinePlayerController>();
        lobby) {
      // Every listed player's details, from the tiles' own buttons.
      for (std::size_t i = 0; i < lobby->Players().size() && i < lobby->OnlinePlayers.size(); ++i) {
        // The loop stops at the shorter of the two lists, and a tile that is absent or has no
        // button is passed over, so the picture numbers may have gaps.
        if (!lobby->OnlinePlayers[i] || !lobby->OnlinePlayers[i]->Button) continue;
        const engine::Vec2 p = VelScene::ScreenPoint(lobby->OnlinePlayers[i]->Button->GetNode());
        co_await Touch(p, p, 0);
        co_await WaitSeconds{0.3};
        self->Shot("14_player_details_" + std::to_string(i) + ".png");
        // Closed before the next round, or the details would lie over the next tile to be tapped.
        Menu()->GetNode().Find("PlayerDetailsPanel")->SetActive(false);
      }
    }

    // HOW TO PLAY: the rules from the top, scrolled to the end, and the credits.
    co_await Tap("ButtonHowToPlay");
    co_await WaitSeconds{0.6};
    self->Shot("17_how_to_play.png");
    // The finger moves up 540 in 10 steps of 54, which pulls the later rules into view.
    co_await Touch({270, 700}, {270, 160}, 10);
    co_await WaitSeconds{0.3};
    self->Shot("18_how_to_play_scrolled.png");
    co_await Tap("ButtonCredits");
    co_await WaitSeconds{0.6};
    self->Shot("19_credits.png");
    co_await TapPath("HowToPlay/CreditsPanel/ButtonBack");  // the table cards have a BACK too
    co_await WaitSeconds{0.5};
    // The credits were opened from the help panel, so they are left first and the help panel after
    // them.
    co_await TapPath("HowToPlay/HelpPanel/ButtonClose");
    co_await WaitSeconds{0.5};

    co_await Tap("QuickPlay");
    co_await WaitSeconds{1.5};
    self->Shot("15_table.png");
    // If the table did not open there is no game to quit, and the tour still goes on to its next
    // picture.
    if (auto* game = engine::Engine::Current().FindFirst<VelController::VelGameController>())
      game->QuitGame();
    co_await WaitSeconds{1.5};
    self->Shot("16_back_from_table.png");

    // A table chosen from the cards: LOBBY comes back to the cards, on that table.
    Menu()->StartMultiplayerGame();
    co_await WaitSeconds{0.6};
    co_await Touch({420, 480}, {180, 480}, 8);
    co_await WaitSeconds{0.6};
    co_await Tap("ButtonPlay");
    co_await WaitSeconds{1.5};
    if (auto* game = engine::Engine::Current().FindFirst<VelController::VelGameController>())
      game->QuitGame();
    co_await WaitSeconds{1.5};
    self->Shot("20_back_to_tables.png");
    // Ends the run from inside the tour, after the last picture.
    engine::AppInfo::Quit();
  }
};

}  // namespace

int main(int argc, char** argv) {
  const auto options = support::StartScreenTool(argc, argv, "menu_screens");
  if (!options) return 2;
  // A fixed seed, set before any scene is built, lets repeated runs draw the same random numbers.
  engine::Random::Seed(5);
  // Long values show whether the texts still fit: a name of 22 characters and a cash amount of ten
  // digits. They are stored before the scene loads, so the first picture already has them.
  if (options->longName) {
    VelModel::VelPlayerPreferences::SetAvailableCash(1234567890);
    VelModel::VelPlayerPreferences::SetName("Maximiliano Fitzgerald");
    VelModel::VelPlayerPreferences::SetPlayerXP(123456);
  }
  art::RegisterTableArt();
  art::RegisterMenuArt();

  // With a leaderboard service in the environment (scripts/online_local.sh's, say) the lobby
  // lists its players.
  if (std::getenv("ORVANTA_LEADERBOARD_URL"))
    engine::InstallHttp(std::make_unique<engine::CurlHttpClient>());

  engine::Engine engine;
  // Both scenes are registered before the first load, because the tour goes from the menu to the
  // table and back.
  table::RegisterGamePlayScene(engine);
  menu::RegisterMainMenuScene(engine,
                              VelModel::ParseTableList(VelModel::ShippedTableListText()).tables);
  engine.LoadScene(menu::kMainMenuScene);
  engine::Node& director = engine.CreateRoot("Director");
  // Without this the director would go with the menu scene when the table loads, and the tour
  // would stop halfway.
  director.KeepAcrossScenes();
  director.AddComponent<Director>().folder = options->folder;

  const int status = support::RunScreenTool(engine, *options, 60 * 90);
  // The status is held in a variable so that the HTTP client can be let go before main returns.
  engine::InstallHttp(nullptr);
  return status;
}
