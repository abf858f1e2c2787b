// The desktop build's choices (see platform/build_choice.h).
#include "platform/build_choice.h"
#include "platform/curl/curl_http.h"
#include "platform/sandbox/push_sandbox.h"
#include "platform/sandbox/share_desktop.h"
#include "platform/sqlite/record_lock.h"
#include "platform/sqlite/sqlite_store.h"

namespace engine::build {

std::unique_ptr<KeyValueStore> OpenPlayerStore(const std::filesystem::path& file, bool* inMemory) {
  return SqliteStore::Open(file, inMemory);
}

bool LockPlayerRecord(const std::filesystem::path& file, std::string& why) {
  // Static, so the lock object lasts until the process exits rather than being destroyed when this
  // function returns.
  static RecordLock lock;
  return lock.Take(file, why);
}

void ExplainInAWindow(const std::string& title, const std::string& text) {
  ShowMessageWindow(title, text);
}

std::string RecordPlace(const std::filesystem::path& folder) {
  return "the game's folder " + folder.string();
}

std::unique_ptr<HttpClient> MakeHttpClient(const std::string& caFile) {
  CurlHttpOptions http;
  // An empty name leaves the system's authorities in force, since the client replaces them only
  // for a non-empty one. The other options keep their defaults, such as 15 s for a whole request.
  http.caBundleFile = caFile;
  return std::make_unique<CurlHttpClient>(http);
}

std::unique_ptr<Backend> MakeWindowBackend() {
  return MakeSdlBackend();
}

std::unique_ptr<AdNetwork> MakeAdNetwork(const SandboxAdOptions& options) {
  return std::make_unique<SandboxAdNetwork>(options);
}

std::unique_ptr<PushNotificationService> MakePushNotifications() {
  return std::make_unique<SandboxPushNotifications>();
}

std::unique_ptr<ShareService> MakeShare(const std::filesystem::path& folder, bool window) {
  DesktopShare::Clipboard clipboard;
  // Stays an empty function without a window, so no clipboard call is handed over.
  if (window) clipboard = [](const std::string& text) { return SetClipboardText(text); };
  return std::make_unique<DesktopShare>(folder, clipboard);
}

// Leaves both pointers untouched: the caller still owns the engine and the backend and has to run
// the loop itself.
bool HandOverWindowRun(std::unique_ptr<Engine>&, std::unique_ptr<Backend>&, const RunOptions&) {
  return false;
}

}  // namespace engine::build
