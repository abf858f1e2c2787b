/*
 * Builds the avatar registry on first use: Instance puts a filled component on a new root node and
 * returns the shared pointer that the component's OnWake sets.
 */
#include "online/avatar.h"

#include "art/avatars.h"
#include "engine/core/engine.h"
#include "engine/core/node.h"

namespace VelModel {

VelAvatar* VelAvatar::instance = nullptr;

VelAvatar* VelAvatar::Instance() {
  if (instance == nullptr) {
    if (engine::Engine* engine = engine::Engine::TryCurrent()) {
      // Filled before it goes live, so the registry is complete the moment it registers.
      auto node = std::make_unique<engine::Node>("VelAvatar");
      node->AddComponent<VelAvatar>().avatars = BuiltInAvatars();
      engine->AddRoot(std::move(node));
    }
  }
  return instance;
}

std::vector<std::string> VelAvatar::BuiltInAvatars() {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < art::AvatarStyles().size(); ++i)
    names.push_back(art::AvatarPictureName(static_cast<int>(i)));
  return names;
}

std::string VelAvatar::AvatarAt(int index) const {
  if (index < 0 || index >= Count()) return {};
  return avatars[static_cast<std::size_t>(index)];
}

void VelAvatar::OnWake() {
  if (instance != nullptr && instance != this) return;
  instance = this;
  GetNode().KeepAcrossScenes();
}

void VelAvatar::OnDestroyed() {
  // Unregistered components are destroyed too, so only the registered one may clear the pointer;
  // after that, Instance can build a new registry.
  if (instance == this) instance = nullptr;
}

}  // namespace VelModel
