// Sharing on a desktop: the picture is saved in the persistent folder under its file name
// (replacing an earlier one) and the text is put on the clipboard when the window offers one.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/services/share.h"

namespace engine {

class DesktopShare final : public ShareService {
 public:
  // The clipboard of the window backend; empty (headless) leaves the text in the log only.
  using Clipboard = std::function<bool(const std::string& text)>;
  DesktopShare(std::filesystem::path folder, Clipboard clipboard)
      : folder_(std::move(folder)), clipboard_(std::move(clipboard)) {}

  ShareResult Share(const ShareRequest& request) override;

 private:
  std::filesystem::path folder_;
  Clipboard clipboard_;
};

}  // namespace engine
