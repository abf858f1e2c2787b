// The leaderboard service's error codes and their fixed messages, shared by client and service.
#pragma once

#include <cstdint>
#include <string_view>

namespace wire {

enum ErrorCode : std::int32_t {
  kNoError = 0,
  kGeneralError = 1,
  kInvalidCredentials = 2,
  kRequestTimedOut = 3,
  kInvalidRequest = 4,
  kPlayerNameMissing = 201,
  kPlayerBanned = 203,
  kTableMissing = 207,
  kUnknownAnswer = -1,
};

// The message of a code, word for word; "Unknown error..." for codes without one.
std::string_view ErrorMessage(std::int32_t code);

}  // namespace wire
