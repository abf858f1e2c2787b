// The page's own <input> over the text input being edited: a phone's browser opens its keyboard
// only for a real text field, and that field also brings composition, paste and the keyboard's
// Done key. The game's input keeps the text; the page's field edits it and hands each change
// back.
#pragma once

namespace engine {
class Engine;
}

namespace engine::web {

// Once per frame, after the frame ran: puts the page's field over the input being edited (and
// keeps it there as the input moves), or takes it away when no input is edited.
void FollowTextField(Engine& engine);

}  // namespace engine::web
