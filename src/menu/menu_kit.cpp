#include "menu/menu_kit.h"

#include "art/table_art.h"
#include "engine/core/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/sound_player.h"
#include "widgets/button_sound.h"

namespace menu {

using engine::Color;
using engine::Node;
using engine::Vec2;
using namespace VelScene;

namespace {

// Shows a layer's dim while its panel is in view: a layer that waits with its panel slid off
// the screen must not darken and block the screen meanwhile.
class DimWhilePanelInView : public engine::Component {
 public:
  engine::Ref<Node> Dim;
  engine::Ref<Node> Panel;

 protected:
  void OnFrame(float /*dt*/) override {
    if (!Dim || !Panel) return;
    const Vec2 screen = engine::Screen::DesignSize();
    const engine::Affine toScreen = Panel->LocalToScreen();
    const Vec2 a = toScreen.Apply({0, 0}), b = toScreen.Apply(Panel->Layout().size);
    const bool inView = b.x > 0 && b.y > 0 && a.x < screen.x && a.y < screen.y;
    if (Dim->ActiveFlag() != inView) Dim->SetActive(inView);
  }
};

}  // namespace

VelButton& IconButton(Node& parent, const std::string& name, art::MenuIcon icon,
                      const std::string& caption, Vec2 centre, float size, Color tint,
                      std::function<void()> command) {
  VelButton& button = MakeButton(parent, name, "", centre, {size, size}, tint, std::move(command));
  Node& node = button.GetNode();
  node.GetComponent<engine::ImageView>()->SetPicture(art::kMenuRound);
  Picture(node, "Icon", art::MenuIconName(icon), {0, -1}, Vec2{size, size} * 0.52f,
          Color::Rgb(255, 255, 255));
  if (!caption.empty())
    Label(node, "Caption", caption, {0, size * 0.5f + 14}, {size + 58, 22}, 17, MenuColors::Cream,
          true);
  return button;
}

engine::Button& MakeTappable(Node& node, std::function<void()> command) {
  auto& button = node.AddComponent<engine::Button>();
  if (command) button.AddClickAction(std::move(command));
  // The click sound is the sound button's own: it plays while the player has sound on.
  auto& sound = node.AddComponent<engine::SoundPlayer>(std::string(art::kButtonSound), 0.6f);
  node.AddComponent<VelButtonSound>().Audio = &sound;
  return button;
}

Node& ModalPanel(Node& root, const std::string& name, Vec2 size, const std::string& title) {
  Node& layer = Place(root, name, {0, 0}, root.Layout().size);
  // The dim covers and blocks the whole screen, bars and all, and stays put while a panel
  // slides in with its layer.
  Node& dim = Place(layer, "Dim", {0, 0}, root.Layout().size);
  dim.SetSpan(engine::Span::Screen);
  dim.AddComponent<engine::ImageView>(std::string(), Color{0, 0, 0, 0.62f}).SetBlocksTouches(true);
  auto& inView = layer.AddComponent<DimWhilePanelInView>();
  inView.Dim = &dim;
  inView.Panel = &MakePanel(layer, "Panel", {0, 0}, size, title);
  layer.SetActive(false);
  return layer;
}

Node& PanelOf(Node& layer) {
  return *layer.Find("Panel");
}

void CloseButton(Node& layer, std::function<void()> command) {
  Node& panel = PanelOf(layer);
  const Vec2 size = panel.Layout().size;
  // Turned by 45 degrees, the plus reads as a cross. On a 500 by 620 panel the button's centre is
  // (216, -276).
  IconButton(panel, "ButtonClose", art::MenuIcon::Plus, "",
             {size.x * 0.5f - 34, -size.y * 0.5f + 34}, 40, MenuColors::Red, std::move(command))
      .GetNode()
      .Layout()
      .rotation = 45;
}

}  // namespace menu
