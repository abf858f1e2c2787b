#include "server/request_decoding.h"

#include "server/form.h"
#include "wire/base64.h"
#include "wire/error_codes.h"
#include "wire/signature.h"

namespace server {

namespace {

DecodedRequest Fail(DecodedRequest& request, std::int32_t code) {
  request.errorcode = code;
  request.payload = wire::Map();
  return std::move(request);
}

// PostgreSQL's text ends at a NUL: "victim\u0000x" would be stored, and matched, as "victim".
// No text of a request may hold one, whichever database is behind the service.
bool HoldsNul(const wire::Value& value) {
  if (const std::string* text = value.AsString()) return text->find('\0') != std::string::npos;
  if (const wire::List* list = value.AsList()) {
    for (const wire::Value& item : *list)
      if (HoldsNul(item)) return true;
  }
  if (const wire::Map* map = value.AsMap()) {
    for (const auto& [name, member] : *map)
      if (name.find('\0') != std::string::npos || HoldsNul(member)) return true;
  }
  return false;
}

}  // namespace

DecodedRequest DecodeRequest(std::string_view query, std::string_view body,
                             const GameRegistry& games, const DecodeLimits& limits) {
  DecodedRequest request;
  const auto queryFields = ParseForm(query, 16);
  const std::string* publicKey = queryFields ? FindField(*queryFields, "publickey") : nullptr;
  if (!publicKey) return Fail(request, wire::kInvalidCredentials);
  request.game = games.FindByPublicKey(*publicKey);
  if (!request.game) return Fail(request, wire::kInvalidCredentials);

  const auto form = ParseForm(body, 16);
  const std::string* data = form ? FindField(*form, "data") : nullptr;
  const std::string* hash = form ? FindField(*form, "hash") : nullptr;
  if (!data || !hash || data->size() > limits.maxDataBytes)
    return Fail(request, wire::kInvalidRequest);

  // Base64 never holds a space: one here is a '+' that reached us unescaped.
  std::string base64 = *data;
  for (char& c : base64)
    if (c == ' ') c = '+';
  const auto json = wire::Base64Decode(base64);
  if (!json) return Fail(request, wire::kInvalidRequest);
  if (!wire::SignatureMatches(*json, request.game->privateKey, *hash))
    return Fail(request, wire::kInvalidCredentials);

  auto value = wire::ReadJson(*json, limits.json);
  if (!value || !value->IsMap() || HoldsNul(*value)) return Fail(request, wire::kInvalidRequest);
  request.payload = std::move(*value->AsMap());
  const wire::Value* signedKey = request.payload.Find("publickey");
  if (signedKey && !(signedKey->AsString() && *signedKey->AsString() == *publicKey))
    return Fail(request, wire::kInvalidCredentials);
  // Leaderboard requests name what they are; analytics batches need not.
  const wire::Value* section = request.payload.Find("section");
  const wire::Value* action = request.payload.Find("action");
  if (section && section->AsString()) request.section = *section->AsString();
  if (action && action->AsString()) request.action = *action->AsString();
  return request;
}

}  // namespace server
