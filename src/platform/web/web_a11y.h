// The page's mirror of the game for screen readers and keyboards: a real, labelled, focusable
// <button> over each control the canvas shows (engine/ui/accessible.h), in reading order, and a
// live region that reads out what the game announces. Pressing a mirrored button clicks the
// game's control.
#pragma once

namespace engine {
class Engine;
}

namespace engine::web {

// Once per frame, after the frame ran: hands the page the controls when they changed (they are
// looked at only on frames that drew something new), and the sentences announced since the last
// frame.
void MirrorAccessibility(const Engine& engine, bool frameDrawn);

// Whether the browser asks for reduced motion (the player's system setting).
bool PrefersReducedMotion();

}  // namespace engine::web
