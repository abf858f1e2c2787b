/*
 * Keeps the installed share service, with NoShare in the slot until InstallShare replaces it, and
 * again after InstallShare is given null.
 */
#include "engine/services/share.h"

#include "engine/services/service_slot.h"

namespace engine {

namespace {

class NoShare final : public ShareService {
 public:
  ShareResult Share(const ShareRequest&) override {
    // The message is worded for the player, because the game shows it on screen.
    return {false, "Sharing is not available here."};
  }
};

ServiceSlot<ShareService>& Installed() {
  static ServiceSlot<ShareService> slot(StandIn<ShareService, NoShare>);
  return slot;
}

}  // namespace

ShareService& Sharing() {
  return Installed().Get();
}

void InstallShare(std::unique_ptr<ShareService> service) {
  Installed().Install(std::move(service));
}

}  // namespace engine
