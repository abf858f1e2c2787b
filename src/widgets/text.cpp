/*
 * Mirrors one string into both labels and reads it back from the diffuse one, skipping missing
 * labels.
 */
#include "widgets/text.h"

namespace VelScene {

std::string VelText::text() const {
  return DiffuseText ? DiffuseText->Text() : std::string();
}

void VelText::SetText(std::string_view value) {
  if (DiffuseText) DiffuseText->SetText(std::string(value));
  if (ShadowText) ShadowText->SetText(std::string(value));
}

}  // namespace VelScene
