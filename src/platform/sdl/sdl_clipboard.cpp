/*
 * Copies text to the system clipboard and shows a message box through SDL; both return true on
 * success, and copying needs SDL's video running.
 */
#include <SDL.h>

#include "platform/backend.h"

namespace engine {

bool SetClipboardText(const std::string& text) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  return SDL_SetClipboardText(text.c_str()) == 0;
}

bool ShowMessageWindow(const std::string& title, const std::string& text) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(),
                                  nullptr) == 0;
}

}  // namespace engine
