// The browser build's choices (see platform/build_choice.h).
#include "platform/build_choice.h"
#include "platform/web/page_timers.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_http.h"
#include "platform/web/web_share.h"
#include "platform/web/web_store.h"

namespace engine::build {

std::unique_ptr<KeyValueStore> OpenPlayerStore(const std::filesystem::path&, bool* inMemory) {
  auto store = web::WebStore::Open();
  if (inMemory) *inMemory = !store->Durable();
  return store;
}

bool LockPlayerRecord(const std::filesystem::path&, std::string&) {
  return true;
}

// The page says it itself (page.js), before the game starts.
void ExplainInAWindow(const std::string&, const std::string&) {}

std::string RecordPlace(const std::filesystem::path&) {
  return "the browser's storage for this page";
}

// The browser checks the certificates itself.
std::unique_ptr<HttpClient> MakeHttpClient(const std::string&) {
  return std::make_unique<web::WebHttpClient>();
}

std::unique_ptr<Backend> MakeWindowBackend() {
  return MakeWebBackend();
}

// The page has one thread: the house advertisements answer from its timers.
std::unique_ptr<AdNetwork> MakeAdNetwork(const SandboxAdOptions& options) {
  return std::make_unique<SandboxAdNetwork>(options, web::MakePageTimers());
}

// A page cannot receive notifications without a push service of the browser's.
std::unique_ptr<PushNotificationService> MakePushNotifications() {
  return nullptr;
}

std::unique_ptr<ShareService> MakeShare(const std::filesystem::path&, bool) {
  return std::make_unique<web::WebShare>();
}

// The page calls the frames from now on; the engine and the backend stay with it.
bool HandOverWindowRun(std::unique_ptr<Engine>& engine, std::unique_ptr<Backend>& backend,
                       const RunOptions& options) {
  web::RunInThePage(std::move(engine), std::move(backend), options);
  return true;
}

}  // namespace engine::build
