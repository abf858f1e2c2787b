// The window backend: one SDL window with a renderer, real time from the performance counter,
// SDL events fed to the engine as input.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <memory>

#include "engine/core/log.h"
#include "platform/backend.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/sdl_renderer.h"

namespace engine {

namespace {

// A stall (a debugger break, a dragged window) arrives as one long frame, not a leap in time.
constexpr double kMaxFrameSeconds = 0.1;
constexpr double kFirstFrameSeconds = 1.0 / 60.0;
// Once this many frames in a row drew nothing new the loop idles: it runs a frame at most every
// kIdleFrameSeconds (so waits in seconds still end and things start to move again), and any
// event ends the wait at once, so a tap is answered as quickly as ever.
constexpr int kQuietFramesBeforeIdle = 6;
constexpr double kIdleFrameSeconds = 1.0 / 15.0;

// Everything SDL-side of one run, torn down in reverse order of creation on every exit path.
struct Session {
  bool videoUp = false;
  bool ttfUp = false;
  sdl::WindowPtr window;
  sdl::RendererPtr renderer;
  std::unique_ptr<sdl::SdlRenderer> drawing;
  sdl::SdlAudio audio;

  ~Session() {
    audio.Close();
    drawing.reset();
    renderer.reset();
    window.reset();
    if (ttfUp) TTF_Quit();
    if (videoUp) SDL_Quit();
  }
};

// Refresh rate of the window's display, 60 when it is unknown (offscreen, some virtual displays).
int DisplayRate(SDL_Window* window) {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    return mode.refresh_rate;
  return 60;
}

SDL_Renderer* CreateRenderer(SDL_Window* window) {
  const Uint32 hardware =
      SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, hardware);
  if (!renderer) {
    Log::Warning(std::string("No hardware renderer, drawing in software: ") + SDL_GetError());
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  SDL_RendererInfo info{};
  if (renderer && SDL_GetRendererInfo(renderer, &info) == 0)
    Log::Info(std::string("Drawing with SDL's ") + info.name + " renderer");
  return renderer;
}

class SdlBackend final : public Backend {
 public:
  bool Open(Engine& engine, const RunOptions& options) override {
    SDL_SetMainReady();
    auto session = std::make_unique<Session>();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      Log::Error(std::string("Could not start SDL video: ") + SDL_GetError());
      return false;
    }
    session->videoUp = true;
    session->ttfUp = TTF_Init() == 0;
    if (!session->ttfUp) Log::Warning(std::string("Texts are not drawn: ") + TTF_GetError());

    const int width = options.windowWidth > 0 ? options.windowWidth : 540;
    const int height = options.windowHeight > 0 ? options.windowHeight : 960;
    session->window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                           SDL_WINDOWPOS_CENTERED, width, height,
                                           SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!session->window) {
      Log::Error(std::string("Could not open the window: ") + SDL_GetError());
      return false;
    }
    session->renderer.reset(CreateRenderer(session->window.get()));
    if (!session->renderer) {
      Log::Error(std::string("Could not create a renderer: ") + SDL_GetError());
      return false;
    }
    session_ = std::move(session);
    engine_ = &engine;
    quietFrames_ = 0;
    events_ = sdl::SdlEvents{};
    size_ = {static_cast<float>(width), static_cast<float>(height)};
    engine.GetScreen().Fit(WindowPixels(), {}, PixelsPerPoint());
    session_->drawing =
        std::make_unique<sdl::SdlRenderer>(session_->renderer.get(), engine.GetScreen());
    // The audio device opens once the first frame is shown: with no sound card, looking for a
    // sound server took longer than everything else before the first frame.
    audioOpen_ = false;
    audioPending_ = true;
    SDL_StartTextInput();

    ticksPerSecond_ = static_cast<double>(SDL_GetPerformanceFrequency());
    last_ = SDL_GetPerformanceCounter();
    first_ = true;
    minimumFrameSeconds_ = 0.95 / DisplayRate(session_->window.get());
    return true;
  }

  Renderer* FrameRenderer() override { return session_->drawing.get(); }
  AudioDevice* SoundDevice() override { return audioOpen_ ? &session_->audio : nullptr; }

  bool PumpEvents(Engine& engine) override {
    if (audioPending_ && !first_) {
      audioPending_ = false;
      audioOpen_ = session_->audio.Open();
    }
    bool quit = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      // Later events of the same poll map through the new size.
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        engine.GetScreen().Fit(WindowPixels(), {}, PixelsPerPoint());
      if (event.type == SDL_WINDOWEVENT) engine.RequestRedraw();  // resized, shown, uncovered
      quit = events_.Handle(event, engine) || quit;
    }
    return !quit;
  }

  // The window's size in drawing pixels; mouse coordinates are in window points, which differ
  // on high-density displays, so the ratio goes to the event translation.
  Vec2 WindowPixels() override {
    int pixelsW = 0, pixelsH = 0, pointsW = 0, pointsH = 0;
    if (SDL_GetRendererOutputSize(session_->renderer.get(), &pixelsW, &pixelsH) != 0 ||
        pixelsW <= 0 || pixelsH <= 0)
      return size_;  // minimised on some systems: keep the last size
    size_ = {static_cast<float>(pixelsW), static_cast<float>(pixelsH)};
    SDL_GetWindowSize(session_->window.get(), &pointsW, &pointsH);
    if (pointsW > 0 && pointsH > 0) {
      pixelsPerPoint_ = static_cast<float>(pixelsH) / static_cast<float>(pointsH);
      events_.SetPixelsPerPoint(
          {static_cast<float>(pixelsW) / static_cast<float>(pointsW), pixelsPerPoint_});
    }
    return size_;
  }
  float PixelsPerPoint() override { return pixelsPerPoint_; }

  double FrameSeconds() override {
    frameStart_ = SDL_GetPerformanceCounter();
    const double elapsed = static_cast<double>(frameStart_ - last_) / ticksPerSecond_;
    last_ = frameStart_;
    const double dt = first_ ? kFirstFrameSeconds : std::min(elapsed, kMaxFrameSeconds);
    first_ = false;
    return dt;
  }

  // Presenting is not a reliable clock: some drivers claim vsync and return at once, and a
  // minimised window never waits. Frames are paced to the display's rate here; with a real
  // vsync the present has already taken that long.
  void EndFrame() override {
    quietFrames_ = engine_ && engine_->LastFrameDrawn() ? 0 : quietFrames_ + 1;
    const bool idle = quietFrames_ >= kQuietFramesBeforeIdle;
    const double budget = idle ? kIdleFrameSeconds : minimumFrameSeconds_;
    const double spent =
        static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) / ticksPerSecond_;
    if (spent >= budget) return;
    const auto wait = static_cast<int>((budget - spent) * 1000.0);
    if (idle)
      SDL_WaitEventTimeout(nullptr, wait);  // the event stays queued for the next frame
    else
      SDL_Delay(static_cast<Uint32>(wait));
  }

  void Close() override {
    SDL_StopTextInput();
    session_.reset();
  }

 private:
  std::unique_ptr<Session> session_;
  sdl::SdlEvents events_;
  bool audioOpen_ = false;
  bool audioPending_ = false;  // opened before the second frame
  Vec2 size_{540, 960};
  float pixelsPerPoint_ = 1.0f;
  double ticksPerSecond_ = 1.0;
  double minimumFrameSeconds_ = 0.0;
  const Engine* engine_ = nullptr;
  int quietFrames_ = 0;
  Uint64 last_ = 0;
  Uint64 frameStart_ = 0;
  bool first_ = true;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend() {
  return std::make_unique<SdlBackend>();
}

}  // namespace engine
