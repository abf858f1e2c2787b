/*
 * Saves a shared picture to a folder and offers the text to a clipboard function, independently,
 * so one can fail while the other succeeds. The result counts as shared when at least one worked,
 * and its message says which.
 */
#include "platform/sandbox/share_desktop.h"

#include "engine/core/log.h"
#include "engine/io/image.h"

namespace engine {

ShareResult DesktopShare::Share(const ShareRequest& request) {
  ShareResult result;
  std::string saved;
  if (!request.jpeg.empty()) {
    // Only a plain file name is taken, so a request cannot write outside the folder.
    const std::filesystem::path name = std::filesystem::path(request.fileName).filename();
    // "pictures/cat.jpeg" is saved as "cat.jpeg"; "pictures/" has an empty file name and becomes
    // "share.jpeg".
    const std::filesystem::path path =
        folder_ / (name.empty() || name == ".." ? "share.jpeg" : name);
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (WriteFile(path.string(), request.jpeg)) {
      saved = path.string();
      result.shared = true;
    } else {
      Log::Warning("Could not save the shared picture " + path.string());
    }
  }
  // Calling an empty std::function would throw, so clipboard_ is tested before it is used.
  const bool copied = !request.text.empty() && clipboard_ && clipboard_(request.text);
  result.shared = result.shared || copied;
  if (!saved.empty() && copied)
    result.message = "Picture saved as " + saved + ". Text copied to the clipboard.";
  else if (!saved.empty())
    result.message = "Picture saved as " + saved + ".";
  else if (copied)
    result.message = "Text copied to the clipboard.";
  else
    result.message = "Nothing could be shared.";
  Log::Info("Shared: " + result.message);
  return result;
}

}  // namespace engine
