/*
 * Makes cards and chips through factories whose returned functions do all the work: each run
 * creates a node, adds its components and fills in that node's own animator states and triggers.
 * Nothing is shared between the nodes, so changing the states of one leaves the others alone.
 * Callers pick a state by firing a trigger or setting PlaceBet, and timed states such as ScaleUp
 * and Placed pass on to a resting state by themselves.
 */
#include "table/table_templates.h"

#include "engine/animator.h"
#include "engine/button.h"
#include "engine/image_view.h"
#include "table/coin.h"
#include "table/table_timing.h"
#include "widgets/mover.h"

namespace VelScene {

using engine::Ease;
using engine::ScaleTween;
using engine::TweenState;

namespace {
// Shared by ScaleDown and ScaleUp; with different values the card would jump in size as it starts
// to grow.
constexpr float kShrunk = 0.78f;
}

NodeTemplate CardTemplate() {
  return [] {
    auto card = std::make_unique<engine::Node>("Card");
    card->Layout().size = kCardSize;
    card->AddComponent<engine::ImageView>(std::string("Cards/Cards_closed"));
    auto& animator = card->AddComponent<engine::Animator>();
    animator.AddState(TweenState("Idle", 0.0f, {ScaleTween({1, 1}, {1, 1})}));
    animator.AddState(TweenState("Default", 0.0f, {ScaleTween({1, 1}, {1, 1})}));
    animator.AddState(TweenState("ScaleDown", 0.2f, {ScaleTween({1, 1}, {kShrunk, kShrunk})}));
    animator.AddState(
        TweenState("ScaleUp", 0.2f, {ScaleTween({kShrunk, kShrunk}, {1, 1})}, "Idle"));
    // Despite its name this state only fades the card out over 0.3 seconds; it changes no
    // position.
    animator.AddState(TweenState("MoveOutLeft", 0.3f, {engine::AlphaTween(1, 0)}));
    animator.SetDefaultState("Idle");
    animator.AddTrigger("Default", "Default");
    animator.AddTrigger("ScaleDown", "ScaleDown");
    // Growing back only from the shrunk state; a card at full size just stays there.
    animator.AddTrigger("ScaleUp", "ScaleUp", "ScaleDown");
    animator.AddTrigger("ScaleUp", "Idle");
    animator.AddTrigger("MoveOutLeft", "MoveOutLeft");
    // Sets the mover's time, which is separate from the animator's state lengths above.
    card->AddComponent<VelAnimator>().SetAnimationDuration(
        static_cast<float>(TableTiming::Of(kCardFlightSeconds)));
    return card;
  };
}

NodeTemplate ChipTemplate(engine::Vec2 size) {
  // The size is copied into the function, which runs after this call has returned.
  return [size] {
    auto chip = std::make_unique<engine::Node>("Chip");
    chip->Layout().size = size;
    chip->AddComponent<engine::ImageView>();
    chip->AddComponent<VelModel::VelCoin>();
    chip->AddComponent<engine::Button>();
    auto& animator = chip->AddComponent<engine::Animator>();
    animator.AddState(TweenState("Idle", 0.0f, {ScaleTween({1, 1}, {1, 1})}));
    animator.AddState(TweenState("Placed", 0.25f,
                                 {ScaleTween({1.35f, 1.35f}, {1, 1}, Ease::OutQuad)}, "Resting"));
    animator.AddState(TweenState("Resting", 0.0f, {ScaleTween({1, 1}, {1, 1})}));
    animator.AddState(TweenState("ScaleDown", 0.08f, {ScaleTween({1, 1}, {0.88f, 0.88f})}));
    // Starts at the 0.88 where ScaleDown stops, so an 84 chip grows from about 74; OutBack carries
    // it slightly past full size before it settles.
    animator.AddState(TweenState("ScaleUp", 0.12f,
                                 {ScaleTween({0.88f, 0.88f}, {1, 1}, Ease::OutBack)}, "Resting"));
    animator.SetDefaultState("Idle");
    // Only an Idle chip takes this step. Since Placed leads to Resting, the drop plays once even
    // if PlaceBet stays true.
    animator.AddBool("PlaceBet", true, "Placed", "Idle");
    animator.AddTrigger("ScaleDown", "ScaleDown");
    animator.AddTrigger("ScaleUp", "ScaleUp", "ScaleDown");
    animator.AddTrigger("ScaleUp", "Resting");
    chip->AddComponent<VelAnimator>();
    return chip;
  };
}

}  // namespace VelScene
