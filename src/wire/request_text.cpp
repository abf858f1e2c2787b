/*
 * Prepares a request in two steps: StampPayload puts the identifying members into the map, then
 * SignPayload turns that map into text, Base64 and hash.
 */
#include "wire/request_text.h"

#include "wire/base64.h"
#include "wire/json_writer.h"
#include "wire/signature.h"

namespace wire {

void StampPayload(Map& payload, std::string_view publicKey, std::string_view section,
                  std::string_view action) {
  // Set alone would leave an existing member in its old place; removing first makes these three
  // come last, in this order.
  payload.Remove("publickey");
  payload.Remove("section");
  payload.Remove("action");
  payload.Set("publickey", Value(publicKey));
  payload.Set("section", Value(section));
  payload.Set("action", Value(action));
}

SignedRequest SignPayload(const Map& payload, std::string_view privateKey) {
  SignedRequest request;
  request.json = WriteJson(payload);
  request.data = Base64Encode(request.json);
  request.hash = SignRequest(request.json, privateKey);
  return request;
}

std::string RequestUrl(std::string_view baseUrl, std::string_view publicKey) {
  std::string url(baseUrl);
  if (url.empty() || url.back() != '/') url += '/';
  url += "v1?publickey=";
  url += publicKey;
  return url;
}

}  // namespace wire
