// Switches a canvas to its tall-screen layout: on screens at least twice as tall as wide its
// animator gets the trigger `trigger` + "Tall"; on any other screen the animator is switched off.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/animator.h"

namespace VelScene {

class VelCanvas : public engine::Component {
 public:
  // Prefix of the tall-screen trigger, set by the scene.
  std::string trigger;

  void EnableAnimator();
  void DisableAnimator();

  // For scenes built in code: puts the state and trigger `trigger` + "Tall" on the node's
  // animator (adding one when there is none). The state moves the node from where it is now by
  // the offset over TallSeconds, easing out, and stays there. Like `trigger`, it must be in place
  // before the node goes live (build the node off the tree, then attach it).
  static constexpr float TallSeconds = 0.3f;
  void InstallDefaultAnimations(engine::Vec2 tallOffset);

 protected:
  void OnWake() override;

 private:
  engine::Ref<engine::Animator> animator;
};

}  // namespace VelScene
