// The advertising-network stand-in: banners, interstitials and rewarded videos that load after
// a delay and fill at a set rate (or by a script), shown as the studio's own house
// advertisements drawn over the game: full-screen with a countdown and a close control, and a
// banner at the bottom. Like a real network it reports from its own thread, so every handler
// runs on the sandbox's timers (a worker thread on the desktop, the page's timers in the
// browser), never inside the caller's call.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <random>

#include "engine/services/ad_network.h"
#include "platform/sandbox/sandbox_timers.h"

namespace engine {

struct SandboxAdOptions {
  double fillRate = 0.9;                // share of loads that fill
  double loadSeconds = 1.5;             // wall-clock seconds from a load to its answer
  float videoSeconds = 15.0f;           // length of a rewarded video, in game seconds
  float interstitialCloseAfter = 3.0f;  // the interstitial's close control appears after this
};

class SandboxAdNetwork final : public AdNetwork {
 public:
  explicit SandboxAdNetwork(SandboxAdOptions options = {},
                            std::unique_ptr<SandboxTimers> timers = MakeWorkerTimers());
  ~SandboxAdNetwork() override;

  void Initialize(const std::string& appId) override;
  std::unique_ptr<BannerAd> CreateBanner(const std::string& unitId, AdPosition position,
                                         BannerHandlers handlers) override;
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId,
                                                     InterstitialHandlers handlers) override;
  RewardedVideoAd& SharedRewardedVideo() override;

  // --- scripting, for tests ---
  // Outcomes of the next loads in order (true fills); the fill rate decides once they are used.
  void ScriptFills(std::deque<bool> fills);
  // Ends the advertisement on screen as a player would: watched to its end (a video then
  // grants its reward) or closed early.
  void CloseShowing(bool watchedToEnd);
  bool Showing() const;
  // Runs a task on the sandbox's timers after the given wall-clock seconds.
  void RunOnWorker(double seconds, std::function<void()> task);
  // Decides one load: the next scripted fill, else by the fill rate.
  bool NextFill();
  // Loads started so far, of every format.
  int LoadsStarted() const { return loads_.load(); }
  const SandboxAdOptions& Options() const { return options_; }
  // The banner the sandbox draws, for the banner objects to show and hide.
  struct BannerView;
  BannerView& Banner() { return *banner_; }
  // The full-screen advertisement on screen (main thread): shows one, or ends it.
  struct FullScreen;
  void ShowFullScreen(bool rewarded, std::function<void(bool watchedToEnd)> ended);

 private:
  SandboxAdOptions options_;
  std::mutex mutex_;
  std::deque<bool> fills_;
  std::atomic<int> loads_{0};
  std::mt19937 random_;
  std::unique_ptr<RewardedVideoAd> video_;
  std::unique_ptr<BannerView> banner_;
  std::unique_ptr<FullScreen> showing_;
  int nextHouseAd_ = 0;
  std::unique_ptr<SandboxTimers> timers_;
};

}  // namespace engine
