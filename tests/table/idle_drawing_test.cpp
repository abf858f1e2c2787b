// A table at rest draws nothing: frames are handed to the renderer only when what they show
// changed, and the first frame after a tap draws again.
#include "table_fixture.h"

namespace table_test {
namespace {

class CountingRenderer : public engine::Renderer {
 public:
  int frames = 0;
  void Render(const engine::DrawList&) override { ++frames; }
  std::optional<engine::Image> Capture() override { return std::nullopt; }
};

class IdleDrawingTest : public TableTest {};

TEST_F(IdleDrawingTest, AnIdleTableDrawsNoFramesAndATapDrawsAtOnce) {
  CountingRenderer renderer;
  engine.SetRenderer(&renderer);
  Open({H(10), S(9), D(8), C(7)});
  runner.Advance(2.0);  // the tray lays out, the bet settles
  const int settled = renderer.frames;
  EXPECT_GT(settled, 0);
  runner.Advance(10.0);
  EXPECT_EQ(renderer.frames, settled) << "ten seconds at rest";

  TapNode(*game->CoinPlacement->Coins()[0]);
  EXPECT_GT(renderer.frames, settled) << "the tap shows at once";
  EXPECT_EQ(engine.FramesDrawn(), renderer.frames);

  // A hand in play draws while its cards fly, and rests again on the player's turn.
  DealAndWait();
  runner.Advance(1.5);
  const int turn = renderer.frames;
  runner.Advance(5.0);
  EXPECT_EQ(renderer.frames, turn) << "waiting for the player";
  engine.RequestRedraw();
  runner.Frame();
  EXPECT_EQ(renderer.frames, turn + 1) << "a redraw asked for (the window was uncovered)";
  engine.SetRenderer(nullptr);
}

}  // namespace
}  // namespace table_test
