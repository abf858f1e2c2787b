#include "platform/remote_config/remote_config_http.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/http.h"

namespace engine {

namespace {

std::string ConfigUrl(std::string_view baseUrl, std::string_view publicKey) {
  if (baseUrl.empty()) return {};
  std::string url(baseUrl);
  if (url.back() != '/') url += '/';
  // Form-encoded, so that a key holding anything but hex digits cannot reshape the query.
  return url + "v1/config?" + EncodeFormFields({{"publickey", std::string(publicKey)}});
}

}  // namespace

HttpRemoteConfig::HttpRemoteConfig(std::string_view baseUrl, std::string_view publicKey)
    : url_(ConfigUrl(baseUrl, publicKey)) {}

HttpRemoteConfig::~HttpRemoteConfig() {
  *self_ = nullptr;
}

std::int32_t HttpRemoteConfig::GetInt(std::string_view key, std::int32_t defaultValue) const {
  return values_.GetInt(key, defaultValue);
}

float HttpRemoteConfig::GetFloat(std::string_view key, float defaultValue) const {
  return values_.GetFloat(key, defaultValue);
}

std::string HttpRemoteConfig::GetString(std::string_view key, std::string_view defaultValue) const {
  return values_.GetString(key, defaultValue);
}

bool HttpRemoteConfig::HasKey(std::string_view key) const {
  return values_.HasKey(key);
}

void HttpRemoteConfig::RequestRefresh() {
  if (url_.empty()) {
    if (!warnedOffline_)
      Log::Warning("Remote configuration: no service URL; the built-in values stay in effect");
    warnedOffline_ = true;
    return;
  }
  const std::uint64_t request = ++lastRequest_;
  // Completions run on the main thread, where the service is also destroyed, so reading the
  // shared pointer never races with the destructor clearing it.
  Http().Get(url_, [self = self_, request](const HttpResponse& http) {
    if (HttpRemoteConfig* service = *self) service->Complete(request, http);
  });
}

void HttpRemoteConfig::Complete(std::uint64_t request, const HttpResponse& http) {
  // The URL is left out of these lines: its query holds the game's key.
  if (!http.ok || http.status < 200 || http.status > 299) {
    const std::string reason = !http.error.empty() ? http.error
                               : http.ok           ? "HTTP status " + std::to_string(http.status)
                                                   : "the request failed";
    Log::Warning("Remote configuration: fetch failed (" + reason + "); keeping the current values");
    return;
  }
  auto values = RemoteConfigValues::FromJson(http.body);
  if (!values) {
    Log::Warning(
        "Remote configuration: the answer is not a JSON object; keeping the current values");
    return;
  }
  if (request < applied_) return;  // an older fetch answering after a newer one
  applied_ = request;
  values_ = std::move(*values);
  SignalUpdated();
}

void RemoteConfigResumeRefresh::OnPaused(bool paused) {
  if (!paused) RemoteConfig().RequestRefresh();
}

HttpRemoteConfig& InstallHttpRemoteConfig(Engine& engine, std::string_view baseUrl,
                                          std::string_view publicKey) {
  auto service = std::make_unique<HttpRemoteConfig>(baseUrl, publicKey);
  HttpRemoteConfig& installed = *service;
  InstallRemoteConfig(std::move(service));
  Node& node = engine.CreateRoot("RemoteConfigResumeRefresh");
  node.AddComponent<RemoteConfigResumeRefresh>();
  node.KeepAcrossScenes();
  installed.RequestRefresh();
  return installed;
}

}  // namespace engine
