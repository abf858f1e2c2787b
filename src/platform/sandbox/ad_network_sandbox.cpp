/*
 * Plays the part of an advertising network: loads are answered after a delay through timers, and
 * the advertisements are drawn as overlay nodes in the game. Each advertisement object shares an
 * AdState with its pending tasks; LoadOn sets its loaded flag and Fire reports to the game's
 * handlers unless the object has gone. Showing an interstitial or a video uses up that flag and
 * builds an overlay run by HouseAdPlayer, whose outcome goes back through RunOnWorker. Banner
 * objects instead compete for one BannerSlot, which checks its owner's state every frame. Nodes
 * are touched on the main thread only, so what crosses to the timer tasks is the AdState and
 * copies of the handlers.
 */
#include "platform/sandbox/ad_network_sandbox.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "platform/sandbox/overlay_kit.h"

namespace engine {

namespace {

// The studio's other games, advertised in its own slots.
struct HouseAd {
  // Both are picture names handed to PictureAt: the poster for the full-screen overlay, the banner
  // for the small art in the banner plate.
  const char* poster;
  const char* banner;
  const char* title;
  const char* tagline;
  Color backdrop;
};
constexpr HouseAd kHouseAds[] = {
    {"Ads/HouseRoulette", "Ads/BannerRoulette", "ORVANTA ROULETTE",
     "Spin the wheel. Feel the thrill.", Color::Rgb(58, 8, 16)},
    {"Ads/HousePoker", "Ads/BannerPoker", "ORVANTA POKER", "Texas nights, every night.",
     Color::Rgb(6, 38, 52)},
    {"Ads/HouseDice", "Ads/BannerDice", "ORVANTA DICE", "Roll lucky. Win big.",
     Color::Rgb(34, 14, 60)},
};
constexpr int kHouseAdCount = static_cast<int>(std::size(kHouseAds));

// What one advertisement object shares with the tasks that report on it. Handlers run under
// the lock, so once `alive` is cleared under it no handler is running or will run.
struct AdState {
  std::mutex mutex;
  bool alive = true;
  // Atomic because IsLoaded, Show and the banner slot read it without taking the mutex, while the
  // load task sets it.
  std::atomic<bool> loaded{false};
  bool loading = false;

  void Fire(const std::function<void()>& handler) {
    std::lock_guard lock(mutex);
    if (alive && handler) handler();
  }
  // Waits for a handler that is still running, as Fire holds the same mutex throughout the call.
  // After it returns, the owner can be destroyed even though tasks still hold the state.
  void Kill() {
    std::lock_guard lock(mutex);
    alive = false;
  }
};

// Loads on the worker: after the delay the load fills or fails.
void LoadOn(SandboxAdNetwork& network, const std::shared_ptr<AdState>& state,
            std::function<void()> loaded, std::function<void(const std::string&)> failed) {
  {
    // A load while another is pending, or while a loaded advertisement is still unused, is dropped
    // without calling either handler and without using up a scripted fill.
    std::lock_guard lock(state->mutex);
    if (state->loading || state->loaded) return;
    state->loading = true;
  }
  // Decided now and not in the task, so scripted outcomes follow the order in which loads start,
  // not the order in which they are answered.
  const bool fills = network.NextFill();
  network.RunOnWorker(network.Options().loadSeconds, [state, fills, loaded, failed] {
    {
      // This lock has its own scope because Fire takes the same mutex, which is not recursive. The
      // flags are settled before the handler is told, so a handler sees IsLoaded already true
      // after a fill.
      std::lock_guard lock(state->mutex);
      state->loading = false;
      state->loaded = fills;
    }
    if (fills)
      state->Fire(loaded);
    else
      state->Fire([&] {
        if (failed) failed("no fill");
      });
  });
}

}  // namespace

// --- the full-screen house advertisement ------------------------------------------------------

// Counts the advertisement down in game time and offers the close control; main thread.
class HouseAdPlayer final : public Component {
 public:
  static constexpr float kProgressSteps = 1;  // moves of the progress bar a second
  bool rewarded = false;
  float seconds = 15;
  float closeAfter = 0;
  std::function<void()> completed;  // a video watched to its end
  std::function<void()> closed;
  Ref<TextView> countdown;
  Ref<Node> closeControl;
  Ref<ImageView> progress;
  Ref<TextView> status;

