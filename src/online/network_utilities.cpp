/*
 * Gets a profile picture in two steps, a graph request for the image's address and then the
 * download of the image, with a file cache that can replace both. The cache file is named from the
 * graph path rather than the image address, so it can be looked up before anything is asked. Both
 * routes lead to Download, which registers a decoded picture and runs the callback. The one piece
 * of shared state is the instance pointer, set on first use and cleared when its component is
 * destroyed.
 */
#include "online/network_utilities.h"

#include <chrono>
#include <system_error>

#include "engine/core/app_info.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/io/pictures.h"
#include "engine/services/http.h"
#include "engine/services/social_network.h"
#include "wire/json_reader.h"
#include "wire/signature.h"

namespace VelNetwork {

namespace fs = std::filesystem;

VelNetworkUtilities* VelNetworkUtilities::instance = nullptr;

namespace {

// With redirect=false the graph answers with JSON holding the address instead of redirecting to
// the image. The text is also part of what CacheFileFor hashes, so another size gets other cache
// files.
constexpr const char* kPictureQuery = "/picture?type=square&width=100&height=100&redirect=false";

// A valid cache entry's file, or none; an entry too old is deleted.
std::optional<fs::path> ValidEntry(const fs::path& file) {
  std::error_code ec;
  const auto written = fs::last_write_time(file, ec);
  if (ec) return std::nullopt;  // no entry (or none that can be read)
  // A file dated in the future (a clock set back, a copied folder) has no age to trust.
  const auto age = fs::file_time_type::clock::now() - written;
  // Exactly 15 minutes is still valid. A file written 16 minutes ago fails the upper bound, and
  // one dated a minute ahead has a negative age and fails the lower.
  if (age >= fs::file_time_type::duration::zero() &&
      age <= std::chrono::minutes(VelNetworkUtilities::kCacheMinutes))
    return file;
  fs::remove(file, ec);
  return std::nullopt;
}

}  // namespace

VelNetworkUtilities* VelNetworkUtilities::Instance() {
  if (instance) return instance;
  engine::Engine* engine = engine::Engine::TryCurrent();
  // Null until an engine is running, so callers must check; a later call tries again.
  if (!engine) return nullptr;
  engine::Node& node = engine->CreateRoot("VelNetworkUtilities");
  node.KeepAcrossScenes();
  instance = &node.AddComponent<VelNetworkUtilities>();
  return instance;
}

void VelNetworkUtilities::OnDestroyed() {
  if (instance == this) instance = nullptr;
}

fs::path VelNetworkUtilities::CacheFileFor(const std::string& graphPath) {
  return engine::AppInfo::TemporaryFolder() / wire::Md5Hex(graphPath);
}

bool VelNetworkUtilities::DownloadFacebookUserProfilePicture(const std::string& userIdentifier,
                                                             bool useCache,
                                                             const engine::Component* requester,
                                                             VelNUDownloadCallback callback) {
  if (!requester || !callback) return false;
  const std::string path =
      (userIdentifier.empty() ? std::string("me") : userIdentifier) + kPictureQuery;
  const fs::path cacheFile = CacheFileFor(path);
  // The cached route passes no cache file to Download. Writing the copy back would renew its date,
  // and repeated requests could then keep an old picture valid past the 15 minutes.
  if (useCache)
    if (const auto entry = ValidEntry(cacheFile)) {
      // A copy that no longer decodes is dropped, so that the next request asks again.
      Download("file://" + entry->string(), std::nullopt,
               [file = *entry, callback = std::move(callback)](const std::string& error,
                                                               const VelNUDownload* download) {
                 std::error_code ec;
                 if (download && !download->picture) fs::remove(file, ec);
                 callback(error, download);
               });
      return true;
    }
  // The graph answer may come after the requester is gone, so a reference is captured instead of
  // the raw pointer and tested before the download starts.
  engine::Ref<const engine::Component> asker(requester);
  engine::SocialNetwork().GraphRequest(
      path, engine::GraphMethod::Get,
      [asker, useCache, cacheFile,
       callback = std::move(callback)](const engine::GraphResult& result) {
        // Held in a local because object, data and url below all point into it.
        const std::optional<wire::Value> json =
            result.json.empty() ? std::nullopt : wire::ReadJson(result.json);
        const wire::Map* object = json ? json->AsMap() : nullptr;
        const wire::Value* data = object ? object->Find("data") : nullptr;
        if (result.cancelled || !object || !data) {
          engine::Log::Warning("Failed to retrieve FB profile picture. Result: " + result.json);
          callback("Failed to retrieve FB profile picture", nullptr);
          return;
        }
        const wire::Value* url = data->AsMap() ? data->AsMap()->Find("url") : nullptr;
        // Ends without running the callback when the address is missing or not text, or the
        // requester is gone.
        if (!url || !url->AsString() || !asker) return;
        Download(*url->AsString(), useCache ? std::optional(cacheFile) : std::nullopt, callback);
      });
  return true;
}

void VelNetworkUtilities::Download(const std::string& url, std::optional<fs::path> cacheFile,
                                   VelNUDownloadCallback callback) {
  engine::Http().GetImage(url, [url, cacheFile, callback](const engine::HttpResponse& response) {
    VelNUDownload download;
    download.bytes.assign(response.body.begin(), response.body.end());
    // Only a picture is kept: an answer that does not decode (an error page served with 200)
    // would otherwise stand in for the photo for the cache's whole life.
    const bool fine = response.ok && response.error.empty() && response.image;
    if (cacheFile && fine) engine::WriteFile(cacheFile->string(), download.bytes);
    if (fine) {
      download.picture = response.image;
      download.pictureName = "Downloads/" + wire::Md5Hex(url);
      engine::Pictures::Put(download.pictureName, *response.image);
      download.roundPictureName = download.pictureName + "/Round";
      engine::Pictures::Put(download.roundPictureName, engine::CutToCircle(*response.image));
    }
    // The error text is empty even when no picture decoded, so callers go by download->picture.
    // The struct is a local: the pointer is valid only during the call.
    callback("", &download);
  });
}

}  // namespace VelNetwork
