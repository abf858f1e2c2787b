// The service's answers, in process over a real SQLite file: save and list semantics,
// periods, paging, ties, ranks, the error codes, the limits and what the log may show.
#include "service_fixture.h"

namespace {

using nlohmann::json;
using testing_support::kOtherPrivate;
using testing_support::kOtherPublic;
using testing_support::kPrivate;
using testing_support::kPublic;
using testing_support::kWednesday;
using testing_support::ServiceTest;
using testing_support::SignedForm;
using testing_support::SignedText;

TEST_F(ServiceTest, SaveKeepsTheHigherPointsAndTheLatestEverythingElse) {
  json first = Save("p1", 800, {{"avatar", 3}, {"online", 1}}, "Ann");
  EXPECT_EQ(first["success"], true);
  EXPECT_EQ(first["errorcode"], 0);
  EXPECT_EQ(first["score"]["points"], 800);

  // Moves the service's clock, so that the date checked below can only come from the second save.
  now += 60;
  json lower = Save("p1", 500, {{"avatar", 4}, {"online", 0}}, "Annie");
  // The answer to a save reports the points kept, not those just sent: 500 against a stored 800
  // gives 800.
  EXPECT_EQ(lower["score"]["points"], 800);

  json list = List({{"playerid", "p1"}});
  ASSERT_EQ(list["numscores"], 1);
  const json& r = list["scores"][0];
  EXPECT_EQ(r["playername"], "Annie");
  EXPECT_EQ(r["points"], 800);
  EXPECT_EQ(r["source"], "orvanta");
  EXPECT_EQ(r["table"], "highscores");
  // The fields are those of the second save although its points lost, and so are the name and the
  // date.
  EXPECT_EQ(r["fields"], json({{"avatar", 4}, {"online", 0}}));
  EXPECT_EQ(r["date"], kWednesday + 60);
  EXPECT_EQ(r["rank"], 1);

  // The other direction: 900 beats the stored 800 and replaces it.
  Save("p1", 900);
  EXPECT_EQ(List({{"playerid", "p1"}})["scores"][0]["points"], 900);
}

TEST_F(ServiceTest, FieldFiltersFollowTheLatestFields) {
  // The points stay at 10 through the three saves, so the fields must be replaced even when the
  // score does not improve.
  Save("p1", 10, {{"avatar", 3}, {"online", 1}, {"level", 2}});
  Save("p1", 10, {{"online", 0}, {"level", 2}, {"clan", "red"}});  // avatar gone, online changed
  // Pairs of a filter and the number of records it should find. With two fields in a filter both
  // have to match, as the last pair shows.
  const std::pair<wire::Map, int> cases[] = {
      {{{"online", 0}}, 1}, {{{"online", 1}}, 0},   {{{"avatar", 3}}, 0},
      {{{"level", 2}}, 1},  {{{"clan", "red"}}, 1}, {{{"level", 2}, {"clan", "red"}}, 1},
  };
  for (const auto& [filter, matches] : cases)
    EXPECT_EQ(List({{"fields", filter}})["numscores"], matches)
        << wire::TextForm(wire::Value(filter));
  // A save with an empty map clears the old fields, so even level, which was the same in both
  // saves before, no longer matches.
  Save("p1", 10, {});
  EXPECT_EQ(List({{"fields", wire::Map{{"level", 2}}}})["numscores"], 0);
}

TEST_F(ServiceTest, ListFiltersSortsPagesAndRanks) {
  Save("a", 100);
  Save("b", 300, {{"online", 0}});
  Save("c", 300);  // ties with b: the earlier record ranks first
  Save("d", 200);
  Save("e", 50, {{"online", "1"}});  // a text "1" matches a filter of 1
  // The record f has another source and no fields: it leads the unfiltered list with 999 points
  // but must drop out of the lobby query below.
  Call(wire::Map{{"playername", "X"},
                 {"playerid", "f"},
                 {"points", 999},
                 {"source", "elsewhere"},
                 {"table", "highscores"}},
       "save");
  // Would lead with 5000 points if tables were not kept apart.
  Call(wire::Map{{"playername", "Y"}, {"playerid", "g"}, {"points", 5000}, {"table", "other"}},
       "save");

  json all = List({{"highest", true}});
  EXPECT_EQ(all["numscores"], 6);
  // Points in this order: 999, 300, 300, 200, 100, 50.
  EXPECT_EQ(Ids(all), (std::vector<std::string>{"f", "b", "c", "d", "a", "e"}));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(all["scores"][i]["rank"], i + 1);

  // Without "highest" the lowest points come first. The tie is not turned round with the rest: b
  // still stands before c.
  EXPECT_EQ(Ids(List({})), (std::vector<std::string>{"e", "a", "d", "b", "c", "f"}));

  // The source filter drops f and the online filter drops b, which leaves c (300), d (200), a
  // (100) and e (50) in pages of two.
  json lobby = List({{"highest", true},
                     {"source", "orvanta"},
                     {"fields", wire::Map{{"online", 1}}},
                     {"page", 1},
                     {"perpage", 2}});
  // numscores counts the matches before paging, so it is 4 while the page holds two.
  EXPECT_EQ(lobby["numscores"], 4);  // a, c, d, e
  EXPECT_EQ(Ids(lobby), (std::vector<std::string>{"c", "d"}));
  json page2 = List({{"highest", true},
                     {"source", "orvanta"},
                     {"fields", wire::Map{{"online", 1}}},
                     {"page", 2},
                     {"perpage", 2}});
  EXPECT_EQ(Ids(page2), (std::vector<std::string>{"a", "e"}));
  // Ranks run on over the pages: the second page of two starts at 3.
  EXPECT_EQ(page2["scores"][0]["rank"], 3);
  // A page past the end is an empty list, not an error.
  EXPECT_TRUE(List({{"page", 9}, {"perpage", 2}})["scores"].empty());

  // A single player's rank is their place among everything else the query matches.
  json mine = List({{"highest", true}, {"source", "orvanta"}, {"playerid", "d"}, {"perpage", 1}});
  ASSERT_EQ(mine["scores"].size(), 1u);
  EXPECT_EQ(mine["scores"][0]["rank"], 3);  // after b and c
  // playerid narrows the count and the list to one record but leaves the rank alone, which is
  // still worked out among the four records of that source.
  EXPECT_EQ(mine["numscores"], 1);
  EXPECT_TRUE(List({{"playerid", "nobody"}})["scores"].empty());

  // Another game's records stay apart even with the same table name.
  const auto other =
      Post(SignedForm(wire::Map{{"table", "highscores"}}, kOtherPublic, kOtherPrivate, "list"),
           kOtherPublic);
  EXPECT_EQ(json::parse(other.body)["numscores"], 0);
}

TEST_F(ServiceTest, PeriodsCountFromTheStartOfTheUtcWeekAndMonth) {
  // The clock is set before each save, since a record takes its date from it. The lists are then
  // asked for at an hour past kWednesday, June 19.
  now = kWednesday - 40 * 86400;  // May 10
  Save("old", 10);
  now = kWednesday - 14 * 86400;  // June 5, this month but not this week
  Save("month", 20);
  now = kWednesday - 2 * 86400;  // Monday June 17, this week
  Save("week", 30);
  now = kWednesday + 3600;
  EXPECT_EQ(List({{"mode", "alltime"}})["numscores"], 3);
  // Lowest points first, so month (20) stands before week (30).
  EXPECT_EQ(Ids(List({{"mode", "monthly"}})), (std::vector<std::string>{"month", "week"}));
  EXPECT_EQ(Ids(List({{"mode", "weekly"}})), (std::vector<std::string>{"week"}));
  // A mode the service does not know is refused with a code, not treated as "alltime".
  EXPECT_EQ(List({{"mode", "daily"}})["errorcode"], 4);
}

TEST_F(ServiceTest, PerpageIsCappedAtOneHundred) {
  // Points run from 0 to 104, five records more than one page may hold.
  for (int i = 0; i < 105; ++i) Save(std::string("p").append(std::to_string(i)), i);
  json list = List({{"perpage", 1000}});
  EXPECT_EQ(list["numscores"], 105);
  EXPECT_EQ(list["scores"].size(), 100u);
  // The lower end is capped too: 0 becomes 1.
  EXPECT_EQ(List({{"perpage", 0}})["scores"].size(), 1u);
  // However large, as a number or as text: capped, not refused.
  for (const wire::Value& huge : {wire::Value(1e20), wire::Value("100000000000000000000000")}) {
    // Both values are beyond a 64-bit integer, so they have to be brought into range before they
    // are used as one.
    EXPECT_EQ(List({{"perpage", huge}})["scores"].size(), 100u);
    const json last = List({{"page", huge}});
    // A page number this large behaves like any page past the end: success with no scores.
    EXPECT_EQ(last["errorcode"], 0);
    EXPECT_TRUE(last["scores"].empty());
  }
}

TEST_F(ServiceTest, AnswersEachBadRequestWithItsErrorCode) {
  const std::string longText(200, 'x');
  // The key goes into the request beside the body, so a case can pair a correctly signed body with
  // the wrong key.
  struct Case {
    const char* name;
    std::string body;
    std::string key;
    int code;
  };
  const wire::Map named{{"playername", "A"}, {"playerid", "1"}, {"table", "t"}};
  wire::Map deep = wire::Map{{"v", 1}};
  // Twenty wraps around the first map make 21 maps, one inside the other.
  for (int i = 0; i < 20; ++i) deep = wire::Map{{"n", deep}};
  // A valid save, so the cases that use it fail only because of the key or the altered signature.
  const std::string good = SignedForm(named, kPublic, kPrivate, "save");
  // The length is given because a constructor without it would stop at the NUL: 6 letters, the NUL
  // and the x make 8.
  const std::string nul("victim\0x", 8);
  // Code 2 stands for a key or signature that does not hold, 207 for a missing table, 201 for a
  // missing or empty player name, and 4 for other requests that cannot be read or used. The
  // altered signature swaps its last digit for a different one, "0" for "1" and anything else for
  // "0", so it is sure to differ.
  const Case cases[] = {
      {"unknown key", good, "ffffffffffffffffffffffffffffffff", 2},
      {"no key", good, "", 2},
      {"other game's key", good, kOtherPublic, 2},
      {"bad signature", good.substr(0, good.size() - 1) + (good.back() == '0' ? "1" : "0"), kPublic,
       2},
      {"signed with the public key", SignedForm(named, kPublic, kPublic, "save"), kPublic, 2},
      {"payload names another key",
       SignedText(
           R"({"publickey":"11111111111111111111111111111111","section":"leaderboards","action":"list","table":"t"})",
           kPrivate),
       kPublic, 2},
      {"no form", "", kPublic, 4},
      {"no hash", "data=e30%3D", kPublic, 4},
      {"not base64", "data=%%%&hash=00", kPublic, 4},
      {"base64 not json", SignedText("not json", kPrivate), kPublic, 4},
      {"json not an object", SignedText("[1,2]", kPrivate), kPublic, 4},
      {"no section", SignedText(R"({"action":"list","table":"t"})", kPrivate), kPublic, 4},
      {"unknown section", SignedForm(named, kPublic, kPrivate, "save", "gamevars"), kPublic, 4},
      {"unknown action", SignedForm(named, kPublic, kPrivate, "delete"), kPublic, 4},
      {"save without table",
       SignedForm({{"playername", "A"}, {"playerid", "1"}}, kPublic, kPrivate, "save"), kPublic,
       207},
      {"list without table", SignedForm({}, kPublic, kPrivate, "list"), kPublic, 207},
      {"save without name",
       SignedForm({{"playerid", "1"}, {"table", "t"}}, kPublic, kPrivate, "save"), kPublic, 201},
      {"save with empty name",
       SignedForm({{"playername", ""}, {"playerid", "1"}, {"table", "t"}}, kPublic, kPrivate,
                  "save"),
       kPublic, 201},
      {"save without playerid",
       SignedForm({{"playername", "A"}, {"table", "t"}}, kPublic, kPrivate, "save"), kPublic, 4},
      {"name too long",
       SignedForm({{"playername", longText}, {"playerid", "1"}, {"table", "t"}}, kPublic, kPrivate,
                  "save"),
       kPublic, 4},
      {"points not a number",
       SignedForm({{"playername", "A"}, {"playerid", "1"}, {"table", "t"}, {"points", true}},
                  kPublic, kPrivate, "save"),
       kPublic, 4},
      {"points beyond 2^53",
       SignedForm({{"playername", "A"}, {"playerid", "1"}, {"table", "t"}, {"points", 1e300}},
                  kPublic, kPrivate, "save"),
       kPublic, 4},
      {"points as text beyond 2^53",
       SignedForm(
           {{"playername", "A"}, {"playerid", "1"}, {"table", "t"}, {"points", "9007199254740993"}},
           kPublic, kPrivate, "save"),
       kPublic, 4},
      // Read as a double, 2^53 + 1 would have been stored as 2^53.
      {"points as a number beyond 2^53",
       SignedText(R"({"section":"leaderboards","action":"save","playername":"A","playerid":"1",)"
                  R"("table":"t","points":9007199254740993})",
                  kPrivate),
       kPublic, 4},
      {"points as a number below -2^53",
       SignedText(R"({"section":"leaderboards","action":"save","playername":"A","playerid":"1",)"
                  R"("table":"t","points":-9007199254740993})",
                  kPrivate),
       kPublic, 4},
      {"fields not a map",
       SignedForm({{"playername", "A"}, {"playerid", "1"}, {"table", "t"}, {"fields", 3}}, kPublic,
                  kPrivate, "save"),
       kPublic, 4},
      {"too deep",
       SignedForm({{"playername", "A"}, {"playerid", "1"}, {"table", "t"}, {"fields", deep}},
                  kPublic, kPrivate, "save"),
       kPublic, 4},
      {"table as number", SignedForm({{"table", 5}}, kPublic, kPrivate, "list"), kPublic, 4},
      {"page as text", SignedForm({{"table", "t"}, {"page", "two"}}, kPublic, kPrivate, "list"),
       kPublic, 4},
      // A NUL would cut the text short on PostgreSQL: "victim\0x" would overwrite "victim".
      {"NUL in playerid",
       SignedForm({{"playername", "A"}, {"playerid", nul}, {"table", "t"}}, kPublic, kPrivate,
                  "save"),
       kPublic, 4},
      {"NUL in playername",
       SignedForm({{"playername", nul}, {"playerid", "1"}, {"table", "t"}}, kPublic, kPrivate,
                  "save"),
       kPublic, 4},
      {"NUL in a field name",
       SignedForm({{"playername", "A"},
                   {"playerid", "1"},
                   {"table", "t"},
                   {"fields", wire::Map{{nul, 1}}}},
                  kPublic, kPrivate, "save"),
       kPublic, 4},
      {"NUL in a nested value",
       SignedForm({{"playername", "A"},
                   {"playerid", "1"},
                   {"table", "t"},
                   {"fields", wire::Map{{"l", wire::List{nul}}}}},
                  kPublic, kPrivate, "save"),
       kPublic, 4},
      {"NUL in a filter",
       SignedForm({{"table", "t"}, {"fields", wire::Map{{"online", nul}}}}, kPublic, kPrivate,
                  "list"),
       kPublic, 4},
  };
  for (const Case& c : cases) {
    const auto response = Post(c.body, c.key);
    // These refusals travel in the JSON body; the HTTP status stays 200.
    EXPECT_EQ(response.status, 200) << c.name;
    // With false as the third argument parse() does not throw on bad JSON but returns a discarded
    // value, which is_object() then reports under the name of the case.
    const json answer = json::parse(response.body, nullptr, false);
    ASSERT_TRUE(answer.is_object()) << c.name;
    EXPECT_EQ(answer["success"], false) << c.name;
    EXPECT_EQ(answer["errorcode"], c.code) << c.name;
  }
  EXPECT_EQ(List({})["numscores"], 0);  // none of them stored anything
}

// Calls Handle() directly, without sockets. One request object is reused, so what a step does not
// set carries over from the one before, such as the method GET.
TEST_F(ServiceTest, RoutesOtherPathsAndMethods) {
  server::HttpRequest r;
  r.peer = "127.0.0.1";
  r.method = "GET";
  r.path = "/v1";
  // A known path with the wrong method is 405; an unknown path, below, is 404.
  EXPECT_EQ(service->Handle(r).status, 405);
  r.path = "/v2";
  EXPECT_EQ(service->Handle(r).status, 404);
  r.path = "/health";
  const auto health = service->Handle(r);
  EXPECT_EQ(health.status, 200);
  EXPECT_EQ(json::parse(health.body)["status"], "ok");

  // Starts from a copy of the fixture's options, so only the remote configuration differs after
  // the restart.
  server::ServiceOptions o = options;
  o.remoteConfig = R"({"MinimumBet":10,"ShowAds":true})";
  Restart(o);
  r.path = "/v1/config";
  // The configuration is asked for with the public key alone, without a signature; an unknown key
  // gets 403 here, not an error code under status 200.
  r.query = "publickey=" + kPublic;
  const auto config = service->Handle(r);
  EXPECT_EQ(config.status, 200);
  EXPECT_EQ(json::parse(config.body)["MinimumBet"], 10);
  r.query = "publickey=nope";
  EXPECT_EQ(service->Handle(r).status, 403);
}

TEST_F(ServiceTest, RequestsTheFrontRefusedAreAnsweredAndLogged) {
  engine::LogCapture log;
  server::HttpRequest r;
  r.peer = "127.0.0.1";
  r.method = "POST";
  r.path = "/v1";
  // Set by hand as the HTTP front would do for an oversized body. The service must then keep that
  // status and not treat the request as an ordinary POST to "/v1".
  r.refusal = 413;
  const auto answer = service->Handle(r);
  EXPECT_EQ(answer.status, 413);
  // Asks the front to end the connection after this answer.
  EXPECT_TRUE(answer.close);
  EXPECT_EQ(json::parse(answer.body)["errorcode"], 4);
  // Exactly one line: a refused request is logged like others, but not twice.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].text.find("\"POST /v1\" 413"), std::string::npos) << log.Lines()[0].text;
}

TEST_F(ServiceTest, RateLimitAnswers429AndSaysSoOnce) {
  server::ServiceOptions o;
  o.ratePerSecond = 1;
  // The burst of 3 lets three requests through at once; at one per second the fourth, sent right
  // behind them, is over the limit.
  o.rateBurst = 3;
  Restart(o);
  engine::LogCapture log;
  const std::string body = SignedForm({{"table", "t"}}, kPublic, kPrivate, "list");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Post(body, kPublic, "10.0.0.7").status, 200);
  const auto refused = Post(body, kPublic, "10.0.0.7");
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(json::parse(refused.body)["errorcode"], 1);
  EXPECT_EQ(Post(body, kPublic, "10.0.0.7").status, 429);
  EXPECT_EQ(Post(body, kPublic, "10.0.0.8").status, 200);  // per address
  // Two requests were refused by now, but the warning may stand in the log only once.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning,
                      "Rate limit: client 10.0.0.7 is over 1 requests per second; answering 429 "
                      "Too Many Requests"),
            1u);
}

