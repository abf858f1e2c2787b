/*
 * Passes a share request to the page in one call and turns the number it returns into a result
 * with a message: 1 and 2 are successes, any other value is a failure.
 */
#include "platform/web/web_share.h"

#include <cstdint>

extern "C" {
int orvanta_page_share(const char* title, const char* text, const std::uint8_t* jpeg, int jpegSize,
                       const char* fileName);
}

namespace engine::web {

ShareResult WebShare::Share(const ShareRequest& request) {
  const int outcome =
      orvanta_page_share(request.subject.c_str(), request.text.c_str(), request.jpeg.data(),
                         static_cast<int>(request.jpeg.size()), request.fileName.c_str());
  if (outcome == 1) return {true, "Choose where to share it"};
  if (outcome == 2) return {true, "Copied to the clipboard"};
  return {false, "This browser cannot share"};
}

}  // namespace engine::web
