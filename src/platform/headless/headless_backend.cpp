// The windowless backend: a virtual clock of 60 frames a second run as fast as the CPU allows,
// no events, no sound; screenshots are drawn in software. It answers every call of the contract
// in the least way, so it is also the skeleton a new backend starts from: each call says what a
// platform with a window does in it.
#include "platform/backend.h"

namespace engine {

namespace {

class HeadlessBackend final : public Backend {
 public:
  // A window's backend creates the window (options.title, windowWidth x windowHeight), the
  // renderer and the audio device and starts text entry; it logs and answers false when the
  // platform cannot.
  bool Open(Engine& /*engine*/, const RunOptions& options) override {
    size_ = {static_cast<float>(options.windowWidth), static_cast<float>(options.windowHeight)};
    return true;
  }

  // A Renderer that turns DrawItems into the platform's drawing calls and reads the last frame
  // back for Capture.
  Renderer* FrameRenderer() override { return nullptr; }

  // An AudioDevice that plays Sounds::Samples(clip, rate) at the volume asked for.
  AudioDevice* SoundDevice() override { return nullptr; }

  // Each platform event: touches through engine.GetScreen().WindowToDesign into
  // engine.GetInput().QueueTouch, keys into QueueKey, typed text into QueueText, going to the
  // background and back into engine.SetPaused(true / false); a closed window answers false.
  bool PumpEvents(Engine& /*engine*/) override { return true; }

  // The drawable size in pixels (not in points on high-density displays).
  Vec2 WindowPixels() override { return size_; }

  // Real seconds since the last frame, capped so that a stall is no leap in game time.
  double FrameSeconds() override { return 1.0 / 60.0; }

  // Presents the frame if the renderer has not, and sleeps out the display's frame time.
  void EndFrame() override {}

  // Releases what Open made, in reverse order.
  void Close() override {}

 private:
  Vec2 size_;
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() {
  return std::make_unique<HeadlessBackend>();
}

}  // namespace engine
