// Builders for the menu's own pieces, beside the shared ones of the table: round icon buttons,
// tappable cards and modal panels over a dimmed screen.
#pragma once

#include <functional>
#include <string>

#include "art/menu_art.h"
#include "engine/core/node.h"
#include "widgets/scene_kit.h"

namespace menu {

namespace MenuColors {
inline constexpr engine::Color Gold = VelScene::TableColors::Gold;
inline constexpr engine::Color Cream = VelScene::TableColors::Cream;
inline constexpr engine::Color Ink = VelScene::TableColors::Ink;
inline constexpr engine::Color Muted = engine::Color::Rgb(178, 184, 204);
inline constexpr engine::Color Navy = engine::Color::Rgb(34, 48, 86);
inline constexpr engine::Color Plum = engine::Color::Rgb(112, 44, 120);
inline constexpr engine::Color Felt = engine::Color::Rgb(34, 128, 74);
inline constexpr engine::Color Social = engine::Color::Rgb(59, 89, 182);
inline constexpr engine::Color Apple = engine::Color::Rgb(30, 30, 34);
inline constexpr engine::Color Red = VelScene::TableColors::Red;
inline constexpr engine::Color Green = VelScene::TableColors::Green;
inline constexpr engine::Color Blue = VelScene::TableColors::Blue;
}  // namespace MenuColors

// A round button with an icon and a caption under it.
VelScene::VelButton& IconButton(engine::Node& parent, const std::string& name, art::MenuIcon icon,
                                const std::string& caption, engine::Vec2 centre, float size,
                                engine::Color tint, std::function<void()> command);
// A whole node made tappable: a click sound and the command.
engine::Button& MakeTappable(engine::Node& node, std::function<void()> command);
// A modal panel: a full-screen dimming layer (the node returned, hidden until shown) holding
// a framed panel with a title. The panel itself is the layer's child "Panel".
engine::Node& ModalPanel(engine::Node& root, const std::string& name, engine::Vec2 size,
                         const std::string& title);
// The framed panel of a modal panel's layer.
engine::Node& PanelOf(engine::Node& layer);
// A close button in the top right corner of a modal panel's framed panel.
void CloseButton(engine::Node& layer, std::function<void()> command);

}  // namespace menu
