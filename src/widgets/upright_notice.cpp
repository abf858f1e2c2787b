#include "widgets/upright_notice.h"

#include <memory>
#include <string>

#include "engine/ui/image_view.h"
#include "engine/ui/text_view.h"

namespace VelScene {

namespace {

// Shows the notice's root while the window holds the game. On a root of its own, which stays
// active (a component of the hidden notice would not be called to show it again).
class UprightWatch : public engine::Component {
 public:
  engine::Ref<engine::Node> Notice;

 protected:
  void OnFrame(float /*dt*/) override {
    if (!Notice) return;
    const bool hold = HoldsForUpright(engine::Engine::Current().GetScreen());
    if (Notice->ActiveFlag() != hold) Notice->SetActive(hold);
  }
};

engine::TextView& Line(engine::Node& parent, const char* name, const std::string& text,
                       engine::Vec2 centre, float fontSize, engine::Color colour, bool bold) {
  engine::Node& node = parent.CreateChild(name);
  node.Layout().position = centre;
  node.Layout().size = {1000, fontSize * 1.4f};
  auto& view = node.AddComponent<engine::TextView>(text, fontSize, colour);
  view.SetBold(bold);
  view.SetFit(engine::TextFit::Shrink);
  return view;
}

}  // namespace

bool HoldsForUpright(const engine::ScreenMapping& screen) {
  const engine::Vec2 points = screen.WindowPoints();
  return points.x > points.y && points.y < kLowestLandscapePoints;
}

void ShowUprightNotice(engine::Engine& engine) {
  engine::Node& notice = engine.CreateRoot("UprightNotice");
  notice.KeepOnTop();
  notice.HoldInput();  // no keys reach the game while it waits
  notice.Layout().size = engine::ScreenMapping::kLayout;
  notice.SetSpan(engine::Span::Screen);
  notice.AddComponent<engine::ImageView>(std::string(), engine::Color::Rgb(12, 18, 28))
      .SetBlocksTouches(true);
  // A phone on its side, and the way it turns.
  engine::Node& phone = notice.CreateChild("Phone");
  phone.Layout().position = {0, -150};
  phone.Layout().size = {120, 210};
  phone.Layout().rotation = -90;
  auto& body =
      phone.AddComponent<engine::ImageView>(std::string(), engine::Color::Rgb(226, 190, 96));
  body.SetCornerRadius(18);
  engine::Node& glass = phone.CreateChild("Screen");
  glass.Layout().size = {100, 170};
  glass.AddComponent<engine::ImageView>(std::string(), engine::Color::Rgb(40, 150, 84))
      .SetCornerRadius(8);
  Line(notice, "Arrow", "\xE2\x86\xBB", {150, -150}, 90, engine::Color::Rgb(226, 190, 96), true);
  Line(notice, "Title", "TURN YOUR PHONE UPRIGHT", {0, 20}, 54, engine::Color::Rgb(250, 244, 228),
       true);
  Line(notice, "Line", "The table is laid out for a portrait screen. Your hand waits here.",
       {0, 100}, 30, engine::Color::Rgb(200, 200, 210), false);
  Line(notice, "Desktop", "On a computer, make the window taller.", {0, 150}, 26,
       engine::Color::Rgb(150, 150, 165), false);
  notice.SetActive(HoldsForUpright(engine.GetScreen()));

  engine::Node& watch = engine.CreateRoot("UprightWatch");
  watch.KeepAcrossScenes();
  watch.AddComponent<UprightWatch>().Notice = &notice;
}

}  // namespace VelScene
