// HTTP for the game: form POST and GET, optionally decoded as a picture. Transfers run in the
// background; the completion always runs on the main thread (through the main-thread queue).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/image.h"

namespace engine {

struct HttpResponse {
  bool ok = false;  // transfer completed (any status)
  long status = 0;  // HTTP status code, 0 when the transfer failed
  std::string body;
  // Transport error text when !ok; for an answer with an error status (400 and up) a short
  // text naming the status, so callers that treat such answers as failures can report it.
  std::string error;
  std::optional<Image> image;  // set for GetImage when the body decoded
};

using HttpFields = std::vector<std::pair<std::string, std::string>>;
using HttpCallback = std::function<void(const HttpResponse&)>;

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual void PostForm(const std::string& url, const HttpFields& fields, HttpCallback done) = 0;
  virtual void Get(const std::string& url, HttpCallback done) = 0;
  virtual void GetImage(const std::string& url, HttpCallback done) = 0;
};

// The installed client. Until the platform installs one (or after InstallHttp(nullptr)) it is
// a client that completes every request, through the main-thread queue, with ok=false and the
// error "no HTTP client installed". Install and replace on the main thread only.
HttpClient& Http();
void InstallHttp(std::unique_ptr<HttpClient> client);

// The application/x-www-form-urlencoded body of the fields: ASCII letters, digits and "*-._"
// as they are, a space as "+", every other byte as "%XX".
std::string EncodeFormFields(const HttpFields& fields);

// The error text that goes with an answer's status: empty below 400, else "HTTP status N".
std::string HttpStatusError(long status);

}  // namespace engine
