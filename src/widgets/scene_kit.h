// Builders for the pieces the table and the menu are made of: pictures, labels, buttons, bubbles
// and panels, each a node placed in its parent by centre position and size.
#pragma once

#include <functional>
#include <string>

#include "engine/core/node.h"
#include "engine/ui/animator.h"
#include "engine/ui/text_view.h"
#include "widgets/button.h"

namespace VelScene {

// Colours of the table's interface.
namespace TableColors {
inline constexpr engine::Color Gold = engine::Color::Rgb(226, 190, 96);
inline constexpr engine::Color Cream = engine::Color::Rgb(250, 244, 228);
inline constexpr engine::Color Ink = engine::Color::Rgb(28, 24, 20);
inline constexpr engine::Color Night = engine::Color::Rgb(12, 18, 28);
inline constexpr engine::Color Red = engine::Color::Rgb(196, 42, 52);
inline constexpr engine::Color Green = engine::Color::Rgb(40, 150, 84);
inline constexpr engine::Color Blue = engine::Color::Rgb(52, 104, 196);
inline constexpr engine::Color Amber = engine::Color::Rgb(232, 150, 40);
inline constexpr engine::Color Slate = engine::Color::Rgb(96, 104, 120);
}  // namespace TableColors

// A child placed by its centre, relative to the parent's centre.
engine::Node& Place(engine::Node& parent, const std::string& name, engine::Vec2 centre,
                    engine::Vec2 size);
// A child placed by its centre on the design screen, for children of a full-screen root.
engine::Node& PlaceOnScreen(engine::Node& root, const std::string& name, engine::Vec2 screenCentre,
                            engine::Vec2 size);
engine::Node& Picture(engine::Node& parent, const std::string& name, const std::string& picture,
                      engine::Vec2 centre, engine::Vec2 size, engine::Color tint = {});
engine::TextView& Label(engine::Node& parent, const std::string& name, const std::string& text,
                        engine::Vec2 centre, engine::Vec2 size, float fontSize,
                        engine::Color color = TableColors::Cream, bool bold = false);
// A tinted button with a label, a click sound, dimming while not interactable, and a command.
VelButton& MakeButton(engine::Node& parent, const std::string& name, const std::string& label,
                      engine::Vec2 centre, engine::Vec2 size, engine::Color tint,
                      std::function<void()> command);
// How a bubble looks: the dark speech bubble with light text, or a plain rounded plate.
struct BubbleStyle {
  std::string picture = "UI/Bubble";
  engine::Color fill{};  // the picture's tint, or the plate's colour without a picture
  engine::Color text = TableColors::Cream;
};
inline BubbleStyle GoldPlate() {
  return {"", TableColors::Gold, TableColors::Ink};
}

// A bubble without its text: the picture or plate and the bubble states, hidden until popped.
engine::Node& MakeBubbleShell(engine::Node& parent, const std::string& name, engine::Vec2 anchor,
                              engine::Vec2 size, const BubbleStyle& style = {});
// A speech bubble (hidden until popped) with its text; returns the text.
engine::TextView& MakeBubble(engine::Node& parent, const std::string& name, engine::Vec2 anchor,
                             engine::Vec2 size, float fontSize, const BubbleStyle& style = {});
// The bubble states: "BubbleDefault" hidden, "BubblePop", "BubbleFlash".
void AddBubbleStates(engine::Animator& animator);
// A dark panel with a title.
engine::Node& MakePanel(engine::Node& parent, const std::string& name, engine::Vec2 centre,
                        engine::Vec2 size, const std::string& title);

}  // namespace VelScene
