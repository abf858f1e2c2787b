/*
 * Plays a click sound when the node's button is pressed: OnWake finds the button and hooks
 * PlaySound to its click, so a node without one stays silent.
 */
#include "widgets/button_sound.h"

#include "engine/core/node.h"
#include "model/player_preferences.h"

namespace VelScene {

void VelButtonSound::OnWake() {
  image = GetNode().GetComponent<engine::ImageView>();
  button = GetNode().GetComponent<engine::Button>();
  if (button) {
    // The Ref is tested at each click instead of using a bare this.
    button->AddClickAction([self = engine::Ref<VelButtonSound>(this)] {
      if (self) self->PlaySound();
    });
  }
}

void VelButtonSound::PlaySound() const {
  if (Audio && VelModel::VelPlayerPreferences::SoundEnabled() &&
      Audio->GetNode().ActiveWithParents())
    Audio->Play();
}

bool VelButtonSound::Visible() const {
  return image && image->Enabled();
}

void VelButtonSound::SetVisible(bool visible) {
  if (image) image->SetEnabled(visible);
}

}  // namespace VelScene
