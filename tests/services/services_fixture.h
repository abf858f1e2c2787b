// A running engine with the scene's event bus, the dispatcher, a fresh player record and a
// folder of its own, for tests of the platform services and their game side.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "config/dispatcher.h"
#include "config/event_manager.h"
#include "config/remote_settings.h"
#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/services/key_value_store.h"
#include "engine/services/memory_store.h"
#include "engine/services/remote_config.h"
#include "platform/sandbox/remote_config_sandbox.h"
#include "server/test_folder.h"
#include "support/run_until.h"

namespace services_test {

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEchoToStandardError(false);
    engine::InstallStore(std::make_unique<engine::MemoryStore>());
    folder = FreshTestFolder("orvanta_services_");
    engine.CreateRoot("Scene").AddComponent<EventManager>();
    VelUtilities::VelDispatcher::Initialise();
    runner.Frame();
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Remote settings as a refresh of the remote configuration would give them.
  void Settings(const std::string& json) {
    auto config = std::make_unique<engine::SandboxRemoteConfig>();
    config->RefreshFromJson(json);
    engine::InstallRemoteConfig(std::move(config));
    VelModel::VelRemoteSettings::ResetForTests();
    VelModel::VelRemoteSettings::Configure();
  }

  // Runs frames until the condition holds; the services answer from their own threads in wall
  // time, so this waits in wall time too (up to five seconds).
  bool RunUntil(const std::function<bool()>& condition) {
    return support::RunUntilInWallTime(runner, condition);
  }

  engine::Engine engine;
  engine::HeadlessRunner runner{engine};
  std::filesystem::path folder;
};

}  // namespace services_test
