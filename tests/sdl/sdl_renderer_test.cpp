/*
 * Each test renders draw lists into a small headless window and reads the pixels back with
 * Capture, to check both the drawing and how the text and picture caches behave over several
 * frames. The window is half the design size in each direction, so design coordinates halve in a
 * captured image. Pictures are registered by name outside the fixture, and each test therefore
 * uses names of its own.
 */
#include "platform/sdl/sdl_renderer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "engine/io/pictures.h"
#include "sdl/sdl_test_support.h"

namespace engine::sdl {
namespace {

// The renderer on its own, in a small window, for what a few frames of the backend cannot show.
class SdlRendererTest : public ::testing::Test {
 protected:
  // The drivers are chosen through environment variables that SDL reads when it starts, so this
  // call has to precede SDL_Init.
  void SetUp() override {
    sdltest::UseHeadlessDrivers();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(TTF_Init(), 0);
    window_.reset(SDL_CreateWindow("test", 0, 0, 270, 480, 0));
    ASSERT_NE(window_, nullptr);
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    ASSERT_NE(renderer_, nullptr);
    screen_.window = {270, 480};
    drawing_ = std::make_unique<SdlRenderer>(renderer_.get(), screen_);
  }
  // Released in the reverse order of creation: the drawing works on the raw renderer pointer, and
  // the renderer belongs to the window. Left to the fixture's destructor, all three would go only
  // after SDL_Quit.
  void TearDown() override {
    drawing_.reset();
    renderer_.reset();
    window_.reset();
    TTF_Quit();
    SDL_Quit();
  }

  static DrawItem Item(DrawItem::Kind kind, Vec2 topLeft, Vec2 size) {
    DrawItem item;
    item.kind = kind;
    item.transform = Affine::Translate(topLeft);
    item.size = size;
    return item;
  }

  ScreenMapping screen_;
  WindowPtr window_;
  RendererPtr renderer_;
  std::unique_ptr<SdlRenderer> drawing_;
};

TEST_F(SdlRendererTest, ACountingTextKeepsTheTextCacheBounded) {
  DrawItem counter = Item(DrawItem::Kind::Text, {0, 0}, {540, 200});
  counter.fontSize = 60;
  // Counts from 1000000 to 1036963 in steps of 37, so every frame brings a text not seen before. A
  // cache that never dropped a line would grow to 1000 entries; the bound is checked in each
  // frame, not just at the end.
  for (int n = 0; n < 1000; ++n) {
    DrawList list;
    list.Add(counter, std::to_string(1000000 + n * 37));
    drawing_->Render(list);
    ASSERT_LE(drawing_->CachedTexts(), TextTextures::kMaxLines);
  }
  const auto shot = drawing_->Capture();
  ASSERT_TRUE(shot.has_value());
  // The 540 x 200 box covers 270 x 100 pixels of the window, which is the area scanned here.
  int lit = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 270; ++x) lit += sdltest::PixelAt(*shot, float(x), float(y)).r > 128;
  EXPECT_GT(lit, 100) << "the latest number is still drawn";
}

TEST_F(SdlRendererTest, APictureReplacedAtRunTimeIsDrawnAnew) {
  auto solid = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Image image;
    image.width = image.height = 4;
    image.channels = 3;  // RGB pictures are accepted as well as RGBA
    for (int i = 0; i < 16; ++i) image.pixels.insert(image.pixels.end(), {r, g, b});
    return image;
  };
  DrawItem avatar = Item(DrawItem::Kind::Picture, {100, 100}, {200, 200});
  avatar.picture = InternPicture("SdlTest/avatar");
  DrawList list;
  list.Add(avatar);
  Pictures::Put("SdlTest/avatar", solid(255, 0, 0));
  drawing_->Render(list);
  // Pixel (100, 100) is design point (200, 200), the middle of a box that runs from 100 to 300
  // both ways.
  EXPECT_TRUE(sdltest::Near(sdltest::PixelAt(*drawing_->Capture(), 100, 100), {255, 0, 0}));

  Pictures::Put("SdlTest/avatar", solid(0, 0, 255));
  // The list is the same as before, so the change has to be noticed from the picture store and not
  // from the item.
  drawing_->Render(list);
  EXPECT_TRUE(sdltest::Near(sdltest::PixelAt(*drawing_->Capture(), 100, 100), {0, 0, 255}));
  // The blue picture took the red one's place in the cache instead of being kept beside it.
  EXPECT_EQ(drawing_->CachedPictures(), 1u);
}

// A scene's first frame brings many new pictures at once; they are painted side by side, each
// once, and one that no pixel of the frame shows (clipped away) is not painted at all.
TEST_F(SdlRendererTest, ManyNewPicturesAreEachPaintedOnceAndDrawnWhereTheyBelong) {
  // Atomic because the painters may run on several threads at once, and static because the
  // registered functions outlive this test's body.
  static std::atomic<int> painted[7];
  const SDL_Color colours[7] = {{255, 0, 0, 255},    {0, 255, 0, 255},   {0, 0, 255, 255},
                                {255, 255, 0, 255},  {0, 255, 255, 255}, {255, 0, 255, 255},
                                {255, 255, 255, 255}};
  DrawList list;
  for (int i = 0; i < 7; ++i) {
    const std::string path = "SdlTest/many" + std::to_string(i);
    Pictures::Register(path, [i, c = colours[i]] {
      ++painted[i];
      Image image;
      image.width = image.height = 2;
      image.channels = 3;
      for (int p = 0; p < 4; ++p) image.pixels.insert(image.pixels.end(), {c.r, c.g, c.b});
      return image;
    });
    DrawItem item = Item(DrawItem::Kind::Picture, {20.0f + 70 * i, 300}, {60, 60});
    item.picture = InternPicture(path);
    if (i == 6) item.clip = ClipRect{-50, -50, -10, -10};  // off the design space
    list.Add(item);
  }
  drawing_->Render(list);
  const auto shot = drawing_->Capture();
  ASSERT_TRUE(shot.has_value());
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(painted[i], 1) << i;
    const SDL_Color c = colours[i];
    // The middle of item i: 20 + 30 across and 300 + 30 down. For i = 5 that is design (400, 330),
    // or pixel (200, 165).
    const Vec2 centre = screen_.DesignToWindow({50.0f + 70 * i, 330});
    EXPECT_TRUE(sdltest::Near(sdltest::PixelAt(*shot, centre.x, centre.y), {c.r, c.g, c.b})) << i;
  }
  EXPECT_EQ(painted[6], 0) << "clipped away";
  // The second render of the same list must find the textures already made, so the painter's count
  // stays at 1.
  drawing_->Render(list);
  EXPECT_EQ(painted[0], 1) << "a texture is made once";
}

}  // namespace
}  // namespace engine::sdl
