// The contract between the engine and a platform. A backend owns the platform side of a run
// (window, drawing, sound, events, time) and answers the eight calls of `Backend` (and two optional ones); the frame
// loop that makes the calls is shared (`BackendRun`), so every backend starts, runs frames,
// stops and saves its screenshot the same way. The services game code reads (HTTP, the store,
// remote configuration, the social network) are installed by app/ before the run through the
// engine's Install* calls; they are not a backend's business.
//
// Adding a backend: start from headless/headless_backend.cpp, which answers every call in the
// least way and says what a platform with a window does in each; give it a factory below and
// choose it in the build's choice file (platform/build_choice.h).
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/engine.h"

namespace engine {

struct RunOptions {
  int frames = -1;         // frames to run; -1: until quit
  std::string screenshot;  // PNG written after the last frame when set
  int windowWidth = 540;   // portrait, phone proportions
  int windowHeight = 960;
  std::string title = "Orvanta";
};

class Backend {
 public:
  virtual ~Backend() = default;

  // The calls, in the order a run makes them. Main thread only.
  //
  // Brings the platform up (window, renderer, audio device, text entry); false fails the run
  // (exit code 1) once it has logged why, and no other call follows.
  virtual bool Open(Engine& engine, const RunOptions& options) = 0;
  // Draws each frame's list and captures the last frame; nullptr keeps the engine's own
  // (none: captures are drawn in software).
  virtual Renderer* FrameRenderer() = 0;
  // Plays the clips the game asks for; nullptr: no device (yet), the game is silent. Asked again
  // before each frame while it answers nullptr: a device that takes long to open (with no sound
  // card the sound servers are looked for first) may come once the first frame is shown.
  virtual AudioDevice* SoundDevice() = 0;
  // Before each frame: hands the platform's events to the engine (touches, keys and text into
  // engine.GetInput() in design coordinates; trips to the background into engine.SetPaused());
  // false when the platform asks to quit (the window was closed).
  virtual bool PumpEvents(Engine& engine) = 0;
  // The window's drawing size in pixels; the screen mapping follows it before every frame.
  virtual Vec2 WindowPixels() = 0;
  // Read with WindowPixels, and optional: the edges of the window that controls keep clear of
  // (a notch, a home bar; none on most platforms), and how many window pixels make a point of
  // the platform (a CSS pixel in a browser).
  virtual Insets SafeInsets() { return {}; }
  virtual float PixelsPerPoint() { return 1.0f; }
  // Seconds of game time the coming frame advances (real time in a window, fixed headless).
  virtual double FrameSeconds() = 0;
  // After each frame: waits out what is left of the frame's time, if the platform paces.
  virtual void EndFrame() = 0;
  // Tears the platform down; called once after a successful Open, after the screenshot.
  virtual void Close() = 0;

  // Runs the whole loop (BackendRun) and gives the process exit code.
  int Run(Engine& engine, const RunOptions& options);
};

// One run of a backend. Run() drives it in a loop; a host that calls us once per frame (a
// browser's animation callback) calls Start, then Frame from its callback, then Finish.
class BackendRun {
 public:
  BackendRun(Backend& backend, Engine& engine, RunOptions options);
  ~BackendRun();  // finishes a run that was started and not finished
  BackendRun(const BackendRun&) = delete;
  BackendRun& operator=(const BackendRun&) = delete;

  // Opens the backend and hooks its renderer and audio device into the engine; false when the
  // backend could not open.
  bool Start();
  // One frame; false, running nothing, once the run is over: the frame budget is spent, the
  // game asked to quit (AppInfo::Quit) or the platform did.
  bool Frame();
  // Writes the screenshot, gives the engine back its renderer and audio device, closes the
  // backend; the exit code (1 when the backend did not open or the screenshot failed).
  int Finish();

 private:
  // The screen mapping follows the backend's window, insets and point size.
  void FollowWindow();
  Backend& backend_;
  Engine& engine_;
  RunOptions options_;
  Renderer* previousRenderer_ = nullptr;
  AudioDevice* previousAudio_ = nullptr;
  bool soundAttached_ = false;  // the backend's device is the engine's
  bool shown_ = false;          // a frame reached the screen
  std::chrono::steady_clock::time_point opened_;
  int framesRun_ = 0;
  bool open_ = false;
  bool failed_ = false;
};

// Writes the engine's last frame as a PNG; false (logged) when it could not.
bool SaveScreenshot(const Engine& engine, const std::string& path);

// Virtual clock, no window; screenshots are drawn in software.
std::unique_ptr<Backend> MakeHeadlessBackend();
// A real window through SDL2 (also under Xvfb and SDL's offscreen video driver); nullptr when
// the build has no SDL.
std::unique_ptr<Backend> MakeSdlBackend();
// The page's canvas in a browser (the WebAssembly build only).
std::unique_ptr<Backend> MakeWebBackend();

// Puts the text on the window system's clipboard; false when there is no window or no
// clipboard (headless builds and runs).
bool SetClipboardText(const std::string& text);
// Shows the text in a small window of the window system's own, with its OK, and returns when
// the player closes it; false when the build has no window system to show it in.
bool ShowMessageWindow(const std::string& title, const std::string& text);

}  // namespace engine