  // Ends the advertisement once; later calls do nothing. With watchedToEnd the completion runs
  // first, so a video reports its reward before it reports being closed.
  void Close(bool watchedToEnd) {
    if (done) return;
    if (watchedToEnd) Complete();
    done = true;
    // Taken out of the member before the node is destroyed, so the call below does not depend on
    // this component still being there.
    auto onClosed = std::move(closed);
    GetNode().Destroy();
    if (onClosed) onClosed();
  }

 protected:
  void OnFrame(float dt) override {
    if (done) return;
    // The back key does what the close control does, once the control is offered.
    if (Input::HeldKeyDown(Key::Escape) && closeControl && closeControl->ActiveFlag()) {
      Close(false);
      return;
    }
    elapsed += dt;
    // Kept at zero or above, so a long last frame cannot give a negative countdown.
    const float left = std::max(0.0f, seconds - elapsed);
    // The bar moves once a second, with the countdown, not every frame: the poster is still, so
    // the screen is drawn once a second instead of sixty (a frame is drawn only when it changed;
    // even four moves a second cost a tenth of a core in a window drawn by software).
    if (progress)
      progress->SetFillAmount(seconds > 0 ? std::min(1.0f, std::floor(elapsed * kProgressSteps) /
                                                               kProgressSteps / seconds)
                                          : 1);
    // A rewarded video offers the control from its first frame, so it can be left early without
    // the reward; an interstitial holds it back until closeAfter.
    if (closeControl && !closeControl->ActiveFlag() && (rewarded || elapsed >= closeAfter))
      closeControl->SetActive(true);
    // Reached on every frame after the end, since the overlay stays up until it is closed;
    // Complete itself makes sure that it acts once.
    if (left <= 0) Complete();
    if (countdown) {
      // Rounded up, so 7.6 seconds left reads 8 and the last part of a second reads 1, not 0.
      const int whole = static_cast<int>(std::ceil(left));
      countdown->SetText(left <= 0 ? (rewarded ? "Reward earned" : "Ad finished")
                                   : (rewarded ? "Reward in " : "Ad \xC2\xB7 ") +
                                         std::to_string(whole) + " s");
    }
  }

