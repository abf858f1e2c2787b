// The store and the ad network sandboxes as tests install them. For test targets that define
// ORVANTA_DATA_DIR and link the platform library.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/services/ad_network.h"
#include "engine/services/purchase_store.h"
#include "platform/sandbox/ad_network_sandbox.h"
#include "platform/sandbox/purchase_store_sandbox.h"

namespace support {

// The shipped catalogue with the account in `accountFile`, answering at once, with purchases
// answered from the test's script (or, not scripted, from the confirmation sheet a player
// taps). Installed as the store; the sandbox lives until the next one is installed.
inline engine::SandboxPurchaseStore& InstallTestStore(const std::filesystem::path& accountFile,
                                                      double deliverySeconds = 0,
                                                      bool scripted = true) {
  engine::SandboxStoreOptions options;
  options.catalogueFile = ORVANTA_DATA_DIR "/store_catalogue.json";
  options.accountFile = accountFile;
  options.initializeSeconds = 0;
  options.deliverySeconds = deliverySeconds;
  options.scripted = scripted;
  auto owned = std::make_unique<engine::SandboxPurchaseStore>(options);
  engine::SandboxPurchaseStore& store = *owned;
  engine::InstallPurchaseStore(std::move(owned));
  return store;
}

// An ad network whose every request fills at once and whose videos last a second. Installed as
// the network; the sandbox lives until the next one is installed.
inline engine::SandboxAdNetwork& InstallQuickAdNetwork() {
  engine::SandboxAdOptions options;
  options.fillRate = 1;
  options.loadSeconds = 0;
  options.videoSeconds = 1;
  auto owned = std::make_unique<engine::SandboxAdNetwork>(options);
  engine::SandboxAdNetwork& network = *owned;
  engine::InstallAdNetwork(std::move(owned));
  return network;
}

}  // namespace support
