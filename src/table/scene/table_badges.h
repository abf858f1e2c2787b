// What the seats' bubbles show: totals the way players read them ("8/18" for a soft hand), the
// result of each split hand in its own colour with what it paid, and the marker over the split
// hand being played.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text_view.h"
#include "table/hand/game_state.h"

namespace VelController {
class VelBetController;
class VelGameController;
class VelPlayerController;
}  // namespace VelController

namespace VelScene {

// A totals text drawn in one line: a soft hand's "18\n----\n8" shows as "8/18" while the hand
// is played and as "18" once it is over.
class TotalsTextView : public engine::TextView {
 public:
  using engine::TextView::TextView;
  void Draw(engine::DrawList& out, const engine::DrawContext& ctx) const override;
  static std::string Shown(const std::string& text, bool handOver = false);
  // From the dealer's play on: no card changes a total any more.
  static bool HandOver(VelModel::VelGameState state);
};

// Shows a seat's result word ("Won", "Push", "Lost", "Bust") in the colour of that result, with
// what the hand brought, net, once it is settled ("WON +100"). The word itself stays in the seat's
// result text; Shown is the label drawn in its place.
class ResultBubbleLook : public engine::Component {
 public:
  engine::Ref<engine::TextView> Word;
  engine::Ref<engine::TextView> Shown;
  engine::Ref<engine::ImageView> Plate;
  engine::Ref<VelController::VelGameController> Game;
  engine::Ref<VelController::VelPlayerController> Seat;
  // The label for a word and the stake of its hand (0 before the hand is settled).
  static std::string Label(const std::string& word, int stake, bool settled);

 protected:
  void OnFrame(float dt) override;
};

// Keeps a seat's totals badge beside its last card, or under it while the hands are split (so
// that it never lies over the other hand's cards).
class TotalsBadgeSide : public engine::Component {
 public:
  engine::Ref<VelController::VelPlayerController> Seat;
  static constexpr engine::Vec2 kBeside{-0.06f, 0.5f};
  static constexpr engine::Vec2 kBelow{1.0f, -2.05f};

 protected:
  void OnFrame(float dt) override;
};

// A badge of a hand's totals (hidden until popped): one line ("8/18" for a soft hand), held by
// its left edge so that it sits beside the card it is attached to rather than over it. Returns
// its text.
engine::TextView& MakeTotalsBadge(engine::Node& parent, const std::string& name,
                                  engine::Vec2 anchor, engine::Vec2 size, float fontSize);

// The insurance stack's caption with its stake ("INSURANCE 150"), shown while the stack is: the
// insurance stays apart from the stake the bet bubble shows.
class InsuranceCaption : public engine::Component {
 public:
  engine::Ref<engine::TextView> Text;
  engine::Ref<VelController::VelBetController> Bets;

 protected:
  void OnFrame(float dt) override;
};

// Floats over the first card of the split hand being played; hidden at any other time.
class SplitHandMarker : public engine::Component {
 public:
  engine::Ref<VelController::VelGameController> Game;

 protected:
  void OnFrame(float dt) override;
};

}  // namespace VelScene
