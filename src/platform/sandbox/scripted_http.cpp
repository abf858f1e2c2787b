/*
 * Answers HTTP requests from a script instead of a network. The three request methods funnel into
 * Handle, which records the request, settles its answer on the calling thread and either keeps it
 * in held_ or passes it to Post. Post hands the callback to the main-thread queue, so none runs
 * inside the request call itself. One mutex guards the request log, the script, the handler and
 * the held answers, and is released before a handler runs or an answer is posted.
 */
#include "platform/sandbox/scripted_http.h"

#include <cstdint>
#include <span>
#include <utility>

#include "engine/core/main_thread.h"

namespace engine {

ScriptedHttpClient::ScriptedHttpClient() = default;

ScriptedHttpClient::~ScriptedHttpClient() {
  // Tasks already posted share this flag rather than the client, so they can still read it after
  // the client is gone and skip their callback.
  alive_->store(false);
}

void ScriptedHttpClient::PostForm(const std::string& url, const HttpFields& fields,
                                  HttpCallback done) {
  Handle({"POST", url, fields, false}, std::move(done));
}

void ScriptedHttpClient::Get(const std::string& url, HttpCallback done) {
  Handle({"GET", url, {}, false}, std::move(done));
}

void ScriptedHttpClient::GetImage(const std::string& url, HttpCallback done) {
  Handle({"GET", url, {}, true}, std::move(done));
}

void ScriptedHttpClient::Handle(ScriptedHttpRequest request, HttpCallback done) {
  std::optional<HttpResponse> response;
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    // Logged before the answer is chosen, so a handler that calls Requests finds the request it is
    // answering already there.
    requests_.push_back(request);
    if (!scripted_.empty()) {
      response = std::move(scripted_.front());
      scripted_.pop_front();
    } else {
      // A copy, so SetHandler called while the handler runs does not replace the function being
      // executed.
      handler = handler_;
    }
  }
  // The handler runs unlocked so that it may look at the client itself.
  if (!response && handler) response = handler(request);
  if (!response) response = Failure("no scripted answer for " + request.method + " " + request.url);

  // A 404, or a response that already carries an image, is left as it is; a 2xx body that does not
  // decode stays ok but has no image.
  if (request.image && response->ok && !response->image && response->status >= 200 &&
      response->status < 300) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(response->body.data());
    std::optional<Image> image = DecodeImage(std::span(bytes, response->body.size()));
    if (image && !image->Empty()) response->image = std::move(image);
  }

  Held held{std::move(done), std::move(*response)};
  {
    std::lock_guard lock(mutex_);
    // Read only now, after the handler has run, so a handler that turns holding on holds its own
    // answer.
    if (holding_) {
      held_.push_back(std::move(held));
      return;
    }
  }
  Post(std::move(held));
}

void ScriptedHttpClient::Post(Held held) {
  if (!held.done) return;
  MainThread().Post([alive = alive_, held = std::move(held)] {
    if (alive->load()) held.done(held.response);
  });
}

void ScriptedHttpClient::QueueResponse(HttpResponse response) {
  std::lock_guard lock(mutex_);
  scripted_.push_back(std::move(response));
}

void ScriptedHttpClient::SetHandler(Handler handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

void ScriptedHttpClient::SetHolding(bool hold) {
  std::lock_guard lock(mutex_);
  holding_ = hold;
}

std::size_t ScriptedHttpClient::HeldCount() const {
  std::lock_guard lock(mutex_);
  return held_.size();
}

bool ScriptedHttpClient::ReleaseNext() {
  Held held;
  {
    std::lock_guard lock(mutex_);
    if (held_.empty()) return false;
    held = std::move(held_.front());
    held_.pop_front();
  }
  Post(std::move(held));
  return true;
}

void ScriptedHttpClient::ReleaseAll() {
  while (ReleaseNext()) {
  }
}

void ScriptedHttpClient::DropHeld() {
  // Declared outside the locked block, so the callbacks are destroyed after the mutex is released.
  std::deque<Held> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(held_);
  }
}

std::vector<ScriptedHttpRequest> ScriptedHttpClient::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::size_t ScriptedHttpClient::RequestCount() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

ScriptedHttpRequest ScriptedHttpClient::LastRequest() const {
  std::lock_guard lock(mutex_);
  return requests_.empty() ? ScriptedHttpRequest{} : requests_.back();
}

void ScriptedHttpClient::ClearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

HttpResponse ScriptedHttpClient::Answer(long status, std::string body) {
  HttpResponse response;
  response.ok = true;
  response.status = status;
  response.body = std::move(body);
  response.error = HttpStatusError(status);
  return response;
}

HttpResponse ScriptedHttpClient::Failure(std::string error) {
  HttpResponse response;
  response.error = std::move(error);
  return response;
}

HttpResponse ScriptedHttpClient::Picture(const Image& image) {
  const std::vector<std::uint8_t> png = EncodePng(image);
  HttpResponse response = Answer(200, std::string(png.begin(), png.end()));
  response.image = DecodeImage(png);
  return response;
}

}  // namespace engine
