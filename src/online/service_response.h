// The outcome of one leaderboard request: success, the service's error code, and the
// decoded answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "wire/value.h"

namespace online {

struct ServiceResponse {
  bool success = false;
  std::int32_t errorcode = 0;
  // Usually empty; when set it is the message instead of the error code's own.
  std::string overridemessage;
  std::optional<wire::Map> json;

  std::string errormessage() const;
};

}  // namespace online
