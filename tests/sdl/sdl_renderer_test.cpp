#include "platform/sdl/sdl_renderer.h"

#include <gtest/gtest.h>

#include "engine/io/pictures.h"
#include "sdl/sdl_test_support.h"

namespace engine::sdl {
namespace {

// The renderer on its own, in a small window, for what a few frames of the backend cannot show.
class SdlRendererTest : public ::testing::Test {
 protected:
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
  for (int n = 0; n < 1000; ++n) {
    DrawList list;
    list.Add(counter, std::to_string(1000000 + n * 37));
    drawing_->Render(list);
    ASSERT_LE(drawing_->CachedTexts(), TextTextures::kMaxLines);
  }
  const auto shot = drawing_->Capture();
  ASSERT_TRUE(shot.has_value());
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
  EXPECT_TRUE(sdltest::Near(sdltest::PixelAt(*drawing_->Capture(), 100, 100), {255, 0, 0}));

  Pictures::Put("SdlTest/avatar", solid(0, 0, 255));
  drawing_->Render(list);
  EXPECT_TRUE(sdltest::Near(sdltest::PixelAt(*drawing_->Capture(), 100, 100), {0, 0, 255}));
  EXPECT_EQ(drawing_->CachedPictures(), 1u);
}

}  // namespace
}  // namespace engine::sdl