TEST_F(ServiceTest, RequestLogHoldsNeitherSecretsNorPlayerData) {
  engine::LogCapture log;
  Save("player-secret-id", 5, {{"online", 1}}, "Secret Name");
  // The extra "0" lengthens the hash at the end of the body, so the signature no longer matches
  // and the refused path is logged as well.
  const auto bad = Post(SignedForm({{"table", "t"}}, kPublic, kPrivate, "list") + "0");
  EXPECT_EQ(json::parse(bad.body)["errorcode"], 2);
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 2u);
  // The line names the game and the operation, so it stays useful without the key or the player.
  EXPECT_NE(lines[0].text.find("game=orvanta op=leaderboards.save errorcode=0"), std::string::npos)
      << lines[0].text;
  // Checks the accepted and the refused request alike, as they may be logged from different
  // places.
  for (const auto& line : lines) {
    for (const std::string& secret :
         {kPrivate, kPublic, std::string("player-secret-id"), std::string("Secret Name"),
          std::string("hash"), std::string("data=")}) {
      EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    }
  }
}

TEST_F(ServiceTest, RecordsSurviveReopeningTheFile) {
  Save("p1", 42);
  // Both objects are let go before the file is opened again, so the points found at the end can
  // only have come from the file.
  service.reset();
  storage.reset();
  auto opened = server::SqliteStorage::Open(dir / "scores.sqlite", false);
  ASSERT_TRUE(opened) << opened.failure().text;
  storage = std::move(*opened);
  // Must come after the new storage is in place, since it sets up the service that the List()
  // below asks.
  Restart(options);
  EXPECT_EQ(List({})["scores"][0]["points"], 42);
}

}  // namespace
