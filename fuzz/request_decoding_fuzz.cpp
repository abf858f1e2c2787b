// libFuzzer target over everything the service does with a request before storage: the HTTP
// request reader, the form and query decoding, the signature check, Base64, the bounded JSON reader
// and the save/list command checks. The first byte picks the stage the rest of the input
// feeds; JSON inputs are signed here, since a fuzzer cannot forge the hash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "logging/log.h"
#include "server/commands.h"
#include "server/form.h"
#include "server/games.h"
#include "server/http_request_reader.h"
#include "server/request_decoding.h"
#include "wire/base64.h"
#include "wire/json_reader.h"
#include "wire/json_writer.h"
#include "wire/signature.h"

namespace {

const std::string kPublic = "0123456789abcdef0123456789abcdef";
const std::string kPrivate = "fedcba9876543210fedcba9876543210";

const server::GameRegistry& Games() {
  static const server::GameRegistry games({{"orvanta", kPublic, kPrivate}});
  return games;
}

std::string FormEscape(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

void Commands(const server::DecodedRequest& decoded) {
  if (decoded.errorcode != 0) return;
  const server::CommandLimits limits;
  if (const auto command = server::ParseSave(decoded.payload, "orvanta", 1718755200, limits)) {
    Check(command->fieldsJson.size() <= limits.maxFieldsBytes);
    Check(!command->table.empty() && !command->playername.empty() && !command->playerid.empty());
    // What the service stores must read back as the same JSON.
    auto back = wire::ReadJson(command->fieldsJson, {64, 100000});
    Check(back && wire::WriteJson(*back) == command->fieldsJson);
  }
  if (const auto query = server::ParseList(decoded.payload, "orvanta", 1718755200, limits)) {
    Check(query->perpage >= 1 && query->perpage <= limits.maxPerPage);
    Check(query->page >= 1 && query->page <= limits.maxPage);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  logging::Log::SetEchoToStandardError(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const server::DecodeLimits limits;
  switch (data[0] % 4) {
    case 0: {  // raw bytes from the network
      const server::HttpLimits httpLimits{2048, 100, 4096};
      const int refusal =
          server::ParseRequests(input, httpLimits, [&](server::HttpRequest request) {
            Check(request.body.size() <= httpLimits.maxBodyBytes);
            Check(!request.path.empty() && request.path.front() == '/');
            Commands(server::DecodeRequest(request.query, request.body, Games(), limits));
          });
      Check(refusal == 0 || (refusal >= 400 && refusal <= 505));
      break;
    }
    case 1: {  // a form body as it comes, with a good key
      Commands(server::DecodeRequest("publickey=" + kPublic, input, Games(), limits));
      break;
    }
    case 2: {  // a JSON payload, signed as the game would sign it
      const std::string json(input);
      const std::string body = "data=" + FormEscape(wire::Base64Encode(json)) +
                               "&hash=" + wire::SignRequest(json, kPrivate);
      const auto decoded = server::DecodeRequest("publickey=" + kPublic, body, Games(), limits);
      Commands(decoded);
      break;
    }
    case 3: {  // the wire encoders: round trips must hold
      const auto decoded = wire::Base64Decode(input);
      // Unused low bits of the last digit may be set, so the text need not come back as it
      // was; the bytes must.
      if (decoded) Check(wire::Base64Decode(wire::Base64Encode(*decoded)) == *decoded);
      const std::string encoded = wire::Base64Encode(input);
      Check(wire::Base64Decode(encoded) == std::string(input));
      if (auto value = wire::ReadJson(input)) {
        const std::string text = wire::WriteJson(*value);
        auto again = wire::ReadJson(text, {64, 10000000});
        Check(again && wire::WriteJson(*again) == text);
      }
      std::string escaped;
      wire::AppendJsonString(escaped, input);
      for (char c : escaped) Check(c >= 32 && c <= 126);
      break;
    }
  }
  return 0;
}
