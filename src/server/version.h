// The service's version, the same as the game's release it was built with.
#pragma once

namespace server {

const char* ServiceVersion();

}  // namespace server
