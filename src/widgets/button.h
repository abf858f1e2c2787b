// An interface button that plays a click sound and slides in from and out to a screen edge
// through the triggers "SwapInLeft", "SwapInRight", "SwapOutLeft" and "SwapOutRight".
#pragma once

#include <map>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/sound_player.h"
#include "widgets/edge.h"

namespace VelScene {

class VelButton : public engine::Component {
 public:
  // Length of each default slide (InstallDefaultAnimations). Short enough to finish before
  // MoveOut hides the image half a second after its trigger.
  static constexpr float SwapSeconds = 0.35f;

  // Click sound, set by the scene; played only while the player has sound on.
  engine::Ref<engine::SoundPlayer> audioSource;

  // Whether the image is drawn; false without an image.
  bool Visible() const;
  void SetVisible(bool visible);
  bool IsActive() const;
  void SetIsActive(bool active);
  // True when there is a button and it is interactable.
  bool IsInteractable() const;
  void SetIsInteractable(bool interactable);

  // Shows the image and slides in: at once for a delay below 0.01 s, else 0.5 s later.
  void MoveIn(VelEdge edge, float delay);
  // Slides out at once and hides the image 0.5 s later (delay below 0.01 s), or slides out
  // 0.5 s later and hides the image after 1 s. The latest MoveIn or MoveOut wins over any
  // trigger or hide still pending from an earlier one.
  void MoveOut(VelEdge edge, float delay);
  // Plays a state from its beginning (start 0) or from start seconds into it.
  void PlayAnimation(const std::string& name, float start);

  // The trigger last chosen by MoveIn or MoveOut ("" before the first).
  const std::string& TriggerName() const { return triggerName; }

  // Puts slide states on the node's animator (adding one when there is none) for scenes built
  // in code: "Idle" rests where the node is now; each swap state slides it by the design width
  // plus its own width over SwapSeconds, easing out when coming in and in when going out.
  // Call once the node is placed.
  void InstallDefaultAnimations();

 protected:
  void OnWake() override;

 private:
  void FireTrigger();
  void PlaySound() const;

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::ImageView> image;
  engine::Ref<engine::Button> button;
  std::string triggerName;
};

}  // namespace VelScene
