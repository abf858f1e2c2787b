// The frame's draw list keeps its storage from frame to frame: what a renderer is handed must
// still be exactly this frame's texts and pictures, and a frame equal to the last is not drawn.
#include "engine/core/draw_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text_view.h"

using namespace engine;

namespace {

// Writes down each frame it is handed as texts and picture paths.
class RecordingRenderer : public Renderer {
 public:
  std::vector<std::vector<std::string>> frames;
  void Render(const DrawList& items) override {
    std::vector<std::string>& frame = frames.emplace_back();
    for (const DrawItem& item : items)
      frame.push_back(item.kind == DrawItem::Kind::Picture ? "picture " + PictureName(item.picture)
                                                           : std::string(items.Text(item)));
  }
  std::optional<Image> Capture() override { return std::nullopt; }
};

TEST(DrawList, FramesBuiltIntoReusedListsCarryTheirOwnTextsAndPictures) {
  Engine engine;
  HeadlessRunner run(engine);
  RecordingRenderer renderer;
  engine.SetRenderer(&renderer);
  Node& root = engine.CreateRoot("root");
  root.Layout().size = {100, 100};
  auto& image = root.CreateChild("image").AddComponent<ImageView>("DrawListTest/one");
  auto& label = root.CreateChild("label").AddComponent<TextView>("a long first text");
  root.Find("image")->Layout().size = root.Find("label")->Layout().size = {10, 10};

  run.Frame();
  label.SetText("2");
  run.Frame();
  run.Frame();  // nothing changed: not drawn
  image.SetPicture("DrawListTest/two");
  label.SetText("three, longer than the text before");
  run.Frame();
  image.SetPicture("");  // a plain colour now
  run.Frame();
  engine.SetRenderer(nullptr);

  const std::vector<std::vector<std::string>> expected{
      {"picture DrawListTest/one", "a long first text"},
      {"picture DrawListTest/one", "2"},
      {"picture DrawListTest/two", "three, longer than the text before"},
      {"", "three, longer than the text before"}};
  EXPECT_EQ(renderer.frames, expected);
}

TEST(DrawList, ReplacedTextsReadBackWhereverTheyStandAndFromTheListItself) {
  DrawList list;
  list.Add(DrawItem{}, "first");
  list.Add(DrawItem{}, "second");
  list.SetText(1, "2nd, the last text, replaced in place");
  list.SetText(0, "1st");
  list.SetText(1, list.Text(list[1]).substr(0, 3));  // made from its own characters
  list.SetText(0, list.Text(list[0]));
  EXPECT_EQ(list.Text(list[0]), "1st");
  EXPECT_EQ(list.Text(list[1]), "2nd");

  DrawList same;
  same.Add(DrawItem{}, "x");
  DrawList other = same;
  EXPECT_EQ(same, other);
  other.SetText(0, "y");
  EXPECT_NE(same, other) << "equal items with other texts are another frame";
  other.Clear();
  EXPECT_TRUE(other.empty());
}

TEST(DrawList, PicturePathsHaveOneIdEach) {
  EXPECT_EQ(InternPicture(""), kNoPicture);
  const PictureId a = InternPicture("DrawListTest/a");
  EXPECT_NE(a, kNoPicture);
  EXPECT_EQ(InternPicture(std::string("DrawListTest/") + "a"), a);
  EXPECT_NE(InternPicture("DrawListTest/b"), a);
  EXPECT_EQ(PictureName(a), "DrawListTest/a");
  EXPECT_EQ(PictureName(kNoPicture), "");
}

}  // namespace
