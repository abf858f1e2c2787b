/*
 * Builds interface pieces as small node trees under a given parent. Place creates and sizes the
 * node for every builder; Picture and Label add one component to it, and the button, bubble and
 * panel builders combine these. Children are added back to front, so a caption or frame comes
 * after what it lies on. The bubble builders also give the node an animator whose triggers show
 * and hide it by scale alone.
 */
#include "widgets/scene_kit.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/sound_player.h"
#include "widgets/kit_looks.h"

namespace VelScene {

using engine::Color;
using engine::Node;
using engine::Vec2;

namespace {
constexpr const char* kButtonPicture = "UI/Button";
constexpr const char* kPanelPicture = "UI/Panel";
constexpr const char* kButtonSound = "Sounds/Button";
}  // namespace

Node& Place(Node& parent, const std::string& name, Vec2 centre, Vec2 size) {
  Node& node = parent.CreateChild(name);
  node.Layout().position = centre;
  node.Layout().size = size;
  return node;
}

Node& PlaceOnScreen(Node& root, const std::string& name, Vec2 screenCentre, Vec2 size) {
  // Moves the origin from the root's corner to its centre: in a 1000 x 2000 root, (500, 300)
  // becomes (0, -700). The root's size must therefore be set before its children are placed.
  return Place(root, name, screenCentre - root.Layout().size * 0.5f, size);
}

Node& Picture(Node& parent, const std::string& name, const std::string& picture, Vec2 centre,
              Vec2 size, Color tint) {
  Node& node = Place(parent, name, centre, size);
  node.AddComponent<engine::ImageView>(picture, tint);
  return node;
}

engine::TextView& Label(Node& parent, const std::string& name, const std::string& text, Vec2 centre,
                        Vec2 size, float fontSize, Color color, bool bold) {
  Node& node = Place(parent, name, centre, size);
  auto& label = node.AddComponent<engine::TextView>(text, fontSize, color);
  label.SetBold(bold);
  return label;
}

VelButton& MakeButton(Node& parent, const std::string& name, const std::string& label, Vec2 centre,
                      Vec2 size, Color tint, std::function<void()> command) {
  Node& node = Picture(parent, name, kButtonPicture, centre, size, tint);
  auto& button = node.AddComponent<engine::Button>();
  // Calling an empty std::function throws, so a button without a command gets no click action.
  if (command) button.AddClickAction(std::move(command));
  auto& sound = node.AddComponent<engine::SoundPlayer>(kButtonSound, 0.6f);
  node.AddComponent<ButtonLook>();
  auto& velButton = node.AddComponent<VelButton>();
  velButton.audioSource = &sound;
  // Dark letters on the bright tints, light ones where dark letters would be lost.
  const float luma = 0.299f * tint.r + 0.587f * tint.g + 0.114f * tint.b;
  // With channels from 0 to 1, Red comes to about 0.35 and still takes Ink, while Night, at about
  // 0.07, takes Cream.
  const Color letters = luma < 0.32f ? TableColors::Cream : TableColors::Ink;
  // The caption keeps clear of the button's rounded ends and shrinks to fit ("REBET 2,000").
  const float inset = std::min(size.x * 0.1f, 12.0f);
  // A button 100 wide loses 10 on each side, leaving 80 for the caption; from a width of 120 up
  // the inset stays at 12.
  Label(node, "Label", label, {0, 0}, {size.x - 2 * inset, size.y}, size.y * 0.4f, letters, true)
      .SetFit(engine::TextFit::Shrink);
  return velButton;
}

void AddBubbleStates(engine::Animator& animator) {
  using engine::Ease;
  // Zero length and zero scale at both ends: the bubble vanishes at once, while its node stays
  // active and can still take triggers.
  animator.AddState(
      engine::TweenState("BubbleDefault", 0.0f, {engine::ScaleTween({0, 0}, {0, 0})}));
  // OutBack runs a little past full size before settling, which gives the pop its bounce.
  animator.AddState(engine::TweenState("BubblePop", 0.25f,
                                       {engine::ScaleTween({0.2f, 0.2f}, {1, 1}, Ease::OutBack)}));
  // Starts above full size and shrinks back, so a bubble already showing pulses without
  // disappearing first.
  animator.AddState(engine::TweenState(
      "BubbleFlash", 0.2f, {engine::ScaleTween({1.25f, 1.25f}, {1, 1}, Ease::OutQuad)}));
  animator.SetDefaultState("BubbleDefault");
  animator.AddTrigger("BubbleDefault", "BubbleDefault");
  animator.AddTrigger("BubblePop", "BubblePop");
  animator.AddTrigger("BubbleFlash", "BubbleFlash");
}

Node& MakeBubbleShell(Node& parent, const std::string& name, Vec2 anchor, Vec2 size,
                      const BubbleStyle& style) {
  Node& bubble = Place(parent, name, {0, 0}, size);
  bubble.Layout().anchor = anchor;
  auto& image = bubble.AddComponent<engine::ImageView>(style.picture, style.fill);
  // Half the height as radius makes the plate's ends full half circles: 30 for a plate 60 high. A
  // picture brings its own shape.
  if (style.picture.empty()) image.SetCornerRadius(size.y * 0.5f);
  AddBubbleStates(bubble.AddComponent<engine::Animator>());
  return bubble;
}

engine::TextView& MakeBubble(Node& parent, const std::string& name, Vec2 anchor, Vec2 size,
                             float fontSize, const BubbleStyle& style) {
  Node& bubble = MakeBubbleShell(parent, name, anchor, size, style);
  auto& text = Label(bubble, "Text", "", {0, 1}, size, fontSize, style.text, true);
  text.SetFit(engine::TextFit::Shrink);  // a table maximum of millions still fits
  auto& fit = bubble.AddComponent<BubbleFit>();
  // The fit works from the caller's own measures: the given height for one line, and 0.95 of the
  // font size for a further one, 28.5 at size 30.
  fit.Text = &text;
  fit.OneLineHeight = size.y;
  fit.ExtraLineHeight = fontSize * 0.95f;
  return text;
}

Node& MakePanel(Node& parent, const std::string& name, Vec2 centre, Vec2 size,
                const std::string& title) {
  // An opaque plate under the framed picture, so nothing of the table shows through.
  Node& panel = Place(parent, name, centre, size);
  // The plate is 18 smaller than the panel both ways, so 9 of the frame's edge reaches past it on
  // each side.
  auto* plate = Picture(panel, "Plate", "", {0, 0}, size - Vec2{18, 18}, TableColors::Night)
                    .GetComponent<engine::ImageView>();
  plate->SetCornerRadius(18);
  plate->SetBlocksTouches(true);
  Picture(panel, "Frame", kPanelPicture, {0, 0}, size);
  // Y grows downwards, so this is 40 below the top edge: in a panel 600 high the title's centre is
  // at -260.
  Label(panel, "Title", title, {0, -size.y * 0.5f + 40}, {size.x - 40, 44}, 30, TableColors::Gold,
        true);
  return panel;
}

}  // namespace VelScene
