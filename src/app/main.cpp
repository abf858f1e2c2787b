// The game executable: reads the command line, sets up the engine's services, picks the backend
// and runs the first scene.
#include <cstdio>
#include <string>
#include <vector>

#include "app/demo_scene.h"
#include "app/options.h"
#include "engine/app_info.h"
#include "engine/http.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/random.h"
#include "platform/backend.h"
#include "platform/curl/curl_http.h"
#include "platform/sqlite/sqlite_store.h"

int main(int argc, char** argv) {
  const app::Options options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (options.help) {
    std::fputs(app::Usage(), stdout);
    return 0;
  }
  if (!options.error.empty()) {
    std::fprintf(stderr, "orvanta: %s\n%s", options.error.c_str(), app::Usage());
    return 2;
  }

  engine::Log::OpenFile(engine::AppInfo::PersistentFolder() / "orvanta.log");
  if (options.seed)
    engine::Random::Seed(*options.seed);
  else
    engine::Random::SeedFromEntropy();

  engine::InstallStore(engine::SqliteStore::Open(engine::AppInfo::PersistentFolder() / "preferences.db"));
  engine::InstallHttp(std::make_unique<engine::CurlHttpClient>());

  engine::Engine engine;
  demo::RegisterDemoScene(engine);

  std::unique_ptr<engine::Backend> backend;
  if (!options.headless) backend = engine::MakeSdlBackend();
  if (!backend) {
    if (!options.headless) engine::Log::Warning("No window backend in this build; running headless");
    backend = engine::MakeHeadlessBackend();
  }

  engine.LoadScene(demo::kSceneName);
  engine::RunOptions run;
  run.frames = options.frames;
  run.screenshot = options.screenshot;
  const int status = backend->Run(engine, run);
  engine::InstallHttp(nullptr);  // stop transfers before the engine and the queue go
  return status;
}
