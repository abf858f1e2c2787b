// Builds without SDL have no window backend; the game then runs headless.
#include "platform/backend.h"

namespace engine {
std::unique_ptr<Backend> MakeSdlBackend() {
  return nullptr;
}
bool SetClipboardText(const std::string&) {
  return false;
}
bool ShowMessageWindow(const std::string&, const std::string&) {
  return false;
}
}  // namespace engine
