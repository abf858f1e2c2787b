// A lobby tile: a player view that shows another player of the leaderboard (or a built-in
// profile), with a level badge and a tap target, turning edge-on to change what it shows.
#pragma once

#include <string>

#include "engine/core/sequence.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text_view.h"
#include "online/player_view.h"

namespace VelModel {

class VelOnlinePlayer : public VelPlayer {
 public:
  // --- set by the scene ---
  engine::Ref<engine::Button> Button;
  engine::Ref<engine::TextView> LevelText;  // inside the level badge, its parent
  engine::Ref<engine::ImageView> DefaultPicture;
  float duration = 0.1f;  // seconds of one half-turn

  // The service identity of the player shown; empty when the tile is empty.
  const std::string& PlayerIdentifier() const { return playerIdentifier; }
  void SetPlayerIdentifier(std::string identifier) { playerIdentifier = std::move(identifier); }
  bool Animating() const { return animating; }
  // The tile's turn about its vertical axis, in degrees (0 facing, 90 edge-on).
  float Turn() const { return turn; }

  // Empty: no identity, no name, no pictures, no button, no badge.
  void ResetPlayer();
  // Stores the avatar and shows it, or the placeholder for -1; shows the button.
  void SetAvatarIndex(int index);
  // Shows a positive level in the badge; anything else leaves the badge as it is.
  void SetLevel(int level);
  // Half-turns to edge-on and back; nothing when a turn is running. Run to their end.
  static engine::Sequence FlipIn(engine::Ref<VelOnlinePlayer> tile);
  static engine::Sequence FlipOut(engine::Ref<VelOnlinePlayer> tile);

 protected:
  // The lobby resets its tiles itself: none of the player view's start-up defaults.
  void OnWake() override {}

 private:
  static engine::Sequence Rotate(engine::Ref<VelOnlinePlayer> tile, float from, float to);
  void ApplyTurn(float degrees);

  std::string playerIdentifier;
  bool animating = false;
  float turn = 0.0f;
  float facingScaleX = 1.0f;
};

}  // namespace VelModel
