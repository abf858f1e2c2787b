// The HTTP client of the game and the service tools: libcurl transfers on one background
// thread, completions delivered through the main-thread queue.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/services/http.h"

namespace engine {

struct CurlHttpOptions {
  // Whole transfer, connection included; a transfer still running then fails.
  std::chrono::milliseconds requestTimeout{15000};
  std::chrono::milliseconds connectTimeout{10000};
  // PEM file of the certificate authorities to trust instead of the system's. Peer and host
  // name are always verified, whichever authorities are trusted.
  std::filesystem::path caBundleFile;
  // Larger answers fail with "response larger than N bytes" and deliver no body.
  std::size_t maxResponseBytes = std::size_t{16} << 20;
  // Empty means "Orvanta/<version of the build>".
  std::string userAgent;
};

// Requests may be made from any thread; callbacks run on the main thread when it drains the
// queue. An answer with an error status is a completed transfer (ok=true, the status, and
// HttpStatusError's text in `error`). GetImage decodes a 2xx body; `image` stays empty when it
// does not decode. GET and GetImage also read file:// URLs (the picture cache does), which
// report status 200; redirects are followed only to http and https.
//
// Destroy the client on the main thread. Transfers still running are abandoned, and no
// callback of this client runs afterwards, not even one whose answer is already queued:
// whoever asked is usually being torn down too, and a late call would reach freed objects.
class CurlHttpClient final : public HttpClient {
 public:
  explicit CurlHttpClient(CurlHttpOptions options = {});
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  void PostForm(const std::string& url, const HttpFields& fields, HttpCallback done) override;
  void Get(const std::string& url, HttpCallback done) override;
  void GetImage(const std::string& url, HttpCallback done) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The URL as it may appear in the log: no query, fragment or user credentials, which is
// where tokens and keys travel.
std::string UrlForLog(const std::string& url);

}  // namespace engine
