// Table felts (one per theme colour) and the table scene's interface pictures: panel, button
// base, total bubble, shoe and avatar placeholder.
#pragma once

#include "art/canvas.h"
#include "engine/io/image.h"

namespace art {

// Felts cover the 540 x 960 layout area; the table's felt goes on past it on every side, far
// enough that its shading has reached the edge's even tone, so that any screen shape is felt.
constexpr int kFeltWidth = 540;
constexpr int kFeltHeight = 960;
constexpr int kFeltMarginX = 400;
constexpr int kFeltMarginY = 240;
// The felt's colour is scaled by this at its edges and beyond.
constexpr float kFeltEdgeShade = 0.52f;
// Printed marks in felt pixels, for placing cards and chips on them: the dealer arc's lowest
// point, the bet band's upper edge at its lowest point, and the bet ring.
constexpr float kFeltDealerArcY = 270.0f;
constexpr float kFeltBetBandY = 600.0f;
constexpr Vec2 kFeltBetSpot{270.0f, 760.0f};
constexpr float kFeltBetSpotRadius = 58.0f;

// The felt with margins of the given width around the layout area.
engine::Image PaintFelt(Rgba felt, int marginX = 0, int marginY = 0);

constexpr int kPanelWidth = 480, kPanelHeight = 320;
constexpr int kButtonWidth = 240, kButtonHeight = 88;
constexpr int kBubbleWidth = 120, kBubbleHeight = 64;
constexpr int kShoeWidth = 180, kShoeHeight = 220;
constexpr int kAvatarSize = 128;

engine::Image PaintPanel();
// White and greys only, so an image colour tints it to any button colour.
engine::Image PaintButton();
engine::Image PaintBubble();
engine::Image PaintShoe();
engine::Image PaintAvatar();

}  // namespace art
