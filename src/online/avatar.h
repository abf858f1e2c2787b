// The registry of built-in avatar pictures: the pictures a player can choose instead of a
// social-network photo, by avatar index.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace VelModel {

// A scene component. The first one to wake registers itself as Instance() and is kept across
// scene changes (so it belongs on a root node of its own); later ones stay unregistered in
// their scene and never replace it.
class VelAvatar final : public engine::Component {
 public:
  // The registered registry. When there is none and an engine is running, one is created on a
  // root node of its own with the built-in avatars; nullptr without an engine.
  static VelAvatar* Instance();
  // "Avatars/<name>" for every built-in avatar, in avatar index order.
  static std::vector<std::string> BuiltInAvatars();

  // Picture paths in avatar index order, set by whoever builds the registry.
  std::vector<std::string> avatars;

  int Count() const { return static_cast<int>(avatars.size()); }
  // The picture at the index; empty (none) when the index is negative or not below Count().
  std::string AvatarAt(int index) const;

 protected:
  void OnWake() override;
  void OnDestroyed() override;

 private:
  static VelAvatar* instance;
};

}  // namespace VelModel
