// The help and credits panel: slides help and credits in and out through the triggers
// "MoveIn", "MoveOut", "CreditsMoveIn" and "CreditsMoveOut", and switches the scene's blur.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/animator.h"
#include "engine/ui/text_view.h"

namespace VelScene {

class VelHelpController : public engine::Component {
 public:
  // Font size the help text gets when the panel starts.
  static inline std::int32_t FontSize = 48;

  // The help text, set by the scene.
  engine::Ref<engine::TextView> HelpText;
  // The effect that blurs the scene behind the panel, handed in by the scene (the engine has no
  // camera to take it from); switching it means enabling or disabling that component.
  engine::Ref<engine::Component> blur;

  void ShowHelp();
  void HideHelp();
  void ShowCredits();
  void HideCreadits();
  void EnableBlur();
  void DisableBlur();

  // For scenes built in code: states for the four triggers on the node's animator (adding one
  // when there is none). The panels are descendants found by path, and rest where they are now;
  // "Hidden" (the default) puts both below the screen, the move-ins slide one up over
  // SlideInSeconds easing out, the move-outs slide it down over SlideOutSeconds easing in.
  // A path that finds nothing leaves that panel alone. Call once the panels are placed.
  static constexpr float SlideInSeconds = 0.4f;
  static constexpr float SlideOutSeconds = 0.3f;
  void InstallDefaultAnimations(const std::string& helpPanel, const std::string& creditsPanel);

 protected:
  void OnWake() override;
  void OnStart() override;

 private:
  void Fire(const std::string& trigger);

  engine::Ref<engine::Animator> animator;
};

}  // namespace VelScene
