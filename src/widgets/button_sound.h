// A button whose only job is its click sound, played while the player has sound on.
#pragma once

#include "engine/button.h"
#include "engine/component.h"
#include "engine/image_view.h"
#include "engine/ref.h"
#include "engine/sound_player.h"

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
