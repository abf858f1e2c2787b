#include "support/fresh_state.h"

#include <memory>
#include <optional>

#include "config/remote_settings.h"
#include "engine/core/audio.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/services/key_value_store.h"
#include "engine/services/memory_store.h"
#include "engine/services/service_slot.h"
#include "model/date_time.h"
#include "model/player_wallet.h"
#include "online/leaderboard_client.h"
#include "online/leaderboards.h"
#include "online/statistics.h"
#include "services/ad_controller.h"
#include "services/purchase_controller.h"

namespace support {

void ResetSharedState(std::uint64_t seed) {
  engine::Random::ClearScript();
  engine::Random::Seed(seed);
  engine::InstallStore(std::make_unique<engine::MemoryStore>());
  engine::Audio::ClearPlayed();
  // Records first: some stop listening to the services below as they go.
  VelController::VelLeaderboards::ResetForTests();
  VelModel::VelStatistics::ResetForTests();
  VelModel::VelRemoteSettings::ResetForTests();
  VelModel::VelPlayerWallet::ResetForTests();
  VelModel::VelDateTime::SetNowForTests(std::nullopt);
  online::LeaderboardClient::ResetForTests();
  // Every installed service back to its stand-in (a fresh in-memory store among them), so that
  // a sandbox one test installs never answers the next. The advertisements and purchases held
  // by the game's controllers belong to the services that go.
  VelController::VelAdController::Instance().ForgetAdvertisements();
  VelController::VelPurchaseController::Instance().ResetForTests();
  engine::RemoveAllServices();
}

FreshState::FreshState(std::uint64_t seed)
    : echoed_(engine::Log::EchoToStandardError()), seed_(seed) {
  // The initialiser list has already read the echo's old setting; read after this line, it would
  // be false and the destructor would leave the log silent.
  engine::Log::SetEchoToStandardError(false);
  ResetSharedState(seed_);
}

FreshState::~FreshState() {
  ResetSharedState(seed_);
  engine::Log::SetEchoToStandardError(echoed_);
}

}  // namespace support
