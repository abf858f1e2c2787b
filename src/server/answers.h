// The wire format's answer bodies, as the game's client reads them: successes with their
// records, and errors with their code and message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "server/http_message.h"
#include "server/storage.h"

namespace server {

HttpResponse JsonAnswer(int status, std::string body);
// {"success":false,"errorcode":CODE,"message":...}, with the HTTP status given.
HttpResponse ErrorAnswer(std::int32_t code, int status = 200);
// 405 with the invalid-request error, naming the methods the path takes.
HttpResponse MethodNotAllowed(const char* allowed);
// {"success":true,"errorcode":0,"score":RECORD}: the record as stored, without its rank.
HttpResponse SaveAnswer(const StoredRecord& stored, const std::string& table);
// {"success":true,"errorcode":0,"numscores":TOTAL,"scores":[RECORDS]}, each with its rank.
HttpResponse ListAnswer(std::int64_t total, const std::vector<StoredRecord>& records,
                        const std::string& table);
// {"success":true,"errorcode":0,"accepted":N}
HttpResponse AnalyticsAnswer(std::int64_t accepted);
// 204 with what a browser's preflight asks for.
HttpResponse PreflightAnswer();
// {"status":"ok"|"unavailable","storage":NAME,"version":V}: 200, or 503 when not `ok`.
// Without a storage name (liveness) the member is left out.
HttpResponse HealthAnswer(bool ok, const char* storage);
// The Prometheus text format.
HttpResponse MetricsAnswer(std::string text);

}  // namespace server
