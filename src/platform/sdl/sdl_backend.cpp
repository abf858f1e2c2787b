// The window backend: one SDL window with a renderer, real time from the performance counter,
// SDL events fed to the engine as input.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <memory>

#include "engine/app_info.h"
#include "engine/log.h"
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

// Puts the engine's renderer and audio back as they were, before the session's own go away.
struct EngineHookup {
  Engine& engine;
  Renderer* previousRenderer;
  AudioDevice* previousAudio;
  explicit EngineHookup(Engine& e)
      : engine(e), previousRenderer(e.GetRenderer()), previousAudio(e.GetAudio()) {}
  ~EngineHookup() {
    engine.SetRenderer(previousRenderer);
    engine.SetAudio(previousAudio);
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

// The window's size in drawing pixels goes to the screen mapping; mouse coordinates are in
// window points, which differ on high-density displays.
void UpdateWindowSize(SDL_Window* window, SDL_Renderer* renderer, Engine& engine,
                      sdl::SdlEvents& events) {
  int pixelsW = 0, pixelsH = 0, pointsW = 0, pointsH = 0;
  if (SDL_GetRendererOutputSize(renderer, &pixelsW, &pixelsH) != 0 || pixelsW <= 0 || pixelsH <= 0)
    return;  // minimised on some systems: keep the last size
  engine.GetScreen().window = {static_cast<float>(pixelsW), static_cast<float>(pixelsH)};
  SDL_GetWindowSize(window, &pointsW, &pointsH);
  if (pointsW > 0 && pointsH > 0)
    events.SetPixelsPerPoint({static_cast<float>(pixelsW) / static_cast<float>(pointsW),
                              static_cast<float>(pixelsH) / static_cast<float>(pointsH)});
}

class SdlBackend final : public Backend {
 public:
  int Run(Engine& engine, const RunOptions& options) override {
    SDL_SetMainReady();
    Session session;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      Log::Error(std::string("Could not start SDL video: ") + SDL_GetError());
      return 1;
    }
    session.videoUp = true;
    session.ttfUp = TTF_Init() == 0;
    if (!session.ttfUp) Log::Warning(std::string("Texts are not drawn: ") + TTF_GetError());

    const int width = options.windowWidth > 0 ? options.windowWidth : 540;
    const int height = options.windowHeight > 0 ? options.windowHeight : 960;
    session.window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!session.window) {
      Log::Error(std::string("Could not open the window: ") + SDL_GetError());
      return 1;
    }
    session.renderer.reset(CreateRenderer(session.window.get()));
    if (!session.renderer) {
      Log::Error(std::string("Could not create a renderer: ") + SDL_GetError());
      return 1;
    }

    sdl::SdlEvents events;
    UpdateWindowSize(session.window.get(), session.renderer.get(), engine, events);
    EngineHookup hookup(engine);
    session.drawing =
        std::make_unique<sdl::SdlRenderer>(session.renderer.get(), engine.GetScreen());
    engine.SetRenderer(session.drawing.get());
    if (session.audio.Open()) engine.SetAudio(&session.audio);
    SDL_StartTextInput();

    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    bool first = true;
    const double minimumFrameSeconds = 0.95 / DisplayRate(session.window.get());
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
      if (AppInfo::QuitRequested()) break;
      bool quit = false;
      SDL_Event event;
      while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          UpdateWindowSize(session.window.get(), session.renderer.get(), engine, events);
        quit = events.Handle(event, engine) || quit;
      }
      if (quit) break;
      UpdateWindowSize(session.window.get(), session.renderer.get(), engine, events);

      const Uint64 now = SDL_GetPerformanceCounter();
      const double elapsed = static_cast<double>(now - last) / ticksPerSecond;
      last = now;
      const double dt = first ? kFirstFrameSeconds : std::min(elapsed, kMaxFrameSeconds);
      first = false;
      engine.RunFrame(static_cast<float>(dt));

      // Presenting is not a reliable clock: some drivers claim vsync and return at once, and a
      // minimised window never waits. Frames are paced to the display's rate here; with a real
      // vsync the present has already taken that long.
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticksPerSecond;
      if (spent < minimumFrameSeconds)
        SDL_Delay(static_cast<Uint32>((minimumFrameSeconds - spent) * 1000.0));
    }
    SDL_StopTextInput();

    int exitCode = 0;
    if (!options.screenshot.empty()) {
      const auto shot = engine.CaptureScreen();
      if (!shot || !WriteFile(options.screenshot, EncodePng(*shot))) {
        Log::Error("Could not write the screenshot " + options.screenshot);
        exitCode = 1;
      }
    }
    return exitCode;
  }
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend() {
  return std::make_unique<SdlBackend>();
}

}  // namespace engine
