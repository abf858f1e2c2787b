#include "platform/sandbox/overlay_kit.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"

namespace engine::overlay {

Node& MakeOverlayRoot(const std::string& name) {
  auto owned = std::make_unique<Node>(name);
  owned->Layout().size = ScreenMapping::kLayout;
  owned->SetSpan(Span::Stage);
  owned->SetActive(false);
  owned->KeepOnTop();
  return Engine::Current().AddRoot(std::move(owned));
}

Node& Place(Node& parent, const std::string& name, Vec2 centre, Vec2 size) {
  Node& node = parent.CreateChild(name);
  node.Layout().position = centre;
  node.Layout().size = size;
  return node;
}

Node& Plate(Node& parent, const std::string& name, Vec2 centre, Vec2 size, Color color,
            float radius) {
  Node& node = Place(parent, name, centre, size);
  auto& image = node.AddComponent<ImageView>(std::string(), color);
  image.SetCornerRadius(radius);
  image.SetBlocksTouches(true);
  return node;
}

Node& PictureAt(Node& parent, const std::string& name, const std::string& picture, Vec2 centre,
                Vec2 size) {
  Node& node = Place(parent, name, centre, size);
  node.AddComponent<ImageView>(picture);
  return node;
}

TextView& Text(Node& parent, const std::string& name, const std::string& text, Vec2 centre,
               Vec2 size, float fontSize, Color color, bool bold) {
  auto& label = Place(parent, name, centre, size).AddComponent<TextView>(text, fontSize, color);
  label.SetBold(bold);
  return label;
}

Node& TapButton(Node& parent, const std::string& name, const std::string& label, Vec2 centre,
                Vec2 size, Color fill, Color ink, std::function<void()> action) {
  // Half the height as radius gives fully round ends: a button 62 high gets radius 31 and a label
  // of about 26.
  Node& node = Plate(parent, name, centre, size, fill, size.y * 0.5f);
  node.AddComponent<Button>().AddClickAction(std::move(action));
  Text(node, "Label", label, {0, 0}, size, size.y * 0.42f, ink, true);
  return node;
}

}  // namespace engine::overlay
