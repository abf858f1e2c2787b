#include "platform/sandbox/remote_config_sandbox.h"

#include "engine/core/log.h"
#include "engine/core/main_thread.h"

namespace engine {

namespace {
std::optional<RemoteConfigValues> Parse(std::string_view text) {
  auto values = RemoteConfigValues::FromJson(text);
  if (!values)
    Log::Warning("Sandbox remote configuration ignored a value that is not a JSON object");
  return values;
}
}  // namespace

// Requests still queued share this pointer and do nothing once it is null.
SandboxRemoteConfig::~SandboxRemoteConfig() {
  *self_ = nullptr;
}

std::int32_t SandboxRemoteConfig::GetInt(std::string_view key, std::int32_t defaultValue) const {
  return values_.GetInt(key, defaultValue);
}

float SandboxRemoteConfig::GetFloat(std::string_view key, float defaultValue) const {
  return values_.GetFloat(key, defaultValue);
}

std::string SandboxRemoteConfig::GetString(std::string_view key,
                                           std::string_view defaultValue) const {
  return values_.GetString(key, defaultValue);
}

bool SandboxRemoteConfig::HasKey(std::string_view key) const {
  return values_.HasKey(key);
}

bool SandboxRemoteConfig::RefreshFromJson(std::string_view jsonObject) {
  auto values = Parse(jsonObject);
  if (!values) return false;
  Apply(std::move(*values));
  return true;
}

// A rejected text leaves the earlier staged values in place; an accepted one replaces them, so the
// last one staged wins.
bool SandboxRemoteConfig::StageJson(std::string_view jsonObject) {
  auto values = Parse(jsonObject);
  if (!values) return false;
  staged_ = std::move(values);
  return true;
}

void SandboxRemoteConfig::RequestRefresh() {
  ++requests_;
  // The main thread destroys the sandbox and drains the queue, so the shared pointer read in
  // the action never races with the destructor clearing it.
  MainThread().Post([self = self_] {
    SandboxRemoteConfig* sandbox = *self;
    if (!sandbox) return;
    // With nothing staged the current values are applied again, so the update is still signalled.
    // Staged values serve one request: of two in a row, the second repeats the first's result.
    RemoteConfigValues next = sandbox->staged_ ? std::move(*sandbox->staged_) : sandbox->values_;
    sandbox->staged_.reset();
    sandbox->Apply(std::move(next));
  });
}

void SandboxRemoteConfig::Apply(RemoteConfigValues values) {
  // Stored before the signal, so handlers read the new values.
  values_ = std::move(values);
  SignalUpdated();
}

}  // namespace engine
