// The game's client of the leaderboard service: turns a save or a list into a signed form
// POST, and the answer into a ServiceResponse delivered on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/services/http.h"
#include "online/score_record.h"
#include "online/service_response.h"

namespace online {

class LeaderboardClient {
 public:
  using SaveCallback = std::function<void(const ServiceResponse&)>;
  using ListCallback = std::function<void(const std::vector<ScoreRecord>& records,
                                          std::int32_t total, const ServiceResponse&)>;

  // Once per process: the first call configures the client, later calls change nothing.
  static void Initialize(const std::string& publicKey, const std::string& privateKey,
                         const std::string& baseUrl);
  static bool IsInitialized();
  // Off for a game whose deals were fixed by a seed: its results are not the player's to
  // post. Saves then answer with an error at once, without a request; lists still work.
  static void SetSavesAllowed(bool allowed);
  // Requests made and not answered yet (their callbacks still to run). Any thread may ask.
  static int RequestsInFlight();

  // Both return at once and call back later on the main thread, exactly once. The record
  // (or the options) is stamped in place with "publickey", "section" and "action".
  static void Save(ScoreRecord& record, SaveCallback done);
  static void List(ScoreRecord& options, ListCallback done);

  // The answer decoding, exposed so that it can be checked without a network.
  static ServiceResponse DecodeAnswer(const engine::HttpResponse& http);
  // A list's records and total; empty and 0 unless the response succeeded. A "scores" array
  // holding anything but objects turns the response into a failure.
  static void ReadList(ServiceResponse& response, std::vector<ScoreRecord>& records,
                       std::int32_t& total);

  // Tests only: back to unconfigured, so that the next Initialize takes effect.
  static void ResetForTests();
};

}  // namespace online
