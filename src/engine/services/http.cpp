/*
 * Gives access to the installed HTTP client, with a fallback that fails each request through the
 * main-thread queue, and holds two helpers for clients. One encodes form fields as a request body,
 * the other turns a status into error text. Neither helper touches the installed client.
 */
#include "engine/services/http.h"

#include "engine/core/main_thread.h"
#include "engine/services/service_slot.h"

namespace engine {

namespace {

// Stands in until the platform installs a real client, so early requests fail visibly instead
// of never completing.
class UninstalledHttpClient final : public HttpClient {
 public:
  void PostForm(const std::string&, const HttpFields&, HttpCallback done) override {
    Fail(std::move(done));
  }
  void Get(const std::string&, HttpCallback done) override { Fail(std::move(done)); }
  void GetImage(const std::string&, HttpCallback done) override { Fail(std::move(done)); }

 private:
  static void Fail(HttpCallback done) {
    if (!done) return;
    // The response lives only for the length of the call, so a completion must copy what it wants
    // to keep.
    MainThread().Post([done = std::move(done)] {
      HttpResponse response;
      response.error = "no HTTP client installed";
      done(response);
    });
  }
};

ServiceSlot<HttpClient>& Installed() {
  // Made first so that it is destroyed last: a client torn down at exit may still post.
  static MainThreadQueue& queue = MainThread();
  (void)queue;
  static ServiceSlot<HttpClient> slot(StandIn<HttpClient, UninstalledHttpClient>);
  return slot;
}

}  // namespace

HttpClient& Http() {
  return Installed().Get();
}

void InstallHttp(std::unique_ptr<HttpClient> client) {
  Installed().Install(std::move(client));
}

// Fields keep their order, and repeated names are kept too: ("q", "a b") and ("r", "x&y") become
// "q=a+b&r=x%26y".
std::string EncodeFormFields(const HttpFields& fields) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  auto append = [&out](const std::string& text) {
    // Unsigned, because a negative char would give a negative index into kHex for bytes above 127.
    for (unsigned char c : text) {
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
          c == '-' || c == '.' || c == '_') {
        out.push_back(static_cast<char>(c));
      } else if (c == ' ') {
        out.push_back('+');
      } else {
        out.push_back('%');
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 0x0F]);
      }
    }
  };
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out.push_back('&');
    append(fields[i].first);
    out.push_back('=');
    append(fields[i].second);
  }
  return out;
}

// 399 gives an empty text, 404 gives "HTTP status 404"; a status of 0 also gives an empty text.
std::string HttpStatusError(long status) {
  if (status < 400) return {};
  return "HTTP status " + std::to_string(status);
}

}  // namespace engine
