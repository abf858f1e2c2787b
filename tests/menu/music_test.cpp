// The background music: made on the first visit of the menu, kept by the advertising controller
// across every scene change (it plays on at the table), paused and played by the sound switches,
// and not made at all on a visit that stops at the update panel.
#include "art/lounge_music.h"
#include "engine/ui/music_player.h"
#include "menu/menu_fixture.h"
#include "platform/sandbox/remote_config_sandbox.h"
#include "services/ad_controller.h"
#include "table/scene/table_header.h"

namespace menu_test {
namespace {

using VelController::VelAdController;
using VelModel::VelPlayerPreferences;

class MusicTest : public MenuTest {
 protected:
  engine::MusicPlayer* Music() const { return VelAdController::Instance().BackgroundMusic.Get(); }
  std::size_t Players() const { return engine.FindAll<engine::MusicPlayer>().size(); }
  void PlayATableAndComeBack() {
    MenuController()->StartOfflineGame();
    runner.Frames(2);
    ASSERT_EQ(engine.SceneName(), "GamePlay");
    OpenMenu();
    ASSERT_EQ(engine.SceneName(), "MainMenu");
  }
};

TEST_F(MusicTest, TheFirstVisitStartsTheMusicWhichPlaysOnThroughTablesAndLaterVisits) {
  const int startsBefore = engine::Music::Now().starts;
  OpenMenu();
  engine::MusicPlayer* music = Music();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_EQ(engine::Music::Now().clip, art::kLoungeMusic);
  EXPECT_TRUE(music->GetNode().KeptAcrossScenes());

  MenuController()->StartOfflineGame();
  runner.Frames(2);
  ASSERT_EQ(engine.SceneName(), "GamePlay");
  EXPECT_EQ(Music(), music);
  EXPECT_TRUE(music->IsPlaying()) << "nothing at the table pauses it";
  // The table's own sound switch pauses and plays it like the menu's.
  auto* toggle = engine.FindFirst<VelScene::SoundToggle>();
  ASSERT_NE(toggle, nullptr);
  toggle->Toggle();
  EXPECT_TRUE(music->IsPaused());
  toggle->Toggle();
  EXPECT_TRUE(music->IsPlaying());

  OpenMenu();
  PlayATableAndComeBack();
  EXPECT_EQ(Music(), music) << "later visits take the same music";
  EXPECT_EQ(Players(), 1u);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_EQ(engine::Music::Now().starts, startsBefore + 1) << "never started over";
}

TEST_F(MusicTest, SoundSwitchedOffKeepsTheMusicPausedUntilItIsSwitchedOn) {
  VelPlayerPreferences::SetSoundEnabled(false);
  OpenMenu();
  engine::MusicPlayer* music = Music();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->IsPaused());
  Menu* menu = MenuController();
  EXPECT_TRUE(menu->ButtonSoundOff->ActiveFlag());

  menu->EnableSound();
  EXPECT_TRUE(VelPlayerPreferences::SoundEnabled());
  EXPECT_TRUE(music->IsPlaying());
  menu->DisableSound();
  EXPECT_FALSE(VelPlayerPreferences::SoundEnabled());
  EXPECT_TRUE(music->IsPaused());

  // Paused when leaving, paused at the table, and still paused on the next visit.
  PlayATableAndComeBack();
  EXPECT_EQ(Music(), music);
  EXPECT_TRUE(music->IsPaused());
  MenuController()->EnableSound();
  EXPECT_TRUE(music->IsPlaying());
}

TEST_F(MusicTest, AVisitThatStopsAtTheUpdatePanelMakesNoMusic) {
  auto config = std::make_unique<engine::SandboxRemoteConfig>();
  config->RefreshFromJson(R"({"PlayStoreGameVersion": 9999})");
  engine::InstallRemoteConfig(std::move(config));
  OpenMenu();
  ASSERT_TRUE(Shown("UpdateAvailablePanel"));
  EXPECT_EQ(Music(), nullptr);
  EXPECT_EQ(Players(), 0u);
  EXPECT_EQ(engine::Music::Now().owner, 0u);
  // The switches still work without music.
  MenuController()->DisableSound();
  MenuController()->EnableSound();
  EXPECT_EQ(Players(), 0u);
}

}  // namespace
}  // namespace menu_test
