/*
 * Keeps a plate of move values in step with the table, or hides it. BuildBestPlayHint makes the
 * control and the plate and hands them to the component; OnStart creates the engine. From then on
 * OnFrame drives everything: it prepares the engine in slices, reads the table's position and
 * calls Show when that differs from the last one. Toggle touches only the preference, `on` and the
 * caption, so the plate follows on the next frame.
 */
#include "table/scene/best_play_hint.h"

#include <chrono>
#include <cstdio>

#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "model/player_preferences.h"
#include "table/hand/best_play_position.h"
#include "table/hand/game_controller.h"
#include "table/scene/table_header.h"
#include "widgets/scene_kit.h"

namespace VelScene {

using engine::Node;
using engine::Vec2;
using VelModel::BestPlayAction;
using VelModel::VelPlayerPreferences;

namespace {

// The memo is built a little each frame so that no frame waits for it.
constexpr double kPrepareSecondsPerFrame = 0.008;
constexpr int kDealsPerSlice = 8;

// Two moves a line, so that the values keep a phone's readable size ("HIT -69   STAND -80").
std::string ValuesLines(const VelModel::BestPlayAnswer& answer) {
  std::string lines;
  char value[64];
  for (std::size_t i = 0; i < answer.values.size(); ++i) {
    const VelModel::BestPlayValue& v = answer.values[i];
    // The separator goes before each entry: none at index 0, a line break at even indexes, three
    // spaces at odd ones. Three values therefore give two entries on the first line and one on the
    // second. The format always writes a sign and rounds to whole chips.
    std::snprintf(value, sizeof value, "%s%s %+.0f",
                  i == 0       ? ""
                  : i % 2 == 0 ? "\n"
                               : "   ",
                  BestPlayWord(v.action), v.chips);
    lines += value;
  }
  return lines;
}

}  // namespace

const char* BestPlayWord(BestPlayAction action) {
  switch (action) {
    case BestPlayAction::Stand: return "STAND";
    case BestPlayAction::Hit: return "HIT";
    case BestPlayAction::Double: return "DOUBLE";
    case BestPlayAction::Split: return "SPLIT";
    case BestPlayAction::Insure: return "INSURE";
    case BestPlayAction::DeclineInsurance: return "NO INSURANCE";
  }
  return "";
}

// `on` is read back from the record instead of being flipped, so it and the caption follow what
// the preferences really hold.
void BestPlayHint::Toggle() {
  VelPlayerPreferences::SetShowBestPlay(!VelPlayerPreferences::ShowBestPlay());
  on = VelPlayerPreferences::ShowBestPlay();
  if (Caption) Caption->SetText(CaptionFor(on));
}

// The deck count is read once, here. OnFrame and Show use the engine without a check, so it has to
// exist before the first frame.
void BestPlayHint::OnStart() {
  engine = std::make_unique<VelModel::BestPlay>(VelController::VelGameController::DeckCount);
  on = VelPlayerPreferences::ShowBestPlay();
  if (Caption) Caption->SetText(CaptionFor(on));
  if (Plate) Plate->SetActive(false);
}

void BestPlayHint::OnFrame(float) {
  if (on && !prepared) {
    const auto began = std::chrono::steady_clock::now();
    // At least one slice runs per frame, so the work advances even when a slice alone outlasts the
    // budget. The clock is read only between slices, so a larger slice makes longer overruns. Once
    // `prepared` is true it stays so.
    do {
      prepared = engine->PrepareSome(kDealsPerSlice);
    } while (!prepared &&
             std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() <
                 kPrepareSecondsPerFrame);
  }
  std::optional<VelModel::BestPlayPosition> now;
  if (on && Game) now = VelController::BestPlayPositionAt(*Game);
  // Forgetting the position matters as much as hiding the plate: if the same position comes back,
  // it differs from the empty one and is shown again.
  if (!now) {
    position.reset();
    shown.reset();
    if (Plate && Plate->ActiveFlag()) Plate->SetActive(false);
    return;
  }
  if (position != now) Show(*now);
}

void BestPlayHint::Show(const VelModel::BestPlayPosition& p) {
  // Stored before the evaluation, so that a position without an answer is not evaluated again on
  // every frame.
  position = p;
  VelModel::BestPlayAnswer answer = engine->Evaluate(p);
  if (!answer.Ok()) {
    // The table showed something the engine does not value: no hint rather than a guess.
    shown.reset();
    if (Plate) Plate->SetActive(false);
    return;
  }
  if (Best) Best->SetText(std::string("BEST: ") + BestPlayWord(answer.Best()));
  if (Values) Values->SetText(ValuesLines(answer) + "\nchips expected");
  // Moved last, because both texts above are made from the answer.
  shown = std::move(answer);
  if (Plate) Plate->SetActive(true);
}

void BuildBestPlayHint(Node& root, VelController::VelGameController& game) {
  // Places are written from the root's corner and shifted by half its size: in a root 540 wide, x
  // 270 becomes 0.
  const Vec2 half = root.Layout().size * 0.5f;
  auto& hint = root.AddComponent<BestPlayHint>();
  hint.Game = &game;

  // The control, beside the sound switch.
  VelButton& toggle = MakeButton(root, "ButtonHints", "", Vec2{142, 104} - half, kSwitchSize,
                                 TableColors::Slate, nullptr);
  if (Node* caption = toggle.GetNode().Find("Label")) {
    hint.Caption = caption->GetComponent<engine::TextView>();
    hint.Caption->SetFontSize(kSwitchFont);
  }
  if (auto* clicks = toggle.GetNode().GetComponent<engine::Button>()) {
    clicks->AddClickAction([ref = engine::Ref<BestPlayHint>(&hint)] {
      if (ref) ref->Toggle();
    });
  }

  // The plate, between the player's cards and the play buttons.
  Node& plate = Place(root, "BestPlayHint", Vec2{270, 586} - half, {500, 104});
  auto& back = plate.AddComponent<engine::ImageView>("", TableColors::Night);
  back.SetCornerRadius(14);
  back.SetAlpha(0.82f);
  hint.Best = &Label(plate, "Best", "", {0, -36}, {480, 22}, 17, TableColors::Gold, true);
  hint.Values = &Label(plate, "Values", "", {0, 12}, {480, 66}, 17, TableColors::Cream);
  hint.Values->SetFit(engine::TextFit::Shrink);
  hint.Plate = &plate;
}

}  // namespace VelScene
