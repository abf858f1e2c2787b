#include "engine/services/share.h"

namespace engine {

namespace {

class NoShare final : public ShareService {
 public:
  ShareResult Share(const ShareRequest&) override {
    return {false, "Sharing is not available here."};
  }
};

std::unique_ptr<ShareService>& Installed() {
  static std::unique_ptr<ShareService> service = std::make_unique<NoShare>();
  return service;
}

}  // namespace

ShareService& Sharing() {
  return *Installed();
}

void InstallShare(std::unique_ptr<ShareService> service) {
  Installed() = service ? std::move(service) : std::make_unique<NoShare>();
}

}  // namespace engine
