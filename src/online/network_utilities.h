// Social-network profile pictures: the picture's address asked from the graph, the image
// downloaded, and a copy kept in the temporary folder for 15 minutes so that repeated requests
// for the same player are served from the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/io/image.h"

namespace VelNetwork {

// A finished download: the bytes as they came and, when they decoded, the picture (also put
// into the picture registry under pictureName, so that images can show it, and cut round under
// roundPictureName for the round frames of the player views).
struct VelNUDownload {
  std::vector<std::uint8_t> bytes;
  std::optional<engine::Image> picture;
  std::string pictureName;
  std::string roundPictureName;
};

// The error text, and the download (none after a graph failure).
using VelNUDownloadCallback =
    std::function<void(const std::string& error, const VelNUDownload* download)>;

class VelNetworkUtilities : public engine::Component {
 public:
  // On first use: a node "VelNetworkUtilities" of its own, kept across scenes.
  static VelNetworkUtilities* Instance();

  // Requests the user's picture ("" is the logged-in user, "me"); false (and nothing asked)
  // without a requester or a callback. The callback runs once, on the main thread, unless the
  // graph answer has no picture address or the requester was destroyed meanwhile.
  bool DownloadFacebookUserProfilePicture(const std::string& userIdentifier, bool useCache,
                                          const engine::Component* requester,
                                          VelNUDownloadCallback callback);

  // The cache file of a graph path: temporary folder + "/" + MD5 of the path, in hex.
  static std::filesystem::path CacheFileFor(const std::string& graphPath);
  static constexpr int kCacheMinutes = 15;

 protected:
  void OnDestroyed() override;

 private:
  static void Download(const std::string& url, std::optional<std::filesystem::path> cacheFile,
                       VelNUDownloadCallback callback);
  static VelNetworkUtilities* instance;
};

}  // namespace VelNetwork
