// Random version-4 UUIDs in their 36-character text form.
#pragma once

#include <string>

namespace VelModel {

// 32 lowercase hexadecimal digits in groups 8-4-4-4-12 joined by hyphens. Drawn from the
// system's entropy, not from the game's shared generator, so that creating an identifier never
// disturbs scripted or seeded draws.
std::string NewUuidV4();

}  // namespace VelModel