 private:
  void Complete() {
    if (completedOnce) return;
    completedOnce = true;
    if (status)
      status->SetText(rewarded ? "\xE2\x9C\x93 Reward earned \xE2\x80\x94 close to collect" : "");
    if (rewarded && completed) completed();
  }
  float elapsed = 0;
  bool done = false;
  bool completedOnce = false;
};

// Holds a Ref and not a pointer, because the player goes away with its node while this record
// stays; Showing tests the Ref to tell the two cases apart.
struct SandboxAdNetwork::FullScreen {
  Ref<HouseAdPlayer> player;
};

// Builds the overlay and hands it to a HouseAdPlayer. For an interstitial, ended is called once,
// at closing. For a video it is called with true when the video ends and with false when it is
// closed, so one watched to its end makes both calls and one left early makes only the second.
// Without a running engine nothing is shown and ended is not called.
void SandboxAdNetwork::ShowFullScreen(bool rewarded, std::function<void(bool)> ended) {
  using namespace overlay;
  if (!Engine::TryCurrent()) return;
  // Interstitials and videos share the counter, so successive showings go through the list in
  // turn: 0, 1, 2, then 0 again.
  const HouseAd& ad = kHouseAds[nextHouseAd_++ % kHouseAdCount];
  Node& root = MakeOverlayRoot(rewarded ? "RewardedVideo" : "Interstitial");
  root.HoldInput();  // full screen: the game beneath hears no keys and sees no touches
  Plate(root, "Backdrop", {0, 0}, root.Layout().size, ad.backdrop).SetSpan(Span::Screen);
  Plate(root, "Glow", {0, -120}, {520, 520}, Color{1, 1, 1, 0.05f}, 260);
  PictureAt(root, "Poster", ad.poster, {0, -110}, {460, 520});
  Text(root, "Title", ad.title, {0, 210}, {500, 48}, 40, Color::Rgb(255, 226, 140), true);
  Text(root, "Tagline", ad.tagline, {0, 254}, {500, 28}, 20, Color::Rgb(240, 236, 228));
  // The button is for looks: its tap handler is empty.
  TapButton(root, "Install", "PLAY FREE", {0, 326}, {300, 66}, Color::Rgb(46, 190, 98),
            Color::Rgb(255, 255, 255), [] {});
  auto& status = Text(root, "Status", "", {0, 386}, {500, 24}, 17, Color::Rgb(255, 226, 140), true);

  Plate(root, "AdBadge", {-230, -440}, {48, 26}, Color::Rgb(255, 196, 0), 6);
  Text(root, "AdBadgeText", "AD", {-230, -440}, {48, 26}, 15, Color::Rgb(20, 20, 20), true);
  Plate(root, "CountdownPill", {20, -440}, {210, 36}, Color{0, 0, 0, 0.45f}, 18);
  auto& countdown =
      Text(root, "Countdown", "", {20, -440}, {200, 30}, 17, Color::Rgb(255, 255, 255), true);
  Plate(root, "ProgressTrack", {0, 470}, {540, 8}, Color{1, 1, 1, 0.18f});
  Node& bar = Place(root, "Progress", {0, 470}, {540, 8});
  auto& fill = bar.AddComponent<ImageView>(std::string(), Color::Rgb(255, 196, 0));
  fill.SetFillAmount(0);

  auto& player = root.AddComponent<HouseAdPlayer>();
  Node& close =
      TapButton(root, "Close", "\xE2\x9C\x95", {226, -440}, {48, 48}, Color{0, 0, 0, 0.55f},
                Color::Rgb(255, 255, 255), [ref = Ref<HouseAdPlayer>(&player)] {
                  if (ref) ref->Close(false);
                });
  // Hidden from the start; the player's OnFrame brings it up when closing is allowed, and the back
  // key depends on the same flag.
  close.SetActive(false);
  player.rewarded = rewarded;
  // With the default options a video runs 15 seconds, while an interstitial runs 3 + 2 = 5, so its
  // close control appears two seconds before the bar is full.
  player.seconds = rewarded ? options_.videoSeconds : options_.interstitialCloseAfter + 2.0f;
  player.closeAfter = options_.interstitialCloseAfter;
  player.countdown = &countdown;
  player.closeControl = &close;
  player.progress = &fill;
  player.status = &status;
  // A video counts as watched once it has run to its end, whenever it is then closed.
  auto watched = std::make_shared<bool>(false);
  player.completed = [watched] { *watched = true; };
  player.closed = [watched, ended] { ended(*watched); };
  if (rewarded) {
    // The reward is reported the moment the video ends, before the player closes it.
    player.completed = [watched, ended] {
      *watched = true;
      ended(true);
    };
    player.closed = [watched, ended] { ended(false); };
  }
  // Activated last, when the player already has its lengths, its references and both callbacks.
  root.SetActive(true);
  showing_ = std::make_unique<FullScreen>();
  showing_->player = &player;
}

bool SandboxAdNetwork::Showing() const {
  return showing_ && showing_->player;
}

// Does nothing when no advertisement is up, which includes one the player has already closed.
void SandboxAdNetwork::CloseShowing(bool watchedToEnd) {
  if (Showing()) showing_->player->Close(watchedToEnd);
}

// --- the banner -------------------------------------------------------------------------------

// The one banner slot on screen; shows the banner object that owns it while it is loaded and
// wanted. Main thread.
class BannerSlot final : public Component {
 public:
  std::shared_ptr<AdState> owner;
  bool wanted = false;
  Ref<Node> view;

 protected:
  // Visibility is worked out afresh each frame, so a load finishing on another thread only has to
  // set the atomic flag, and the view follows on the next frame on the main thread.
  void OnFrame(float) override {
    if (view) view->SetActive(owner && owner->loaded && wanted);
  }
};

struct SandboxAdNetwork::BannerView {
  Ref<BannerSlot> slot;
  int houseAd = 0;

