// What a screen reader is given: the controls a tap reaches now, named and in reading order,
// and the sentences announced.
#include "engine/ui/accessible.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text_view.h"

using namespace engine;

namespace {

Node& Control(Node& parent, const char* name, Vec2 pos, Vec2 size, const char* text = nullptr) {
  Node& n = parent.CreateChild(name);
  n.Layout().anchor = n.Layout().pivot = {0, 0};
  n.Layout().position = pos;
  n.Layout().size = size;
  n.AddComponent<Button>();
  if (text) {
    Node& label = n.CreateChild("Label");
    label.Layout().size = size;
    label.AddComponent<TextView>(text);
  }
  return n;
}

std::vector<std::string> Names(const Engine& engine) {
  std::vector<std::string> names;
  for (const AccessibleControl& c : AccessibleControls(engine)) names.push_back(c.name);
  return names;
}

TEST(Accessible, ControlsAreReadRowByRowAndOnlyWhileATapReachesThem) {
  Engine engine;
  HeadlessRunner run(engine);
  Node& root = engine.CreateRoot("root");
  root.Layout().anchor = root.Layout().pivot = {0, 0};
  root.Layout().size = {540, 960};
  // Made in an order unlike the screen's: a row of three (one sitting a little higher, one
  // taller), a lone control above them, and two texts read as one name.
  Control(root, "Stand", {200, 604}, {100, 50}, "STAND");
  Control(root, "Hit", {40, 600}, {100, 60}, "HIT");
  Node& dbl = Control(root, "Double", {360, 596}, {100, 50}, "DOUBLE");
  Control(root, "Rules", {20, 150}, {80, 30}, "RULES");
  Node& chip = Control(root, "Chip", {200, 850}, {80, 80});
  chip.AddComponent<AccessibleName>([] { return std::string("Chip 25"); });
  Node& card = Control(root, "Card", {20, 300}, {250, 120}, "LAS VEGAS");
  Node& stake = card.CreateChild("Stake");
  stake.AddComponent<TextView>("5 - 10,000");
  run.Frame();
  EXPECT_EQ(Names(engine), (std::vector<std::string>{"Rules", "Las vegas 5 - 10,000", "Hit",
                                                     "Stand", "Double", "Chip 25"}));

  // Dimmed, it is still read (marked not enabled); faded out, hidden or under a panel, not.
  dbl.GetComponent<Button>()->SetInteractable(false);
  chip.SetAlpha(0.0f);
  card.SetActive(false);
  Node& panel = root.CreateChild("Panel");
  panel.Layout().anchor = panel.Layout().pivot = {0, 0};
  panel.Layout().size = {540, 300};
  panel.Layout().position = {0, 0};
  panel.AddComponent<ImageView>().SetBlocksTouches(true);
  run.Frame();
  const auto controls = AccessibleControls(engine);
  EXPECT_EQ(Names(engine), (std::vector<std::string>{"Hit", "Stand", "Double"}));
  ASSERT_EQ(controls.size(), 3u);
  EXPECT_FALSE(controls[2].enabled);
  EXPECT_TRUE(controls[0].enabled);
}

TEST(Accessible, WordsShownInCapitalsAreReadAsWords) {
  for (const auto& [shown, spoken] :
       std::vector<std::pair<std::string, std::string>>{{"DOUBLE", "Double"},
                                                        {"PACE NORMAL", "Pace normal"},
                                                        {"x2 BET", "x2 bet"},
                                                        {"Play as guest", "Play as guest"},
                                                        {"1,000", "1,000"}})
    EXPECT_EQ(SpokenCase(shown), spoken);
}

TEST(Accessible, TheAnnouncerHandsOnWhatWasSaidSinceLastAsked) {
  Announcer::Clear();
  Announcer::Say("Place your bet.");
  const auto seen = Announcer::Count();
  Announcer::Say("Dealer shows 9.");
  Announcer::Say("You lose 55.");
  EXPECT_EQ(Announcer::Since(seen), (std::vector<std::string>{"Dealer shows 9.", "You lose 55."}));
  EXPECT_TRUE(Announcer::Since(Announcer::Count()).empty());
  EXPECT_EQ(Announcer::Latest(), "You lose 55.");
  // Long after, only the latest few are kept.
  for (int i = 0; i < 40; ++i) Announcer::Say(std::to_string(i));
  const auto recent = Announcer::Since(seen);
  ASSERT_FALSE(recent.empty());
  EXPECT_LT(recent.size(), 40u);
  EXPECT_EQ(recent.back(), "39");
  Announcer::Clear();
}

}  // namespace
