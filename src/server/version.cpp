/*
 * Hands out the version string that the build passes in as a macro.
 */
#include "server/version.h"

#ifndef ORVANTA_VERSION
#error "the build defines ORVANTA_VERSION for the service"
#endif

namespace server {

const char* ServiceVersion() {
  return ORVANTA_VERSION;
}

}  // namespace server
