/*
 * Makes cards and chips through factories: each template call sets up one table of animator states
 * and returns a function that builds a new node on every run. The table is captured as a shared
 * pointer to const, so it outlives the call and no node can alter it through that pointer. Cards
 * start with the closed-card picture, while a chip's picture and coin are left for its user to
 * set.
 */
#include "table/scene/table_templates.h"

#include <memory>

#include "engine/ui/accessible.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "model/number_format.h"
#include "table/chips/coin.h"
#include "table/hand/table_timing.h"
#include "widgets/mover.h"

namespace VelScene {

using engine::Ease;
using engine::ScaleTween;
using engine::TweenState;

namespace {
// Where the shrink ends and the growth begins, so the two join without a jump: a 92 by 129 card
// goes down to about 72 by 101.
constexpr float kShrunk = 0.78f;
}

// The state tables are made once per template and shared by every card and chip it builds.
NodeTemplate CardTemplate() {
  auto states = std::make_shared<engine::AnimatorStates>();
  states->AddState(TweenState("Idle", 0.0f, {ScaleTween({1, 1}, {1, 1})}));
  states->AddState(TweenState("Default", 0.0f, {ScaleTween({1, 1}, {1, 1})}));
  states->AddState(TweenState("ScaleDown", 0.2f, {ScaleTween({1, 1}, {kShrunk, kShrunk})}));
  states->AddState(TweenState("ScaleUp", 0.2f, {ScaleTween({kShrunk, kShrunk}, {1, 1})}, "Idle"));
  states->AddState(TweenState("MoveOutLeft", 0.3f, {engine::AlphaTween(1, 0)}));
  states->SetDefaultState("Idle");
  states->AddTrigger("Default", "Default");
  states->AddTrigger("ScaleDown", "ScaleDown");
  // Growing back only from the shrunk state; a card at full size just stays there.
  states->AddTrigger("ScaleUp", "ScaleUp", "ScaleDown");
  states->AddTrigger("ScaleUp", "Idle");
  states->AddTrigger("MoveOutLeft", "MoveOutLeft");
  return [states = std::shared_ptr<const engine::AnimatorStates>(std::move(states))] {
    auto card = std::make_unique<engine::Node>("Card");
    card->Layout().size = kCardSize;
    card->AddComponent<engine::ImageView>(std::string("Cards/Cards_closed"));
    card->AddComponent<engine::Animator>().UseStates(states);
    // Worked out as each card is built, not when the template is made, so the table's timing is
    // asked anew for every card.
    card->AddComponent<VelAnimator>().SetAnimationDuration(
        static_cast<float>(TableTiming::Of(kCardFlightSeconds)));
    return card;
  };
}

NodeTemplate ChipTemplate(engine::Vec2 size) {
  auto states = std::make_shared<engine::AnimatorStates>();
  states->AddState(TweenState("Idle", 0.0f, {ScaleTween({1, 1}, {1, 1})}));
  // The chip appears oversized and settles to its own size: one of 48 starts at 64.8 and is back
  // at 48 after 0.25 seconds.
  states->AddState(
      TweenState("Placed", 0.25f, {ScaleTween({1.35f, 1.35f}, {1, 1}, Ease::OutQuad)}, "Resting"));
  states->AddState(TweenState("Resting", 0.0f, {ScaleTween({1, 1}, {1, 1})}));
  states->AddState(TweenState("ScaleDown", 0.08f, {ScaleTween({1, 1}, {0.88f, 0.88f})}));
  states->AddState(
      TweenState("ScaleUp", 0.12f, {ScaleTween({0.88f, 0.88f}, {1, 1}, Ease::OutBack)}, "Resting"));
  states->SetDefaultState("Idle");
  // Placed starts from Idle but ends in Resting, which looks the same; a chip that has landed
  // therefore does not drop again while PlaceBet stays true.
  states->AddBool("PlaceBet", true, "Placed", "Idle");
  states->AddTrigger("ScaleDown", "ScaleDown");
  states->AddTrigger("ScaleUp", "ScaleUp", "ScaleDown");
  states->AddTrigger("ScaleUp", "Resting");
  return [size, states = std::shared_ptr<const engine::AnimatorStates>(std::move(states))] {
    auto chip = std::make_unique<engine::Node>("Chip");
    chip->Layout().size = size;
    chip->AddComponent<engine::ImageView>();
    // The name below holds this reference and reads the worth when asked, so a value set after
    // building is spoken correctly. Coin and name belong to the same chip.
    auto& coin = chip->AddComponent<VelModel::VelCoin>();
    chip->AddComponent<engine::Button>();
    // Read as its worth, which the chip shows only in its picture.
    chip->AddComponent<engine::AccessibleName>(
        [&coin] { return "Chip " + VelModel::FormatN0(static_cast<long long>(coin.Value())); });
    chip->AddComponent<engine::Animator>().UseStates(states);
    chip->AddComponent<VelAnimator>();
    return chip;
  };
}

}  // namespace VelScene
