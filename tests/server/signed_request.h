// Test helper: the form body and target of a signed leaderboard request, built the way the
// game's client builds them.
#pragma once

#include <string>

#include "wire/base64.h"
#include "wire/request_text.h"
#include "wire/signature.h"
#include "wire/value.h"

namespace testing_support {

inline std::string FormEscape(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

inline std::string SignedForm(wire::Map payload, const std::string& publicKey,
                              const std::string& privateKey, const std::string& action,
                              const std::string& section = "leaderboards") {
  wire::StampPayload(payload, publicKey, section, action);
  const auto request = wire::SignPayload(payload, privateKey);
  return "data=" + FormEscape(request.data) + "&hash=" + request.hash;
}

// A form whose JSON text is given verbatim (for payloads the client would never write).
inline std::string SignedText(const std::string& json, const std::string& privateKey) {
  return "data=" + FormEscape(wire::Base64Encode(json)) +
         "&hash=" + wire::SignRequest(json, privateKey);
}

}  // namespace testing_support
