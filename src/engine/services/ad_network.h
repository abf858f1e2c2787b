// The advertising network as the game sees it: a banner, interstitials and the shared rewarded
// video, each loaded, shown and hidden, and reporting back through handlers. Handlers may run
// on any thread of the network; none runs once its advertisement has been destroyed.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

enum class AdPosition { Top, Bottom };

struct BannerHandlers {
  std::function<void()> loaded;
  std::function<void(const std::string& error)> failedToLoad;
};

struct InterstitialHandlers {
  std::function<void()> closed;
  std::function<void(const std::string& error)> failedToLoad;
};

struct RewardedVideoHandlers {
  std::function<void()> loaded;
  std::function<void(const std::string& error)> failedToLoad;
  std::function<void()> closed;
  std::function<void()> rewarded;  // the video was watched to its end
};

class BannerAd {
 public:
  virtual ~BannerAd() = default;  // destroys the banner
  virtual void Load() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void SetPosition(AdPosition position) = 0;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;  // destroys the advertisement
  virtual void Load() = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
};

// The network's one rewarded-video object: loads one video at a time.
class RewardedVideoAd {
 public:
  virtual ~RewardedVideoAd() = default;
  // Replaces the handlers; set them before the first Load.
  virtual void SetHandlers(RewardedVideoHandlers handlers) = 0;
  virtual void Load(const std::string& unitId) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
};

class AdNetwork {
 public:
  AdNetwork() = default;
  virtual ~AdNetwork() = default;
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  virtual void Initialize(const std::string& appId) = 0;
  virtual std::unique_ptr<BannerAd> CreateBanner(const std::string& unitId, AdPosition position,
                                                 BannerHandlers handlers) = 0;
  virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId,
                                                             InterstitialHandlers handlers) = 0;
  virtual RewardedVideoAd& SharedRewardedVideo() = 0;
};

// The installed network; until one is installed, a network that never fills a request.
AdNetwork& Ads();
void InstallAdNetwork(std::unique_ptr<AdNetwork> network);

}  // namespace engine
