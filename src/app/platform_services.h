// The one place where the game's platform services are chosen: the purchase store, the
// advertising network, push notifications, analytics, sharing and sign-in.
#pragma once

#include "engine/core/engine.h"
#include "online/leaderboard_settings.h"

namespace app {

// On this machine: the sandbox store (catalogue shipped with the game, account file in the
// persistent folder), the sandbox advertising network and push service, analytics to our
// leaderboard service when one is configured (else to the log), and the desktop share. The
// environment tunes the sandboxes: ORVANTA_STORE_CATALOGUE (the catalogue file),
// ORVANTA_AD_FILL_RATE (0 to 1), ORVANTA_AD_LOAD_SECONDS and ORVANTA_VIDEO_SECONDS.
void InstallPlatformServices(engine::Engine& engine, const online::LeaderboardSettings& leaderboard,
                             bool window);
// Puts back the stand-ins that do nothing, stopping the services' threads; before exit.
void RemovePlatformServices();

}  // namespace app
