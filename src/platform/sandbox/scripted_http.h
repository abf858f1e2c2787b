// A scriptable HTTP client for tests: records every request, answers from scripted responses
// or a handler, and completes through the main-thread queue like the real client.
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/services/http.h"

namespace engine {

struct ScriptedHttpRequest {
  std::string method;  // "GET" or "POST"
  std::string url;
  HttpFields fields;   // POST only
  bool image = false;  // asked through GetImage
};

// Answers are decided when the request is made (queued responses first, in order, then the
// handler) and posted to the main-thread queue, so a test drains MainThread() to see them.
// Without a queued response or a handler a request fails with "no scripted answer for <method>
// <url>". For GetImage a successful 2xx answer without an image gets its body decoded, as the
// real client does. While holding, answers wait until released, which keeps requests in
// flight. No callback runs after the client is destroyed.
class ScriptedHttpClient final : public HttpClient {
 public:
  using Handler = std::function<HttpResponse(const ScriptedHttpRequest&)>;

  ScriptedHttpClient();
  ~ScriptedHttpClient() override;
  ScriptedHttpClient(const ScriptedHttpClient&) = delete;
  ScriptedHttpClient& operator=(const ScriptedHttpClient&) = delete;

  void PostForm(const std::string& url, const HttpFields& fields, HttpCallback done) override;
  void Get(const std::string& url, HttpCallback done) override;
  void GetImage(const std::string& url, HttpCallback done) override;

  void QueueResponse(HttpResponse response);
  void SetHandler(Handler handler);  // an empty handler removes it

  void SetHolding(bool hold);  // turning it off does not release what is held
  std::size_t HeldCount() const;
  bool ReleaseNext();  // posts the oldest held answer; false when nothing is held
  void ReleaseAll();
  void DropHeld();  // forgets held answers without calling back: transfers that never end

  std::vector<ScriptedHttpRequest> Requests() const;
  std::size_t RequestCount() const;
  ScriptedHttpRequest LastRequest() const;  // an empty request when there was none
  void ClearRequests();

  // Ready-made answers. Answer fills `error` for error statuses as the real client does;
  // Picture carries the PNG bytes of the image and the image as they decode.
  static HttpResponse Answer(long status, std::string body);
  static HttpResponse Failure(std::string error);
  static HttpResponse Picture(const Image& image);

 private:
  struct Held {
    HttpCallback done;
    HttpResponse response;
  };

  void Handle(ScriptedHttpRequest request, HttpCallback done);
  void Post(Held held);

  mutable std::mutex mutex_;
  std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
  std::vector<ScriptedHttpRequest> requests_;
  std::deque<HttpResponse> scripted_;
  Handler handler_;
  bool holding_ = false;
  std::deque<Held> held_;
};

}  // namespace engine
