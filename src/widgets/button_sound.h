// A button whose only job is its click sound, played while the player has sound on.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/sound_player.h"

namespace VelScene {

class VelButtonSound : public engine::Component {
 public:
  // The click sound, set by the scene; silent while its own object is inactive.
  engine::Ref<engine::SoundPlayer> Audio;

  // Whether the image is drawn; false without an image.
  bool Visible() const;
  void SetVisible(bool visible);

 protected:
  void OnWake() override;

 private:
  void PlaySound() const;

  engine::Ref<engine::ImageView> image;
  engine::Ref<engine::Button> button;
};

}  // namespace VelScene
