// Builders for the stand-ins' own screens (store sheet, house advertisements, banner): plates,
// texts, pictures and tap areas on a root kept above every scene.
#pragma once

#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/ui/text_view.h"

namespace engine::overlay {

// Colours the stand-ins share, so that they read as one platform's screens.
inline constexpr Color Sheet = Color::Rgb(246, 246, 250);
inline constexpr Color SheetInk = Color::Rgb(24, 26, 32);
inline constexpr Color SheetMuted = Color::Rgb(110, 114, 126);
inline constexpr Color Accent = Color::Rgb(10, 122, 255);
inline constexpr Color Scrim{0, 0, 0, 0.55f};

// A root above every scene, full-screen, kept across scene changes; inactive until shown.
Node& MakeOverlayRoot(const std::string& name);
// A child placed by its centre, relative to the parent's centre.
Node& Place(Node& parent, const std::string& name, Vec2 centre, Vec2 size);
// A solid plate, optionally with rounded corners; it keeps taps off what lies beneath.
Node& Plate(Node& parent, const std::string& name, Vec2 centre, Vec2 size, Color color,
            float radius = 0);
Node& PictureAt(Node& parent, const std::string& name, const std::string& picture, Vec2 centre,
                Vec2 size);
TextView& Text(Node& parent, const std::string& name, const std::string& text, Vec2 centre,
               Vec2 size, float fontSize, Color color, bool bold = false);
// A rounded button plate with a label that runs the action when tapped.
Node& TapButton(Node& parent, const std::string& name, const std::string& label, Vec2 centre,
                Vec2 size, Color fill, Color ink, std::function<void()> action);

}  // namespace engine::overlay