  // Builds the banner's nodes on first use, and again if the slot has since been destroyed. It
  // creates an overlay, so callers check for a running engine first. A new slot has no owner and
  // is not wanted, hence stays hidden until a banner claims it.
  BannerSlot& Slot() {
    if (slot) return *slot;
    using namespace overlay;
    const HouseAd& ad = kHouseAds[houseAd % kHouseAdCount];
    Node& root = MakeOverlayRoot("AdBanner");
    root.SetActive(true);
    // The slot sits on the root, which stays active, and not on the banner plate that it switches
    // on and off.
    auto& component = root.AddComponent<BannerSlot>();
    Node& banner = Plate(root, "Banner", {0, -40}, {480, 72}, Color::Rgb(250, 250, 252), 10);
    banner.Layout().anchor = {0.5f, 1};
    Plate(banner, "Tint", {0, 0}, {472, 64}, ad.backdrop, 8);
    PictureAt(banner, "Art", ad.banner, {-176, 0}, {112, 60});
    auto& title =
        Text(banner, "Title", ad.title, {16, -10}, {230, 24}, 17, Color::Rgb(255, 226, 140), true);
    title.SetAlign(TextAlign::Left);
    auto& tagline =
        Text(banner, "Tagline", ad.tagline, {16, 13}, {230, 20}, 12, Color::Rgb(240, 236, 228));
    tagline.SetAlign(TextAlign::Left);
    TapButton(banner, "Play", "PLAY", {188, 0}, {84, 38}, Color::Rgb(46, 190, 98),
              Color::Rgb(255, 255, 255), [] {});
    Plate(banner, "AdBadge", {-225, -24}, {26, 16}, Color::Rgb(255, 196, 0), 4);
    Text(banner, "AdBadgeText", "AD", {-225, -24}, {26, 16}, 10, Color::Rgb(20, 20, 20), true);
    banner.SetActive(false);
    component.view = &banner;
    slot = &component;
    return component;
  }
};

namespace {

class SandboxBanner final : public BannerAd {
 public:
  SandboxBanner(SandboxAdNetwork& network, BannerHandlers handlers, AdPosition position)
      : network(network), handlers(std::move(handlers)), position(position) {}
  // Kill comes first, so no handler runs during the rest. The slot is released only if this banner
  // still owns it; another banner that has claimed it since keeps it. Reading the slot member, not
  // Slot(), avoids building a banner just to tear it down.
  ~SandboxBanner() override {
    state->Kill();
    if (auto* view = Engine::TryCurrent() ? &network.Banner() : nullptr;
        view && view->slot && view->slot->owner == state)
      view->slot->owner.reset();
  }
  // A banner shows as soon as it has loaded, unless it was hidden.
  void Load() override {
    Want(wanted);
    LoadOn(network, state, handlers.loaded, handlers.failedToLoad);
  }
  void Show() override { Want(true); }
  void Hide() override { Want(false); }
  void SetPosition(AdPosition p) override {
    position = p;
    Place();
  }

 private:
  // Each call claims the one slot for this banner, so the latest caller owns it. Without an engine
  // only the wish is remembered, and Load applies it again later through Want(wanted).
  void Want(bool on) {
    wanted = on;
    if (!Engine::TryCurrent()) return;
    BannerSlot& slot = network.Banner().Slot();
    slot.owner = state;
    slot.wanted = on;
    Place();
  }
  void Place() {
    if (!Engine::TryCurrent() || !network.Banner().slot || !network.Banner().slot->view) return;
    // Against the stage's edge, whatever its height.
    Box& box = network.Banner().slot->view->Layout();
    // The anchor picks the edge and the offset points inwards from it: 40 down from the top, or 40
    // up from the bottom.
    box.anchor.y = position == AdPosition::Top ? 0.0f : 1.0f;
    box.position.y = position == AdPosition::Top ? 40.0f : -40.0f;
  }
  // A plain reference, also used by the destructor, so the network must outlive the banners it
  // creates.
  SandboxAdNetwork& network;
  BannerHandlers handlers;
  AdPosition position;
  bool wanted = true;
  std::shared_ptr<AdState> state = std::make_shared<AdState>();
};

class SandboxInterstitial final : public InterstitialAd {
 public:
  SandboxInterstitial(SandboxAdNetwork& network, InterstitialHandlers handlers)
      : network(network), handlers(std::move(handlers)) {}
  ~SandboxInterstitial() override { state->Kill(); }
  // There is no handler for a successful load here; the game learns of it by asking IsLoaded. A
  // failed load is reported.
  void Load() override { LoadOn(network, state, nullptr, handlers.failedToLoad); }
  bool IsLoaded() const override { return state->loaded; }
  void Show() override {
    if (!state->loaded) return;
    state->loaded = false;  // one showing per advertisement
    network.ShowFullScreen(false,
                           [&network = network, state = state, closed = handlers.closed](bool) {
                             // The overlay closes on the main thread, so the report is passed to
                             // the timers with no delay and reaches the handler there. Capturing
                             // the state lets Fire drop the report if the interstitial has been
                             // destroyed meanwhile.
                             network.RunOnWorker(0, [state, closed] { state->Fire(closed); });
                           });
  }

