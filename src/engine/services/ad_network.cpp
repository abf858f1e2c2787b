/*
 * Supplies an advertising network that has nothing to show, and the access point through which the
 * game reaches the installed one. Loading an advertisement here queues a failure on the main
 * thread, while showing and hiding do nothing. Each advertisement owns a shared flag that its
 * destructor clears, and a queued failure checks it before calling back. Ads and InstallAdNetwork
 * both go through the one slot held by Installed.
 */
#include "engine/services/ad_network.h"

#include <utility>

#include "engine/core/main_thread.h"
#include "engine/services/service_slot.h"

namespace engine {

namespace {

// A network that never fills: every load fails, later, on the main-thread queue. The handlers
// are held by a shared flag so that none runs after its advertisement is gone.
void FailLater(std::shared_ptr<bool> alive, std::function<void(const std::string&)> failed) {
  if (!failed) return;
  // The task owns a copy of the handler and a share of the flag, so both outlive the
  // advertisement. The flag is a plain bool, which relies on advertisements being destroyed on the
  // thread that runs the queue.
  MainThread().Post([alive = std::move(alive), failed = std::move(failed)] {
    if (*alive) failed("no fill");
  });
}

class NoBanner final : public BannerAd {
 public:
  explicit NoBanner(BannerHandlers h) : handlers(std::move(h)) {}
  ~NoBanner() override { *alive = false; }
  void Load() override { FailLater(alive, handlers.failedToLoad); }
  void Show() override {}
  void Hide() override {}
  void SetPosition(AdPosition) override {}

 private:
  BannerHandlers handlers;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

class NoInterstitial final : public InterstitialAd {
 public:
  explicit NoInterstitial(InterstitialHandlers h) : handlers(std::move(h)) {}
  ~NoInterstitial() override { *alive = false; }
  void Load() override { FailLater(alive, handlers.failedToLoad); }
  bool IsLoaded() const override { return false; }
  void Show() override {}

 private:
  InterstitialHandlers handlers;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

class NoRewardedVideo final : public RewardedVideoAd {
 public:
  ~NoRewardedVideo() override { *alive = false; }
  // A failure already queued still calls the handler copied when Load ran; the new handlers count
  // from the next Load.
  void SetHandlers(RewardedVideoHandlers h) override { handlers = std::move(h); }
  void Load(const std::string&) override { FailLater(alive, handlers.failedToLoad); }
  bool IsLoaded() const override { return false; }
  void Show() override {}

 private:
  RewardedVideoHandlers handlers;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

class NoAdNetwork final : public AdNetwork {
 public:
  void Initialize(const std::string&) override {}
  std::unique_ptr<BannerAd> CreateBanner(const std::string&, AdPosition,
                                         BannerHandlers handlers) override {
    return std::make_unique<NoBanner>(std::move(handlers));
  }
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string&,
                                                     InterstitialHandlers handlers) override {
    return std::make_unique<NoInterstitial>(std::move(handlers));
  }
  // Hands out the same member each time, so the reference is good only as long as this network
  // lives.
  RewardedVideoAd& SharedRewardedVideo() override { return video; }

 private:
  NoRewardedVideo video;
};

ServiceSlot<AdNetwork>& Installed() {
  static ServiceSlot<AdNetwork> slot(StandIn<AdNetwork, NoAdNetwork>);
  return slot;
}

}  // namespace

AdNetwork& Ads() {
  return Installed().Get();
}

void InstallAdNetwork(std::unique_ptr<AdNetwork> network) {
  Installed().Install(std::move(network));
}

}  // namespace engine
