// MD5 digests and the request signature: MD5 over the JSON text followed by the private key.
#pragma once

#include <string>
#include <string_view>

namespace wire {

// RFC 1321 digest as 32 lowercase hexadecimal digits.
std::string Md5Hex(std::string_view bytes);

std::string SignRequest(std::string_view jsonText, std::string_view privateKey);

// Compares in constant time, so the answer's timing tells nothing about the right hash.
// Hexadecimal letters may come in either case.
bool SignatureMatches(std::string_view jsonText, std::string_view privateKey,
                      std::string_view hash);

}  // namespace wire
