// Builds the signed body of one leaderboard request: the stamped payload, its JSON text, and
// the two form fields "data" and "hash".
#pragma once

#include <string>
#include <string_view>

#include "wire/value.h"

namespace wire {

struct SignedRequest {
  std::string json;  // exactly the text that was Base64-encoded and hashed
  std::string data;  // Base64 of json
  std::string hash;  // MD5 of json followed by the private key
};

// Stamps the payload in place: drops any "publickey", "section" and "action" members, then
// appends them with the values given. The payload keeps them afterwards.
void StampPayload(Map& payload, std::string_view publicKey, std::string_view section,
                  std::string_view action);

SignedRequest SignPayload(const Map& payload, std::string_view privateKey);

// The base URL with "/" appended when missing, then "v1?publickey=" and the key.
std::string RequestUrl(std::string_view baseUrl, std::string_view publicKey);

}  // namespace wire
