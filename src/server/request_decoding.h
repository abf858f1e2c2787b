// Checks and unpacks one leaderboard request: the game's public key, the form fields, the
// signature, then the Base64 and JSON of the payload, in that order, so that nothing
// unsigned reaches the JSON reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "server/games.h"
#include "wire/json_reader.h"
#include "wire/value.h"

namespace server {

struct DecodeLimits {
  wire::JsonLimits json{16, 1024, true};
  std::size_t maxDataBytes = 48 * 1024;  // the Base64 text of the payload
};

struct DecodedRequest {
  std::int32_t errorcode = 0;  // 0, or the wire error to answer with
  const Game* game = nullptr;  // set from the public key on, even when a later check fails
  std::string section;         // empty when the payload has no text of that name
  std::string action;
  wire::Map payload;
};

// `query` is the request target's query string, `body` the form body.
DecodedRequest DecodeRequest(std::string_view query, std::string_view body,
                             const GameRegistry& games, const DecodeLimits& limits);

}  // namespace server
