// The wire format's answer bodies, as the game's client reads them: successes with their
// records, and errors with their code and message.
#pragma once

#include <cstdint>
#include <string>

#include "server/http_message.h"
#include "server/storage.h"

namespace server {

HttpResponse JsonAnswer(int status, std::string body);
// {"success":false,"errorcode":CODE,"message":...}, with the HTTP status given.
HttpResponse ErrorAnswer(std::int32_t code, int status = 200);
// 405 with the invalid-request error, naming the methods the path takes.
HttpResponse MethodNotAllowed(const char* allowed);
// The record's members; the stored fields text is already JSON.
void AppendRecord(std::string& out, const StoredRecord& r, const std::string& table, bool withRank);

}  // namespace server
