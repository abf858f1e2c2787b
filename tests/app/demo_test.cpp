// The engine demo driven headless: a tap on the button moves the box over half a second.
#include <gtest/gtest.h>

#include "app/demo_scene.h"
#include "app/options.h"
#include "engine/core/audio.h"
#include "engine/core/headless_runner.h"
#include "engine/ui/animator.h"

using namespace engine;

// Follows one move from the tap to the end: the start position, the pulse and sound at the tap, a
// point on the way, then the exact end position with the animator back at idle.
TEST(Demo, ButtonMovesTheBoxInHalfASecondWithAPulse) {
  Engine engine;
  HeadlessRunner run(engine);
  app::demo::RegisterDemoScene(engine);
  engine.LoadScene(app::demo::kSceneName);
  run.Frames(2);
  Node* root = engine.Roots().front();
  Node* mover = root->Find("Mover");
  Node* button = root->Find("MoveButton");
  ASSERT_TRUE(mover && button);
  EXPECT_FLOAT_EQ(mover->Layout().position.x, app::demo::kLeftX);
  // Empties the list of played sounds, so that the comparison after the tap sees that one sound
  // and nothing from loading the scene.
  Audio::ClearPlayed();

  // Half the button's size is its centre in its own coordinates, and the transform turns that into
  // the screen point the tap needs.
  const Vec2 buttonCentre = button->LocalToScreen().Apply(button->Layout().size * 0.5f);
  run.Tap(buttonCentre);
  EXPECT_EQ(mover->GetComponent<Animator>()->CurrentState(), "Pulse");
  EXPECT_EQ(Audio::Played(), std::vector<std::string>{"Demo/Blip"});
  // About halfway through the move the box must be more than 50 units from both ends, which leaves
  // room for easing without fixing an exact position.
  run.Advance(0.25);
  EXPECT_GT(mover->Layout().position.x, app::demo::kLeftX + 50);
  EXPECT_LT(mover->Layout().position.x, app::demo::kRightX - 50);
  // Brings the time since the tap to at least 0.55 s, just past the half second, so the box must
  // have arrived.
  run.Advance(0.3);
  EXPECT_FLOAT_EQ(mover->Layout().position.x, app::demo::kRightX);
  EXPECT_EQ(mover->GetComponent<Animator>()->CurrentState(), "Idle");

  // The software capture shows the scene: the felt green dominates the top-left corner.
  const auto shot = engine.CaptureScreen();
  // Must hold before the capture is read. With three channels, the first two values are the red
  // and green of the top-left pixel.
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->channels, 3);
  EXPECT_EQ(shot->pixels[0], 18);
  EXPECT_EQ(shot->pixels[1], 92);
}

TEST(Options, CommandLineIsReadOrRefusedWithAReason) {
  const auto ok = app::ParseOptions({"--demo", "--screenshot", "a.png", "--seed", "7"});
  EXPECT_TRUE(ok.error.empty());
  EXPECT_TRUE(ok.demo);
  EXPECT_EQ(ok.frames, 60);  // a screenshot alone means after 60 frames
  EXPECT_EQ(ok.seed, 7u);
  const std::pair<std::vector<std::string>, std::string> bad[] = {
      {{"--frames", "0"}, "--frames takes a whole number of at least 1, not '0'"},
      {{"--seed", "x1"}, "--seed takes a whole number, not 'x1'"},
      {{"--frames"}, "--frames needs a value"},
      {{"--bogus"}, "unknown option '--bogus' (--help lists the options)"},
  };
  for (const auto& [args, error] : bad) EXPECT_EQ(app::ParseOptions(args).error, error);
}
