// Sharing in the browser: the Web Share API (the phone's share sheet, with the picture where
// the browser shares files), else the text copied to the clipboard.
#pragma once

#include "engine/services/share.h"

namespace engine::web {

class WebShare final : public ShareService {
 public:
  ShareResult Share(const ShareRequest& request) override;
};

}  // namespace engine::web
