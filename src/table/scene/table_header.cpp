#include "table/scene/table_header.h"

#include <string>

#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/mask.h"
#include "model/number_format.h"
#include "model/player_preferences.h"
#include "online/player_view.h"
#include "services/ad_controller.h"
#include "table/chips/bet_controller.h"
#include "table/hand/game_controller.h"
#include "table/hand/player_controller.h"
#include "widgets/scene_kit.h"

namespace VelScene {

using VelModel::VelGameState;
using VelModel::VelPlayerPreferences;

void SoundToggle::OnStart() {
  if (Caption) Caption->SetText(CaptionFor(VelPlayerPreferences::SoundEnabled()));
}

void SoundToggle::Toggle() {
  const bool on = !VelPlayerPreferences::SoundEnabled();
  VelPlayerPreferences::SetSoundEnabled(on);
  if (const auto& music = VelController::VelAdController::Instance().BackgroundMusic)
    on ? music->Play() : music->Pause();
  if (Caption) Caption->SetText(CaptionFor(on));
}

void LevelUpNote::OnStart() {
  shown = VelPlayerPreferences::PlayerLevel();
}

// The level is read once per hand, when the hand is over and its experience has been counted.
void LevelUpNote::OnFrame(float /*dt*/) {
  const VelGameState state = VelController::VelGameController::GameState();
  if (state == VelGameState::DealCards) handRunning = true;
  if (!handRunning || state != VelGameState::GameOver) return;
  handRunning = false;
  const int level = VelPlayerPreferences::PlayerLevel();
  if (level == shown) return;
  const bool rose = level > shown;
  shown = level;
  if (Level) Level->SetText(std::to_string(level));
  if (rose && Note) table::ShowPopNote(*Note, "LEVEL UP!  " + std::to_string(level));
}

}  // namespace VelScene

