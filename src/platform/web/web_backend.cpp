// The browser backend: the page's canvas, its animation frames as the clock, pointer and key
// events as input, Web Audio for sounds. Everything runs on the page's one thread: the page's
// listeners and the HTTP completions call in between frames, never during one.
#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <memory>

#include "engine/core/app_info.h"
#include "engine/core/log.h"
#include "engine/ui/motion.h"
#include "platform/web/web_a11y.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_input.h"
#include "platform/web/web_renderer.h"
#include "platform/web/web_text_field.h"

extern "C" {
int orvanta_canvas_attach();
void orvanta_canvas_fit(int* width, int* height);
void orvanta_canvas_insets(float* out);
void orvanta_page_listen();
int orvanta_page_open_url(const char* url);
void orvanta_page_frame_done(int frame, double milliseconds);
}

namespace engine {

namespace {

// A stall (a tab in the background, a debugger) arrives as one long frame, not a leap in time.
constexpr double kMaxFrameSeconds = 0.1;
constexpr double kFirstFrameSeconds = 1.0 / 60.0;
// As on the desktop: once this many frames in a row drew nothing new, the page idles
// (web::SetIdle); a frame that draws, or any input, brings back every display refresh.
constexpr int kQuietFramesBeforeIdle = 6;

class WebBackend final : public Backend {
 public:
  bool Open(Engine& engine, const RunOptions& options) override {
    if (!orvanta_canvas_attach()) {
      Log::Error("The page has no canvas with the id \"canvas\" to draw on");
      return false;
    }
    if (!options.screenshot.empty())
      Log::Warning("The browser build saves no screenshot file; ignoring " + options.screenshot);
    engine_ = &engine;
    renderer_ = std::make_unique<web::WebRenderer>(engine.GetScreen());
    hasAudio_ = audio_.Open();
    // AppInfo::OpenURL lets only web, mail and store addresses through to the page.
    AppInfo::SetUrlOpener(
        [](const std::string& url) { return orvanta_page_open_url(url.c_str()) != 0; });
    engine::Motion::SetSystemPrefersReduced(web::PrefersReducedMotion());
    web::ReceiveInput(&engine);
    web::WhenCanvasMayBeLost([this] { renderer_->Invalidate(); });
    orvanta_page_listen();
    return true;
  }

  Renderer* FrameRenderer() override { return renderer_.get(); }
  AudioDevice* SoundDevice() override { return hasAudio_ ? &audio_ : nullptr; }

  // The page's listeners have queued their events on the engine already, as they came.
  bool PumpEvents(Engine& /*engine*/) override { return true; }

  // A canvas that changes size loses what it showed, so the next frame is drawn whatever it
  // shows.
  Vec2 WindowPixels() override {
    int width = 0, height = 0;
    orvanta_canvas_fit(&width, &height);
    const Vec2 size{static_cast<float>(width), static_cast<float>(height)};
    if (!(size == size_)) {
      engine_->RequestRedraw();
      renderer_->Invalidate();
    }
    size_ = size;
    orvanta_canvas_insets(insets_);
    return size;
  }
  Insets SafeInsets() override { return {insets_[0], insets_[1], insets_[2], insets_[3]}; }
  float PixelsPerPoint() override { return insets_[4]; }

  double FrameSeconds() override {
    const double now = emscripten_get_now();
    const double seconds =
        first_ ? kFirstFrameSeconds : std::clamp((now - last_) / 1000.0, 0.0, kMaxFrameSeconds);
    first_ = false;
    last_ = now;
    return seconds;
  }

  // The browser paces the frames (one per display refresh); the page's text field follows the
  // input being edited, and its accessible controls follow the game's.
  void EndFrame() override {
    web::FollowTextField(*engine_);
    web::MirrorAccessibility(*engine_, engine_->LastFrameDrawn());
    quietFrames_ = engine_->LastFrameDrawn() ? 0 : quietFrames_ + 1;
    web::SetIdle(quietFrames_ >= kQuietFramesBeforeIdle);
  }

  void Close() override {
    web::ReceiveInput(nullptr);
    web::WhenCanvasMayBeLost(nullptr);
    AppInfo::SetUrlOpener(nullptr);
  }

 private:
  Engine* engine_ = nullptr;
  std::unique_ptr<web::WebRenderer> renderer_;
  web::WebAudio audio_;
  Vec2 size_;
  float insets_[5] = {0, 0, 0, 0, 1};  // top, right, bottom, left, pixels per CSS pixel
  bool hasAudio_ = false;
  int quietFrames_ = 0;
  bool first_ = true;
  double last_ = 0.0;
};

// The run the page's animation frames drive, for the page's life.
struct PageRun {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Backend> backend;
  std::unique_ptr<BackendRun> run;
  int frames = 0;
};

void PageFrame(void* data) {
  PageRun& page = *static_cast<PageRun*>(data);
  const double start = emscripten_get_now();
  if (!page.run->Frame()) {
    emscripten_cancel_main_loop();
    page.run->Finish();
    Log::Info("The game has stopped; reload the page to play again");
    return;
  }
  orvanta_page_frame_done(++page.frames, emscripten_get_now() - start);
}

}  // namespace

std::unique_ptr<Backend> MakeWebBackend() {
  return std::make_unique<WebBackend>();
}

namespace web {

void RunInThePage(std::unique_ptr<Engine> engine, std::unique_ptr<Backend> backend,
                  const RunOptions& options) {
  static PageRun page;
  page.engine = std::move(engine);
  page.backend = std::move(backend);
  page.run = std::make_unique<BackendRun>(*page.backend, *page.engine, options);
  if (!page.run->Start()) {
    page.run->Finish();
    return;
  }
  // 0 frames a second: one frame per display refresh, through requestAnimationFrame.
  emscripten_set_main_loop_arg(PageFrame, &page, 0, false);
}

}  // namespace web

}  // namespace engine
