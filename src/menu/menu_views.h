// Small presentation parts of the menu that follow the player's record, and the banner, as they
// change.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text_view.h"

namespace VelController {
class VelMainMenuController;
class VelOnlinePlayerController;
}  // namespace VelController

namespace menu {

// Fills the experience bar with the share of the current level's span the player has earned.
class ExperienceBar : public engine::Component {
 public:
  engine::Ref<engine::ImageView> Fill;

 protected:
  void OnFrame(float dt) override;
};

// Shows the card's note while the player's chips are below the card's minimum bet.
class TableCardNote : public engine::Component {
 public:
  engine::Ref<engine::TextView> Note;

 protected:
  void OnFrame(float dt) override;
};

// Keeps the bottom bar on the stage's bottom edge, and lifts it by the banner's room while a
// banner shows under it (sliding, as the banner appears or goes). Nothing then sits in an empty
// strip without an advertisement or after the player bought their removal.
class BarAboveBanner : public engine::Component {
 public:
  static constexpr float kBannerRoom = 82;  // the banner's height and its margins
  static constexpr float kSlideSeconds = 0.25f;
  float EdgeY = 0;  // the bar's position on the bottom edge (anchored there)

 protected:
  void OnFrame(float dt) override;

 private:
  bool placed = false;
};

// While no tile of the lobby shows a player, the row's empty plates give way to a line that
// says what brings players there: before the first list "Looking for players…", after it an
// invitation to go online.
class EmptyLobbyNotice : public engine::Component {
 public:
  engine::Ref<VelController::VelOnlinePlayerController> Lobby;
  engine::Ref<engine::Node> Row;  // the tiles
  engine::Ref<engine::TextView> Text;

 protected:
  void OnFrame(float dt) override;
};

// The profile editor's large picture: the avatar chosen in the editor so far.
class AvatarChoicePreview : public engine::Component {
 public:
  engine::Ref<VelController::VelMainMenuController> Menu;
  engine::Ref<engine::ImageView> Picture;
  engine::Ref<engine::Node> Placeholder;  // shown when no built-in avatar is chosen

 protected:
  void OnFrame(float dt) override;
};

// The ring behind one avatar of the editor's grid, shown while that avatar is the chosen one.
class AvatarChoiceMark : public engine::Component {
 public:
  engine::Ref<VelController::VelMainMenuController> Menu;
  int Index = -1;

 protected:
  void OnFrame(float dt) override;
};

}  // namespace menu
