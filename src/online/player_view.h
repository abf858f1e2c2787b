// The view of one player: name and picture (a built-in avatar, or a social-network photo), with
// the turn, availability, search and time indicators around them. Used for the local player at
// the table, for the lobby's tiles and for the player detail panel.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/ui/image_view.h"
#include "engine/ui/mask.h"
#include "engine/ui/text_view.h"

namespace VelModel {

// Every part is optional: an operation that touches a missing part skips that part.
class VelPlayer : public engine::Component {
 public:
  // --- set by the scene ---
  engine::Ref<engine::TextView> NameField;
  engine::Ref<engine::ImageView> Picture;        // the social-network photo
  engine::Ref<engine::ImageView> AvatarPicture;  // the built-in avatar
  engine::Ref<engine::Mask> PictureMask;
  engine::Ref<engine::ImageView> ProgressIndicator;  // filled image
  engine::Ref<engine::Node> SearchIndicator, TurnIndicator, QuitIndicator;

  const std::string& Name() const { return playerName; }
  // Stores the name and shows it in NameField.
  void SetName(std::string name);
  int Identifier() const { return identifier; }
  void SetIdentifier(int value) { identifier = value; }
  // Setting either of these updates the picture.
  const std::string& FacebookIdentifier() const { return facebookIdentifier; }
  void SetFacebookIdentifier(std::string value);
  int AvatarIndex() const { return avatarIndex; }
  void SetAvatarIndex(int index);

  // QuitIndicator hidden (true without one); clearing it also takes the turn away.
  bool IsAvailable() const;
  void SetIsAvailable(bool available);
  // TurnIndicator shown while the player is available.
  bool HasTurn() const;
  void SetHasTurn(bool hasTurn);
  // The progress indicator's colour (white without one) and fill, 0 to 1 (0 without one).
  engine::Color FillColor() const;
  void SetFillColor(engine::Color color);
  float TimeProgress() const;
  void SetTimeProgress(float progress);
  bool IsNameVisible() const;
  void SetIsNameVisible(bool visible);
  bool IsTimeProgressVisible() const;
  void SetIsTimeProgressVisible(bool visible);
  // While searching the indicator shows instead of the name; its animation starts at a random
  // point so that several searching views do not pulse in step.
  bool IsSearching() const;
  void SetIsSearching(bool searching);

  // Available, no turn, a full and hidden time indicator.
  void Reset();
  // Takes the other view's player: name, identifier, indicators, fill colour and picture.
  void Copy(const VelPlayer* other);

 protected:
  // Start-up defaults: avatar 0, no social-network identity, "Player", identifier -1, and
  // Reset(). A lobby tile overrides this, since the lobby resets its tiles itself.
  void OnWake() override;
  void UpdatePicture();
  // Drops the answer of a photo still on its way (the view shows someone else, or nobody).
  void ForgetPictureRequest() { ++pictureRequest; }

  std::string playerName;
  int avatarIndex = 0;
  std::string facebookIdentifier;
  int identifier = -1;
  unsigned pictureRequest = 0;  // counts the picture updates; an answer is for the latest only
};

}  // namespace VelModel
