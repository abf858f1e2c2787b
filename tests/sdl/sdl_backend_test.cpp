/*
 * Runs the whole engine in a headless SDL window and judges it from outside, by the pixels of a
 * screenshot or by what a pushed event sets off. A test builds a scene under the design root, runs
 * the backend for some frames, then turns design coordinates into window pixels with the engine's
 * own screen mapping and compares colours there. Input, resizing and quitting have to happen while
 * the backend's loop runs, so a component in the scene does them on chosen frame numbers. The
 * scene outlives a run, which lets one test run it again in another window.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "engine/core/app_info.h"
#include "engine/io/pictures.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/mask.h"
#include "engine/ui/text_view.h"
#include "platform/backend.h"
#include "platform/sdl/sdl_renderer.h"
#include "sdl/sdl_test_support.h"

namespace engine {
namespace {

using sdltest::Near;
using sdltest::PixelAt;
using sdltest::Place;
using sdltest::Rgb;
using sdltest::Show;

constexpr Rgb kBlack{0, 0, 0};

// Calls a function at the start of each of its frames (1, 2, ...): how tests act from inside a
// running window, where SDL is up.
class EachFrame : public Component {
 public:
  explicit EachFrame(std::function<void(int)> fn) : fn_(std::move(fn)) {}
  // Counts before calling, so the function sees 1 on the first frame and Frames() equals the
  // number of frames begun.
  void OnFrame(float) override { fn_(++frame_); }
  int Frames() const { return frame_; }

 private:
  std::function<void(int)> fn_;
  int frame_ = 0;
};

// GoogleTest builds a new fixture for each test, so a scene never carries over to the next one,
// while several runs inside one test share engine_.
class SdlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override { sdltest::UseHeadlessDrivers(); }

  // Runs the engine in a window of the given size and returns the screenshot.
  Image RunAndCapture(int width, int height, int frames = 3) {
    RunOptions options;
    options.frames = frames;
    options.windowWidth = width;
    options.windowHeight = height;
    // One file per test and process: CTest runs the tests in parallel.
    options.screenshot = ::testing::TempDir() + "sdl_" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                         std::to_string(::getpid()) + ".png";
    // A file left under this name would otherwise be decoded as this run's picture if the backend
    // wrote none.
    std::remove(options.screenshot.c_str());
    auto backend = MakeSdlBackend();
    EXPECT_NE(backend, nullptr);
    // ASSERT macros can't be used in a function that returns a value, so failures are recorded and
    // an empty image goes back; callers assert the size before reading pixels.
    if (!backend) return {};
    EXPECT_EQ(backend->Run(engine_, options), 0);
    auto shot = DecodeImage(sdltest::ReadFile(options.screenshot));
    std::remove(options.screenshot.c_str());
    EXPECT_TRUE(shot.has_value());
    return shot.value_or(Image{});
  }

  Engine engine_;
};

// Bounds of the lit (bright) pixels inside a window-pixel region.
struct Lit {
  int count = 0;
  // The bounds start inside out, so the first lit pixel sets all four. With a count of 0 they stay
  // meaningless, which is why callers assert the count first.
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
};
Lit LitPixels(const Image& shot, Vec2 from, Vec2 to) {
  Lit lit;
  for (int y = static_cast<int>(from.y); y < static_cast<int>(to.y); ++y)
    for (int x = static_cast<int>(from.x); x < static_cast<int>(to.x); ++x) {
      const Rgb c = PixelAt(shot, static_cast<float>(x), static_cast<float>(y));
      // Lit means a channel sum of at least 384: white text gives 765, while an edge pixel blended
      // down to 127 per channel gives 381 and is skipped.
      if (c.r + c.g + c.b < 3 * 128) continue;
      ++lit.count;
      // The upper bounds are exclusive: a single lit pixel in column 10 gives 10 to 11, a width of
      // 1.
      lit.x0 = std::min(lit.x0, float(x)), lit.x1 = std::max(lit.x1, float(x + 1));
      lit.y0 = std::min(lit.y0, float(y)), lit.y1 = std::max(lit.y1, float(y + 1));
    }
  return lit;
}

TEST_F(SdlBackendTest, DrawsEveryKindOfItemWhereTheMappingPutsItInAnyWindow) {
  // Top half red, bottom half blue.
  Image halves;
  halves.width = halves.height = 8;
  halves.pixels.resize(8 * 8 * 4);
  for (int i = 0; i < 64; ++i) {
    std::uint8_t* p = &halves.pixels[i * 4];
    p[0] = i < 32 ? 255 : 0, p[1] = 0, p[2] = i < 32 ? 0 : 255, p[3] = 255;
  }
  Pictures::Put("SdlTest/halves", halves);

  Node& root = sdltest::DesignRoot(engine_);
  Place(root, {40, 40}, {200, 100}).AddComponent<ImageView>().SetColor({1, 0, 0, 1});

  Node& rotated = Place(root, {0, 0}, {240, 40});
  rotated.Layout().pivot = {0.5f, 0.5f};
  rotated.Layout().position = {390, 160};
  rotated.Layout().rotation = 45;
  rotated.AddComponent<ImageView>().SetColor({0, 1, 0, 1});

  auto& picture = Place(root, {40, 300}, {200, 100}).AddComponent<ImageView>("SdlTest/halves");
  // Blue 255 times 0.5 gives the 128 expected in the lower half; red keeps its 255.
  picture.SetColor({1, 1, 0.5f, 1});  // the tint multiplies
  // Half of the 200 units from x 40 ends at 140, so the checks at 135 and 145 stand on either side
  // of the cut.
  picture.SetFillAmount(0.5f);

  auto& left = Place(root, {40, 460}, {400, 80}).AddComponent<TextView>("Hello", 40.0f);
  left.SetAlign(TextAlign::Left);
  auto& right = Place(root, {40, 570}, {400, 110}).AddComponent<TextView>("12\n34", 30.0f);
  right.SetAlign(TextAlign::Right);
  right.SetBold(true);

  Node& mask = Place(root, {40, 720}, {200, 100});
  mask.AddComponent<Mask>();
  // The child reaches 50 units past the mask on every side, so the black expected at x 30, x 250
  // and y 830 can come from clipping alone.
  Place(mask, {-50, -50}, {300, 200}).AddComponent<ImageView>().SetColor({1, 1, 0, 1});

  struct Size {
    int width, height;
  };
  for (const Size size : {Size{540, 960}, Size{1080, 1920}, Size{1200, 800}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    const Image shot = RunAndCapture(size.width, size.height);
    ASSERT_EQ(shot.width, size.width);
    ASSERT_EQ(shot.height, size.height);
    EXPECT_EQ(engine_.GetScreen().window, Vec2(float(size.width), float(size.height)));
    // Read after the run, because the run fits the engine's mapping to this window; before it, the
    // mapping would still be that of the previous size.
    const ScreenMapping mapping = engine_.GetScreen();
    const float scale = mapping.Scale();
    auto at = [&](Vec2 design) {
      const Vec2 p = mapping.DesignToWindow(design);
      return PixelAt(shot, p.x, p.y);
    };
    auto expect = [&](Vec2 design, Rgb want, const char* what) {
      const Rgb got = at(design);
      EXPECT_TRUE(Near(got, want)) << what << " at " << design.x << "," << design.y << ": "
                                   << Show(got) << " instead of " << Show(want);
    };

    expect({140, 90}, {255, 0, 0}, "solid");
    expect({42, 42}, {255, 0, 0}, "solid's corner");
    expect({36, 90}, kBlack, "left of the solid");
    expect({140, 144}, kBlack, "below the solid");

    // Points are given in the node's own 240 by 40 space: y -12 and y 52 each lie 12 units outside
    // a long edge, whatever the rotation.
    const Affine turned = rotated.LocalToScreen();
    expect(turned.Apply({10, 20}), {0, 255, 0}, "rotated, one end");
    expect(turned.Apply({230, 20}), {0, 255, 0}, "rotated, other end");
    expect(turned.Apply({120, -12}), kBlack, "beside the rotated");
    expect(turned.Apply({120, 52}), kBlack, "beside the rotated");

    expect({65, 325}, {255, 0, 0}, "picture's top half");
    expect({65, 375}, {0, 0, 128}, "picture's bottom half, tinted");
    expect({135, 325}, {255, 0, 0}, "filled part");
    expect({145, 325}, kBlack, "unfilled part");

    expect({140, 770}, {255, 255, 0}, "inside the mask");
    expect({30, 770}, kBlack, "left of the mask");
    expect({250, 770}, kBlack, "right of the mask");
    expect({140, 830}, kBlack, "below the mask");

    // Texts: lit pixels inside their rectangles, aligned and vertically centred.
    auto lit = [&](Vec2 topLeft, Vec2 sizeDesign) {
      // Ten units of margin catch text that strays out of its rectangle. The two texts are 30
      // units apart, so neither search area reaches the other's.
      return LitPixels(shot, mapping.DesignToWindow(topLeft - Vec2{10, 10}),
                       mapping.DesignToWindow(topLeft + sizeDesign + Vec2{10, 10}));
    };
    const Lit hello = lit({40, 460}, {400, 80});
    ASSERT_GT(hello.count, 0);
    EXPECT_GE(hello.x0, mapping.DesignToWindow({40, 0}).x);
    EXPECT_LT(hello.x0, mapping.DesignToWindow({48, 0}).x);
    EXPECT_LT(hello.x1, mapping.DesignToWindow({240, 0}).x);
    EXPECT_NEAR((hello.y0 + hello.y1) / 2, mapping.DesignToWindow({0, 500}).y, 6 * scale);

    const Lit digits = lit({40, 570}, {400, 110});
    ASSERT_GT(digits.count, 0);
    EXPECT_LE(digits.x1, mapping.DesignToWindow({440, 0}).x);
    EXPECT_GT(digits.x1, mapping.DesignToWindow({432, 0}).x);
    EXPECT_GT(digits.x0, mapping.DesignToWindow({300, 0}).x);
    EXPECT_GT(digits.y1 - digits.y0, 45 * scale) << "two lines";
    EXPECT_NEAR((digits.y0 + digits.y1) / 2, mapping.DesignToWindow({0, 625}).y, 6 * scale);

    if (size.width == 1200) {
      // The design space fills a window of another shape: no bars beside it.
      EXPECT_NEAR(mapping.DesignToWindow({0, 0}).x, 0, 0.01);
      expect({1600, 480}, kBlack, "design space's right end");
      expect({2, 2}, kBlack, "design space's corner");
    }
  }
}

TEST_F(SdlBackendTest, MouseClicksReachAButtonThroughTheLetterbox) {
  Node& root = sdltest::DesignRoot(engine_);
  // Small and away from the centre, so a click mapped without the scale or the offset misses.
  Node& node = Place(root, {400, 120}, {100, 60});
  node.AddComponent<ImageView>();
  int clicks = 0;
  node.AddComponent<Button>().AddClickAction([&] { ++clicks; });

  // Must be fitted to the same size that RunAndCapture gets below, since the clicks are placed
  // with it.
  ScreenMapping mapping;
  mapping.Fit({1200, 800});
  auto push = [](Uint32 type, Vec2 window) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Sint32>(window.x);
    e.button.y = static_cast<Sint32>(window.y);
    SDL_PushEvent(&e);
  };
  // The lambda holds references to locals of this test, which is sound because frames run only
  // inside RunAndCapture.
  root.AddComponent<EachFrame>([&](int frame) {
    // At 1200 by 800 the scale is 800 / 960, so this is window pixel (375, 125). Unscaled, (450,
    // 150) would land at design (540, 180), right of the button's end at 500.
    const Vec2 onButton = mapping.DesignToWindow({450, 150});
    if (frame == 2) push(SDL_MOUSEBUTTONDOWN, onButton);
    if (frame == 3) push(SDL_MOUSEBUTTONUP, onButton);
    // A press beside the button, and one that ends off it.
    if (frame == 5) push(SDL_MOUSEBUTTONDOWN, {100, 150});
    if (frame == 6) push(SDL_MOUSEBUTTONUP, {100, 150});
    if (frame == 7) push(SDL_MOUSEBUTTONDOWN, onButton);
    // Design x 300 is left of the button, so this press has no release on it and must not count.
    // Frames 9 and 10 leave time for the event to be handled.
    if (frame == 8) push(SDL_MOUSEBUTTONUP, mapping.DesignToWindow({300, 150}));
  });
  RunAndCapture(1200, 800, 10);
  EXPECT_EQ(clicks, 1);
}

TEST_F(SdlBackendTest, FollowsTheWindowWhenItIsResized) {
  Node& root = sdltest::DesignRoot(engine_);
  Place(root, {40, 40}, {200, 100}).AddComponent<ImageView>().SetColor({1, 0, 0, 1});
  root.AddComponent<EachFrame>([](int frame) {
    if (frame != 2) return;
    // The backend's window isn't handed to the test, so ids are tried in turn; SDL returns null
    // for an id without a window.
    for (Uint32 id = 1; id < 64; ++id)
      if (SDL_Window* window = SDL_GetWindowFromID(id)) SDL_SetWindowSize(window, 900, 600);
  });
  const Image shot = RunAndCapture(540, 960, 5);
  ASSERT_EQ(shot.width, 900);
  ASSERT_EQ(shot.height, 600);
  const ScreenMapping& mapping = engine_.GetScreen();
  EXPECT_EQ(mapping.window, Vec2(900, 600));
  const Vec2 red = mapping.DesignToWindow({140, 90});
  EXPECT_TRUE(Near(PixelAt(shot, red.x, red.y), {255, 0, 0}));
  // The height stays 960 and the width follows the window: 960 * 900 / 600 = 1440.
  EXPECT_EQ(mapping.design, Vec2(1440, 960)) << "widened to the window's shape";
  EXPECT_TRUE(Near(PixelAt(shot, 890, 300), kBlack));
}

TEST_F(SdlBackendTest, StopsOnAQuitRequestAndOnWindowClose) {
  Node& root = sdltest::DesignRoot(engine_);
  auto& requester = root.AddComponent<EachFrame>([](int frame) {
    if (frame == 3) AppInfo::Quit();
  });
  RunOptions options;  // frames = -1: until quit
  // Without a frame limit, the quit request is what ends this run; if it were ignored, the test
  // would hang rather than fail.
  EXPECT_EQ(MakeSdlBackend()->Run(engine_, options), 0);
  EXPECT_EQ(requester.Frames(), 3);
  // The request is static state, not part of the engine, so it would still be pending when the
  // second run starts.
  AppInfo::ClearQuitRequest();
  requester.SetEnabled(false);

  auto& closer = root.AddComponent<EachFrame>([](int frame) {
    if (frame != 2) return;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  EXPECT_EQ(MakeSdlBackend()->Run(engine_, options), 0);
  // The event pushed during frame 2 must end the loop before a third frame begins.
  EXPECT_EQ(closer.Frames(), 2);
  // The engine is left without the window's renderer and audio, which are gone.
  EXPECT_EQ(engine_.GetRenderer(), nullptr);
  EXPECT_EQ(engine_.GetAudio(), nullptr);
}

}  // namespace
}  // namespace engine