 private:
  SandboxAdNetwork& network;
  InterstitialHandlers handlers;
  std::shared_ptr<AdState> state = std::make_shared<AdState>();
};

class SandboxRewardedVideo final : public RewardedVideoAd {
 public:
  explicit SandboxRewardedVideo(SandboxAdNetwork& network) : network(network) {}
  ~SandboxRewardedVideo() override { state->Kill(); }
  // Puts a new set in place instead of changing the old one, so a load or showing already under
  // way goes on reporting to the handlers it began with.
  void SetHandlers(RewardedVideoHandlers h) override {
    std::lock_guard lock(state->mutex);
    handlers = std::make_shared<RewardedVideoHandlers>(std::move(h));
  }
  void Load(const std::string&) override {
    auto h = Handlers();
    LoadOn(
        network, state,
        [h] {
          if (h->loaded) h->loaded();
        },
        [h](const std::string& error) {
          if (h->failedToLoad) h->failedToLoad(error);
        });
  }
  bool IsLoaded() const override { return state->loaded; }
  void Show() override {
    if (!state->loaded) return;
    // Cleared before the showing starts, so the next video can be loaded while this one plays.
    state->loaded = false;
    auto h = Handlers();
    network.ShowFullScreen(true, [&network = network, state = state, h](bool watchedToEnd) {
      // Runs twice for a video watched to its end: first for rewarded, then for closed when the
      // player leaves. One closed early reports closed alone.
      network.RunOnWorker(
          0, [state, h, watchedToEnd] { state->Fire(watchedToEnd ? h->rewarded : h->closed); });
    });
  }

 private:
  std::shared_ptr<RewardedVideoHandlers> Handlers() {
    std::lock_guard lock(state->mutex);
    return handlers;
  }
  SandboxAdNetwork& network;
  std::shared_ptr<AdState> state = std::make_shared<AdState>();
  std::shared_ptr<RewardedVideoHandlers> handlers = std::make_shared<RewardedVideoHandlers>();
};

}  // namespace

// --- the network ------------------------------------------------------------------------------

SandboxAdNetwork::SandboxAdNetwork(SandboxAdOptions options, std::unique_ptr<SandboxTimers> timers)
    : options_(options),
      random_(std::random_device{}()),
      banner_(std::make_unique<BannerView>()),
      timers_(std::move(timers)) {
  video_ = std::make_unique<SandboxRewardedVideo>(*this);
}

SandboxAdNetwork::~SandboxAdNetwork() {
  // No task runs once the timers are gone, so none reaches the video afterwards.
  timers_.reset();
  video_.reset();
}

void SandboxAdNetwork::Initialize(const std::string& appId) {
  Log::Info("Sandbox ads ready for " + appId);
}

std::unique_ptr<BannerAd> SandboxAdNetwork::CreateBanner(const std::string&, AdPosition position,
                                                         BannerHandlers handlers) {
  return std::make_unique<SandboxBanner>(*this, std::move(handlers), position);
}

std::unique_ptr<InterstitialAd> SandboxAdNetwork::CreateInterstitial(
    const std::string&, InterstitialHandlers handlers) {
  return std::make_unique<SandboxInterstitial>(*this, std::move(handlers));
}

RewardedVideoAd& SandboxAdNetwork::SharedRewardedVideo() {
  return *video_;
}

void SandboxAdNetwork::ScriptFills(std::deque<bool> fills) {
  // Replaces whatever is left of an earlier script; nothing is appended.
  std::lock_guard lock(mutex_);
  fills_ = std::move(fills);
}

// After a script of true, false the first load fills, the second fails with "no fill" and the
// third is drawn at random. The mutex guards both the script and the random generator; the load
// counter is atomic and needs no lock.
bool SandboxAdNetwork::NextFill() {
  ++loads_;
  std::lock_guard lock(mutex_);
  if (!fills_.empty()) {
    const bool fill = fills_.front();
    fills_.pop_front();
    return fill;
  }
  // The draw lies from 0 up to but not including 1, so a rate of 0 never fills and a rate of 1
  // always does.
  return std::uniform_real_distribution<double>(0, 1)(random_) < options_.fillRate;
}

void SandboxAdNetwork::RunOnWorker(double seconds, std::function<void()> task) {
  timers_->After(seconds, std::move(task));
}

}  // namespace engine
