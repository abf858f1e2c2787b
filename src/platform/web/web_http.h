// HTTP in the browser through emscripten's fetch: the page's own requests, so the browser's
// certificate checks, cookies policy and cross-origin rules apply. Completions arrive on the
// page's one thread and are handed on through the main-thread queue, like on the desktop.
#pragma once

#include <memory>

#include "engine/services/http.h"

namespace engine::web {

class WebHttpClient final : public HttpClient {
 public:
  static constexpr unsigned kTimeoutMilliseconds = 15000;
  static constexpr std::size_t kMaxBodyBytes = 16u << 20;

  WebHttpClient();
  // Transfers still running complete silently: no callback runs after the client is gone.
  ~WebHttpClient() override;

  void PostForm(const std::string& url, const HttpFields& fields, HttpCallback done) override;
  void Get(const std::string& url, HttpCallback done) override;
  void GetImage(const std::string& url, HttpCallback done) override;

 private:
  void Start(const char* method, const std::string& url, std::string body, bool image,
             HttpCallback done);
  std::shared_ptr<bool> alive_;
};

}  // namespace engine::web
