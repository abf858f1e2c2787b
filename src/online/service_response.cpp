/*
 * Picks the message for an error code; a non-empty override wins over the code's own.
 */
#include "online/service_response.h"

#include "wire/error_codes.h"

namespace online {

std::string ServiceResponse::errormessage() const {
  if (!overridemessage.empty()) return overridemessage;
  return std::string(wire::ErrorMessage(errorcode));
}

}  // namespace online
