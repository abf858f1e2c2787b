// What this build of the game runs on, decided once per build: CMake compiles exactly one of
// choice/desktop.cpp (the SQLite store, libcurl, the SDL window when it is built, the sandboxes'
// own threads, push, the desktop share) and choice/web.cpp (the browser's storage, fetch, the
// page's canvas and timers, no push, Web Share). app/ asks here and never tests the platform.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/services/ad_network.h"
#include "engine/services/http.h"
#include "engine/services/key_value_store.h"
#include "engine/services/push_notifications.h"
#include "engine/services/share.h"
#include "platform/backend.h"
#include "platform/sandbox/ad_network_sandbox.h"

namespace engine::build {

// The player's record. *inMemory (when given) is set when it cannot be kept beyond this run.
std::unique_ptr<KeyValueStore> OpenPlayerStore(const std::filesystem::path& file,
                                               bool* inMemory = nullptr);
// One game at a time on the record. False, with `why` set, when another game holds it (the
// browser keeps its pages apart itself, so there it always succeeds).
bool LockPlayerRecord(const std::filesystem::path& file, std::string& why);
// Says `text` in a window of its own until the player closes it, where the build has windows
// (a window started while another game holds the record explains itself there).
void ExplainInAWindow(const std::string& title, const std::string& text);
// Where the record in `folder` is kept, in words a player reads ("the game's folder ...").
std::string RecordPlace(const std::filesystem::path& folder);
// The HTTP client; `caFile`, when not empty, replaces the system's certificates where the
// client checks them itself.
std::unique_ptr<HttpClient> MakeHttpClient(const std::string& caFile);
// The window backend; nullptr when the build has none (the game then runs headless).
std::unique_ptr<Backend> MakeWindowBackend();
// The house advertisements, timed by the sandbox's threads or, in the browser, by the page.
std::unique_ptr<AdNetwork> MakeAdNetwork(const SandboxAdOptions& options);
// The push service; nullptr where the platform has none (the engine's stand-in answers).
std::unique_ptr<PushNotificationService> MakePushNotifications();
// Sharing: the desktop's (a file in `folder`, the text to the window's clipboard when there is
// a window) or the browser's share sheet.
std::unique_ptr<ShareService> MakeShare(const std::filesystem::path& folder, bool window);
// A window run whose frames the host calls (the browser page) takes the engine and the backend
// and returns true at once; the run goes on after main returns. False, taking nothing, where
// the run is a loop of our own (Backend::Run).
bool HandOverWindowRun(std::unique_ptr<Engine>& engine, std::unique_ptr<Backend>& backend,
                       const RunOptions& options);

}  // namespace engine::build