namespace table {

using engine::Color;
using engine::Node;
using engine::TextFit;
using engine::Vec2;
using VelController::VelGameController;
using namespace VelScene;

namespace {

// A label that keeps to its box.
engine::TextView& Fitted(Node& parent, const std::string& name, const std::string& text,
                         Vec2 centre, Vec2 size, float fontSize, Color color, bool bold,
                         TextFit fit, engine::TextAlign align = engine::TextAlign::Center) {
  auto& label = Label(parent, name, text, centre, size, fontSize, color, bold);
  label.SetFit(fit);
  label.SetAlign(align);
  return label;
}

// The player's name and picture; the seats log their bets under this name. The placeholder
// shows whenever neither an avatar nor a photo is put over it.
void Profile(Node& bar, VelGameController& game, Vec2 pictureAt, Vec2 nameAt, Vec2 nameSize) {
  Node& node = Place(bar, "PlayerProfile", {0, 0}, bar.Layout().size);
  auto& profile = node.AddComponent<VelModel::VelPlayer>();
  Node& frame = Picture(node, "Avatar", "UI/Avatar", pictureAt, {40, 40});
  auto& mask = frame.AddComponent<engine::Mask>();
  mask.SetEnabled(false);
  profile.PictureMask = &mask;
  auto hiddenPicture = [&frame](const char* name) {
    Node& picture = Picture(frame, name, "", {0, 0}, frame.Layout().size);
    picture.SetActive(false);
    return picture.GetComponent<engine::ImageView>();
  };
  profile.Picture = hiddenPicture("Picture");
  profile.AvatarPicture = hiddenPicture("AvatarPicture");
  profile.NameField = &Fitted(node, "PlayerName", "", nameAt, nameSize, 17, TableColors::Cream,
                              true, TextFit::Ellipsis, engine::TextAlign::Left);
  game.PlayerProfile = &profile;
  if (game.PlayerController) game.PlayerController->Player = &profile;
  if (game.SplitPlayerController) game.SplitPlayerController->Player = &profile;
}

// The city and the table's stakes, one above the other in a column 136 wide. Stakes longer
// than a dozen characters ("2,000 - 100,000" and up) would shrink out of reading there: they
// break after the dash onto a second line, and the city moves up to make room.
void TableLimits(Node& bar, Vec2 centre) {
  constexpr Vec2 kColumn{136, 20};
  constexpr std::size_t kLongestOneLine = 12;
  const std::string minimum = VelModel::FormatN0(VelGameController::MinimumBet);
  const std::string maximum = VelModel::FormatN0(VelGameController::MaximumBet);
  std::string limits = minimum + " - " + maximum;
  const bool twoLines = limits.size() > kLongestOneLine;
  if (twoLines) limits = minimum + " -\n" + maximum;
  Fitted(bar, "City", VelModel::VelCityTitle(VelGameController::CurrentCity),
         centre + Vec2{0, twoLines ? -21.0f : -9.0f}, kColumn, 17, TableColors::Gold, true,
         TextFit::Shrink);
  Fitted(bar, "Limits", limits, centre + Vec2{0, twoLines ? 10.0f : 12.0f},
         {kColumn.x, twoLines ? 42.0f : kColumn.y}, 17, TableColors::Cream, false, TextFit::Shrink);
}

}  // namespace

engine::TextView& PopNote(Node& parent, const std::string& name, Vec2 at, Vec2 size) {
  Node& note = Place(parent, name, at, size);
  note.AddComponent<engine::ImageView>(std::string(), TableColors::Gold).SetCornerRadius(16);
  auto& text =
      Label(note, "Text", "", {0, 1}, {size.x - 10, size.y - 2}, 17, TableColors::Ink, true);
  text.SetFit(TextFit::Shrink);
  auto& animator = note.AddComponent<engine::Animator>();
  using engine::AlphaTween;
  using engine::ScaleTween;
  animator.AddState(engine::TweenState("Hidden", 0.0f, {AlphaTween(0, 0)}));
  animator.AddState(engine::TweenState(
      "Show", 0.35f, {AlphaTween(0, 1), ScaleTween({0.5f, 0.5f}, {1, 1}, engine::Ease::OutBack)},
      "Hold"));
  animator.AddState(engine::TweenState("Hold", 2.2f, {AlphaTween(1, 1)}, "Fade"));
  animator.AddState(engine::TweenState("Fade", 0.5f, {AlphaTween(1, 0)}, "Hidden"));
  animator.SetDefaultState("Hidden");
  animator.AddTrigger("Show", "Show");
  note.SetAlpha(0);
  return text;
}

void ShowPopNote(engine::TextView& note, const std::string& text) {
  note.SetText(text);
  if (Node* plate = note.GetNode().Parent())
    if (auto* animator = plate->GetComponent<engine::Animator>()) animator->SetTrigger("Show");
}

void BuildTableHeader(Node& root, VelGameController& game, VelController::VelBetController& bets) {
  const Vec2 half = root.Layout().size * 0.5f;
  Node& bar = Place(root, "TopBar", Vec2{270, 32} - half, {540, 64});
  bar.AddComponent<engine::ImageView>(std::string(), Color{0.03f, 0.05f, 0.08f, 0.72f});
  // Positions are screen x within the bar's height; each box ends before the next one begins.
  auto x = [](float screenX, float y) { return Vec2{screenX - 270, y}; };
  // A hair under the bar's middle, so that its fingertip's hit area ends at the screen's top.
  game.ButtonMenu = &MakeButton(bar, "ButtonMenu", "LOBBY", x(46, 1.5f), {80, 42},
                                TableColors::Slate, [&game] { game.QuitGame(); });
  Profile(bar, game, x(108, 0), x(179, -9), {94, 24});                              // 132 .. 226
  Label(bar, "LevelCaption", "LEVEL", x(163, 13), {62, 20}, 17, TableColors::Gold)  // 132 .. 194
      .SetAlign(engine::TextAlign::Left);
  auto& level = Fitted(bar, "PlayerLevel", "1", x(211, 13), {30, 20}, 17, TableColors::Gold, true,
                       TextFit::Shrink, engine::TextAlign::Left);  // 196 .. 226
  game.PlayerLevel = &level;
  TableLimits(bar, x(298, 0));                                      // 230 .. 366
  Picture(bar, "CashChip", "Chips/Chips_1K", x(379, 0), {22, 22});  // 368 .. 390
  // Wide enough for the largest balance, "2,147,483,647", at the smallest size a phone reads.
  bets.CashField = &Fitted(bar, "Cash", "0", x(465, 0), {146, 30}, 24, TableColors::Gold, true,
                           TextFit::Shrink, engine::TextAlign::Left);  // 392 .. 538

  // The sound switch, on the felt under the bar's left end (the hints switch beside it: each
  // keeps a fingertip's hit area clear of the other and of LOBBY).
  VelButton& sound = MakeButton(root, "ButtonSound", "", Vec2{50, 104} - half, kSwitchSize,
                                TableColors::Slate, nullptr);
  auto* toggle = &sound.GetNode().AddComponent<SoundToggle>();
  if (Node* caption = sound.GetNode().Find("Label")) {
    toggle->Caption = caption->GetComponent<engine::TextView>();
    toggle->Caption->SetFontSize(kSwitchFont);
  }
  if (auto* clicks = sound.GetNode().GetComponent<engine::Button>()) {
    clicks->AddClickAction([ref = engine::Ref<SoundToggle>(toggle)] {
      if (ref) ref->Toggle();
    });
  }

  auto& watch = root.AddComponent<LevelUpNote>();
  watch.Level = &level;
  // The note under the bar that pops up when the level rises.
  watch.Note = &PopNote(root, "LevelUpNote", Vec2{300, 104} - half, {170, 32});
}

}  // namespace table
