// Analytics batches (checks, storing each event once, counts per day) and the CORS answers
// for browser pages, in process over a real SQLite file.
#include "service_fixture.h"
#include "wire/json_writer.h"

namespace {

using nlohmann::json;
using testing_support::kPrivate;
using testing_support::kPublic;
using testing_support::ServiceTest;
using testing_support::SignedText;

// Fills in valid data by default, so a test spells out just the part it cares about; passing {}
// gives an event with no data at all.
wire::Map Event(const std::string& id, const std::string& name, const std::string& time,
                wire::Map data = {{"city", "London"}}) {
  return wire::Map{{"id", id}, {"name", name}, {"time", time}, {"data", std::move(data)}};
}

std::string Batch(wire::List events) {
  return wire::WriteJson(wire::Map{{"events", std::move(events)}});
}

// Fixed ids, so that a test can send the same event twice. kId2 contains letters, which the
// upper-case check below relies on.
const std::string kId1 = "0f8fad5b-d9cb-469f-a165-70867728950e";
const std::string kId2 = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
const std::string kId3 = "16fd2706-8baf-433b-82eb-8c7fada847da";

class AnalyticsTest : public ServiceTest {
 protected:
  // Goes straight to the service's handler with no socket between. The public key travels in the
  // query, while the body is the JSON text signed with the private key.
  server::HttpResponse PostEvents(const std::string& json) {
    server::HttpRequest r;
    r.method = "POST";
    r.path = "/v1/analytics";
    r.query = "publickey=" + kPublic;
    r.body = SignedText(json, kPrivate);
    r.peer = "127.0.0.1";
    return service->Handle(r);
  }
  // Without a game the counts cover all games. A storage failure fails the test here and gives an
  // empty list, so callers need no check of their own.
  std::vector<std::string> Counts(const std::optional<std::string>& game = std::nullopt) {
    std::vector<std::string> lines;
    const auto counts = storage->CountEvents(game);
    EXPECT_TRUE(counts);
    if (!counts) return lines;
    for (const auto& c : *counts)
      lines.push_back(c.day + "\t" + c.name + "\t" + std::to_string(c.count));
    return lines;
  }
};

TEST_F(AnalyticsTest, StoresEachEventOnceAndCountsThemPerDayAndName) {
  // The first two events lie one second apart on either side of midnight UTC, so they must be
  // counted under different days although they share a name.
  const auto first = PostEvents(Batch({Event(kId1, "VelHandWon", "2026-12-24T23:59:59Z"),
                                       Event(kId2, "VelHandWon", "2026-12-25T00:00:00Z"),
                                       Event(kId3, "VelAdShown", "2026-12-24T10:00:00Z", {})}));
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_EQ(json::parse(first.body), json::parse(R"({"success":true,"errorcode":0,"accepted":3})"));

  // Sent again after a crash, with one new event and one id in upper case: only the new counts.
  std::string upper = kId2;
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const auto again = PostEvents(
      Batch({Event(kId1, "VelHandWon", "2026-12-24T23:59:59Z"),
             Event(upper, "VelHandWon", "2026-12-25T00:00:00Z"),
             Event("a1a2a3a4-b1b2-4c1c-8d1d-e1e2e3e4e5e6", "VelAdShown", "2026-12-24T11:00:00Z")}));
  // Of the three events, kId1 is known and the upper-case id equals kId2, which leaves one new
  // event.
  EXPECT_EQ(json::parse(again.body)["accepted"], 1);

  // Ordered by day and then by name. The two VelAdShown are kId3 from the first batch and the new
  // event from the second; the repeated VelHandWon events added nothing.
  EXPECT_EQ(Counts(),
            (std::vector<std::string>{"2026-12-24\tVelAdShown\t2", "2026-12-24\tVelHandWon\t1",
                                      "2026-12-25\tVelHandWon\t1"}));
  // The game name filters the counts: these events were stored for "orvanta", so another game has
  // none.
  EXPECT_TRUE(Counts("other").empty());
  EXPECT_EQ(Counts("orvanta").size(), 3u);
}

TEST_F(AnalyticsTest, RefusesMalformedBatchesWholeWithErrorFour) {
  const std::string t = "2026-12-24T10:00:00Z";
  wire::List hundredAndOne;
  for (int i = 0; i < 101; ++i) {
    char id[40];
    // Each id is distinct and well formed, so the number of events is the one reason to refuse the
    // batch. The counter fills the last group of twelve digits, and 36 characters plus the
    // terminator fit the buffer.
    std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", i);
    hundredAndOne.push_back(Event(id, "E", t, {}));
  }
  wire::Map tooManyKeys;
  for (int i = 0; i < 33; ++i) tooManyKeys.Set("k" + std::to_string(i), "v");
  // Each body breaks a single rule, so a refusal can be traced to it. The NUL case passes its
  // length explicitly, since a plain literal would end at the NUL. The last case puts a good event
  // first, to show that it is not stored when a later one is bad.
  const std::pair<const char*, std::string> cases[] = {
      {"no events", R"({"events":[]})"},
      {"events not a list", R"({"events":{}})"},
      {"101 events", Batch(hundredAndOne)},
      {"id not a uuid", Batch({Event("not-a-uuid", "E", t)})},
      {"empty name", Batch({Event(kId1, "", t)})},
      {"name of 65 characters", Batch({Event(kId1, std::string(65, 'n'), t)})},
      {"time without zone", Batch({Event(kId1, "E", "2026-12-24T10:00:00")})},
      {"no such day", Batch({Event(kId1, "E", "2026-02-30T10:00:00Z")})},
      {"number as value", Batch({Event(kId1, "E", t, {{"level", 3}})})},
      {"value of 257 characters", Batch({Event(kId1, "E", t, {{"k", std::string(257, 'v')}})})},
      {"33 keys", Batch({Event(kId1, "E", t, tooManyKeys)})},
      {"NUL in a value", Batch({Event(kId1, "E", t, {{"k", std::string("a\0b", 3)}})})},
      {"one bad event among good ones",
       Batch({Event(kId2, "E", t), Event(kId1, "E", "yesterday")})},
  };
  for (const auto& [name, body] : cases) {
    const auto response = PostEvents(body);
    // The refusal is told by the error code in the body; the HTTP status stays 200.
    EXPECT_EQ(response.status, 200) << name;
    EXPECT_EQ(json::parse(response.body)["errorcode"], 4) << name << response.body;
  }
  // Checked after all the cases together: one event stored from any of them, the good kId2
  // included, would show up here.
  EXPECT_TRUE(Counts().empty());
  // Names and values count characters, not bytes: 64 two-byte letters are a name.
  std::string name;
  // That makes 128 bytes but 64 characters, one fewer than the name refused above, so a limit
  // counted in bytes would reject it.
  for (int i = 0; i < 64; ++i) name += "\xc3\xa9";
  EXPECT_EQ(json::parse(PostEvents(Batch({Event(kId3, name, t)})).body)["accepted"], 1);
}

class CorsTest : public ServiceTest {
 protected:
  // An empty origin sends no Origin header at all, as a client that is not a browser would.
  server::HttpResponse Ask(const std::string& method, const std::string& path,
                           const std::string& origin) {
    server::HttpRequest r;
    r.method = method;
    r.path = path;
    r.query = "publickey=" + kPublic;
    r.peer = "127.0.0.1";
    if (!origin.empty()) r.headers.emplace_back("origin", origin);
    return service->Handle(r);
  }
  // Compares names exactly, capitals included. The pointer leads into the response, so it may be
  // read only while that response lives; calls on a temporary just test it for null.
  static const std::string* Header(const server::HttpResponse& r, const std::string& name) {
    for (const auto& [n, v] : r.headers)
      if (n == name) return &v;
    return nullptr;
  }
};

TEST_F(CorsTest, AllowedOriginsGetPreflightsAndHeadersOthersNone) {
  server::ServiceOptions o = options;
  o.corsOrigins = {"https://play.example.com"};
  // The service is started anew so that the changed options take effect.
  Restart(o);
  const auto preflight = Ask("OPTIONS", "/v1", "https://play.example.com");
  EXPECT_EQ(preflight.status, 204);
  EXPECT_TRUE(preflight.body.empty());
  const std::pair<const char*, const char*> expected[] = {
      {"Access-Control-Allow-Origin", "https://play.example.com"},
      {"Access-Control-Allow-Methods", "GET, POST, OPTIONS"},
      {"Access-Control-Allow-Headers", "Content-Type"},
      {"Access-Control-Max-Age", "600"},
      {"Vary", "Origin"}};
  for (const auto& [name, value] : expected) {
    // Stops the test when a header is missing, before the next line follows the pointer.
    ASSERT_TRUE(Header(preflight, name)) << name;
    EXPECT_EQ(*Header(preflight, name), value);
  }
  const auto config = Ask("GET", "/v1/config", "https://play.example.com");
  EXPECT_EQ(config.status, 200);
  ASSERT_TRUE(Header(config, "Access-Control-Allow-Origin"));
  // Tells caches that the answer depends on who asked, so that one origin's copy is not served to
  // another.
  EXPECT_EQ(*Header(config, "Vary"), "Origin");
  // Errors carry them too, so that the page can read the error code.
  const auto wrongMethod = Ask("GET", "/v1", "https://play.example.com");
  EXPECT_EQ(wrongMethod.status, 405);
  EXPECT_TRUE(Header(wrongMethod, "Access-Control-Allow-Origin"));

  const auto stranger = Ask("OPTIONS", "/v1", "https://elsewhere.example.com");
  // A preflight from an unlisted origin is refused outright. For a plain GET just the missing
  // header is checked, which is enough for a browser to keep the answer from the page.
  EXPECT_EQ(stranger.status, 403);
  EXPECT_FALSE(Header(stranger, "Access-Control-Allow-Origin"));
  EXPECT_FALSE(Header(Ask("GET", "/v1/config", "https://elsewhere.example.com"),
                      "Access-Control-Allow-Origin"));
  EXPECT_FALSE(Header(Ask("GET", "/v1/config", ""), "Access-Control-Allow-Origin"));

  o.corsOrigins = {"*"};
  Restart(o);
  const auto any = Ask("OPTIONS", "/v1/analytics", "http://localhost:8000");
  EXPECT_EQ(any.status, 204);
  ASSERT_TRUE(Header(any, "Access-Control-Allow-Origin"));
  // With "*" configured, the answer names the origin that asked and not the star itself.
  EXPECT_EQ(*Header(any, "Access-Control-Allow-Origin"), "http://localhost:8000");
}

}  // namespace
