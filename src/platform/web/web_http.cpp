#include "platform/web/web_http.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string_view>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"

extern "C" {
void orvanta_canvas_decode(int request, const char* bytes, int size);
}

namespace engine::web {

namespace {

constexpr int kMaxImageSide = 16384;
// 33,554,432 pixels, or 128 MiB as RGBA. An 8192 by 4096 picture just fits, while 16384 by 16384
// passes the side limit but not this one.
constexpr long long kMaxImagePixels = 1LL << 25;

// One transfer: what the caller asked for, owned by the fetch until it completes.
struct Transfer {
  std::string body;
  bool image = false;
  HttpCallback done;
  // Shared with the client, so the flag can still be read after the client itself is destroyed.
  std::shared_ptr<bool> clientAlive;
};

void Deliver(Transfer& transfer, HttpResponse response) {
  if (!*transfer.clientAlive) return;
  MainThread().Post(
      [done = std::move(transfer.done), response = std::move(response)] { done(response); });
}

// Answers waiting for the browser to decode their picture, by request number.
struct PendingImage {
  std::unique_ptr<Transfer> transfer;
  HttpResponse response;
};
std::map<int, PendingImage>& PendingImages() {
  static std::map<int, PendingImage> pending;
  return pending;
}

void Complete(std::unique_ptr<Transfer> transfer, HttpResponse response);

void Finished(emscripten_fetch_t* fetch) {
  std::unique_ptr<Transfer> transfer(static_cast<Transfer*>(fetch->userData));
  HttpResponse response;
  response.status = fetch->status;
  // Status 0 is the browser's answer to a transfer that never got an HTTP answer: no network,
  // a refused connection, a certificate, a timeout, or a cross-origin refusal.
  response.ok = fetch->status != 0;
  if (!response.ok) {
    response.error = "the request did not complete (network, timeout or cross-origin refusal)";
  } else if (fetch->numBytes > WebHttpClient::kMaxBodyBytes) {
    response.ok = false;
    response.status = 0;
    response.error = "answer larger than 16 MiB";
  } else {
    if (fetch->data && fetch->numBytes > 0)
      response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    response.error = HttpStatusError(response.status);
  }
  emscripten_fetch_close(fetch);
  Complete(std::move(transfer), std::move(response));
}

// A file of the page's own file system (the picture cache, the sign-in sandbox's photos), read
// as the desktop client reads file:// addresses: the browser cannot fetch those.
void ReadLocalFile(std::unique_ptr<Transfer> transfer, const std::string& path) {
  HttpResponse response;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    response.error = "no such file: " + path;
    Deliver(*transfer, std::move(response));
    return;
  }
  response.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  response.ok = true;
  response.status = 200;
  if (response.body.size() > WebHttpClient::kMaxBodyBytes) {
    response = HttpResponse{};
    response.error = "answer larger than 16 MiB";
  }
  Complete(std::move(transfer), std::move(response));
}

void Complete(std::unique_ptr<Transfer> transfer, HttpResponse response) {
  if (transfer->image && response.ok && response.status < 400 && !response.body.empty() &&
      *transfer->clientAlive) {
    static int nextRequest = 1;
    const int request = nextRequest++;
    // The bytes as the waiting entry holds them (the response is moved into it).
    const auto entry =
        PendingImages().emplace(request, PendingImage{std::move(transfer), std::move(response)});
    const std::string& bytes = entry.first->second.response.body;
    orvanta_canvas_decode(request, bytes.data(), static_cast<int>(bytes.size()));
    return;
  }
  Deliver(*transfer, std::move(response));
}

}  // namespace

WebHttpClient::WebHttpClient() : alive_(std::make_shared<bool>(true)) {}

WebHttpClient::~WebHttpClient() {
  *alive_ = false;
}

void WebHttpClient::Start(const char* method, const std::string& url, std::string body, bool image,
                          HttpCallback done) {
  auto transfer = std::make_unique<Transfer>();
  transfer->body = std::move(body);
  transfer->image = image;
  transfer->done = std::move(done);
  transfer->clientAlive = alive_;

  // Local files only for direct GETs, as on the desktop.
  constexpr std::string_view kFileScheme = "file://";
  if (std::strcmp(method, "GET") == 0 && url.rfind(kFileScheme, 0) == 0) {
    ReadLocalFile(std::move(transfer), url.substr(kFileScheme.size()));
    return;
  }

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strncpy(attr.requestMethod, method, sizeof attr.requestMethod - 1);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = kTimeoutMilliseconds;
  attr.onsuccess = Finished;
  attr.onerror = Finished;
  static const char* const kFormHeaders[] = {"Content-Type", "application/x-www-form-urlencoded",
                                             nullptr};
  if (!transfer->body.empty() || std::strcmp(method, "POST") == 0) {
    attr.requestHeaders = kFormHeaders;
    attr.requestData = transfer->body.data();
    attr.requestDataSize = transfer->body.size();
  }
  Transfer* owned = transfer.release();
  attr.userData = owned;
  if (!emscripten_fetch(&attr, url.c_str())) {
    std::unique_ptr<Transfer> failed(owned);
    HttpResponse response;
    response.error = "the request could not be started";
    Deliver(*failed, std::move(response));
  }
}

void WebHttpClient::PostForm(const std::string& url, const HttpFields& fields, HttpCallback done) {
  Start("POST", url, EncodeFormFields(fields), false, std::move(done));
}

void WebHttpClient::Get(const std::string& url, HttpCallback done) {
  Start("GET", url, {}, false, std::move(done));
}

void WebHttpClient::GetImage(const std::string& url, HttpCallback done) {
  Start("GET", url, {}, true, std::move(done));
}

}  // namespace engine::web

// The page's decoder hands the picture back here (pixels 0 when the bytes were no picture).
extern "C" EMSCRIPTEN_KEEPALIVE void orvanta_web_image_decoded(int request,
                                                               const std::uint8_t* pixels,
                                                               int width, int height) {
  using namespace engine::web;
  auto found = PendingImages().find(request);
  // The entry is erased below, so an unknown number or a second call for the same request does
  // nothing.
  if (found == PendingImages().end()) return;
  PendingImage pending = std::move(found->second);
  PendingImages().erase(found);
  // A picture that is missing or too large is not an error here: the answer is still delivered,
  // with its status and body but no image set.
  if (pixels && width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
      static_cast<long long>(width) * height <= kMaxImagePixels) {
    engine::Image image;
    image.width = width;
    image.height = height;
    image.channels = 4;
    // Four bytes a pixel, so a 2 by 2 picture copies 16 bytes. The image holds its own copy of the
    // page's pixels.
    image.pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    pending.response.image = std::move(image);
  }
  Deliver(*pending.transfer, std::move(pending.response));
}
