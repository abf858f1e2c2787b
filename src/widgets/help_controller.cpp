/*
 * Slides a help panel and a credits panel in and out and switches a blur on and off. Each show or
 * hide call sets one trigger through Fire, which does nothing without an animator; that comes from
 * OnWake or InstallDefaultAnimations. The latter builds the states those triggers lead to from the
 * places the panels have when it is called, so they must stand at their shown position by then.
 */
#include "widgets/help_controller.h"

#include <vector>

#include "engine/core/node.h"
#include "engine/core/screen.h"

namespace VelScene {

void VelHelpController::OnWake() {
  animator = GetNode().GetComponent<engine::Animator>();
}

void VelHelpController::OnStart() {
  if (HelpText) HelpText->SetFontSize(static_cast<float>(FontSize));
}

void VelHelpController::Fire(const std::string& trigger) {
  if (animator) animator->SetTrigger(trigger);
}

void VelHelpController::ShowHelp() {
  Fire("MoveIn");
}
void VelHelpController::HideHelp() {
  Fire("MoveOut");
}
void VelHelpController::ShowCredits() {
  Fire("CreditsMoveIn");
}
void VelHelpController::HideCreadits() {
  Fire("CreditsMoveOut");
}

void VelHelpController::EnableBlur() {
  if (blur) blur->SetEnabled(true);
}

void VelHelpController::DisableBlur() {
  if (blur) blur->SetEnabled(false);
}

void VelHelpController::InstallDefaultAnimations(const std::string& helpPanel,
                                                 const std::string& creditsPanel) {
  engine::Node& node = GetNode();
  engine::Animator* anim = node.GetComponent<engine::Animator>();
  if (!anim) anim = &node.AddComponent<engine::Animator>();
  animator = anim;

  using engine::Ease;
  using engine::PositionTween;
  using engine::Tween;
  struct Slide {
    std::vector<Tween> in, out, hidden;
  };
  const auto slideFor = [&node](const std::string& path) {
    Slide slide;
    const engine::Node* panel = node.Find(path);
    // A path that leads to no panel gives empty lists: the states and triggers are still made, but
    // move nothing for it.
    if (!panel) return slide;
    const engine::Vec2 rest = panel->Layout().position;
    const engine::Vec2 below =
        rest + engine::Vec2{0.0f, engine::Screen::DesignSize().y + panel->Layout().size.y};
    slide.in.push_back(PositionTween(below, rest, Ease::OutQuad, path));
    slide.out.push_back(PositionTween(rest, below, Ease::InQuad, path));
    // Starts and ends at the same point, which holds the panel away while Hidden is the current
    // state.
    slide.hidden.push_back(PositionTween(below, below, Ease::Linear, path));
    return slide;
  };
  Slide help = slideFor(helpPanel);
  Slide credits = slideFor(creditsPanel);
  // One state puts both panels away, as it is the default; each of the others moves just one
  // panel.
  std::vector<Tween> hidden = help.hidden;
  hidden.insert(hidden.end(), credits.hidden.begin(), credits.hidden.end());

  anim->AddState(engine::TweenState("Hidden", 0.0f, std::move(hidden)));
  anim->AddState(engine::TweenState("MoveIn", SlideInSeconds, std::move(help.in)));
  anim->AddState(engine::TweenState("MoveOut", SlideOutSeconds, std::move(help.out)));
  anim->AddState(engine::TweenState("CreditsMoveIn", SlideInSeconds, std::move(credits.in)));
  anim->AddState(engine::TweenState("CreditsMoveOut", SlideOutSeconds, std::move(credits.out)));
  for (const char* name : {"MoveIn", "MoveOut", "CreditsMoveIn", "CreditsMoveOut"})
    anim->AddTrigger(name, name);
  anim->SetDefaultState("Hidden");
}

}  // namespace VelScene
