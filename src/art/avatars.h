// The built-in avatar pictures a player can choose instead of a social-network photo: round
// badges, each with its own colour and emblem.
#pragma once

#include <span>
#include <string>

#include "art/canvas.h"
#include "engine/io/image.h"

namespace art {

// Avatars are square; the badge fills the picture.
constexpr int kAvatarBadgeSize = 128;

enum class AvatarEmblem { Spade, Heart, Club, Diamond, Crown, Star, Seven, Ace };

struct AvatarStyle {
  const char* name;  // also the picture's: "Avatars/" + name
  AvatarEmblem emblem;
  Rgba ground;  // the badge's colour
};

// In avatar index order. A player's chosen index is stored and sent with the score record,
// so entries are only ever appended.
std::span<const AvatarStyle> AvatarStyles();
// "Avatars/<name>" for an avatar index; empty for an index outside the list.
std::string AvatarPictureName(int avatarIndex);
engine::Image PaintAvatarBadge(const AvatarStyle& style);

}  // namespace art
