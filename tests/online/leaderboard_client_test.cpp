// The leaderboard client against a recording HTTP fake: what goes on the wire, and how every
// kind of answer is decoded.
#include "online/leaderboard_client.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/services/http.h"
#include "online/leaderboard_settings.h"
#include "wire/base64.h"
#include "wire/json_writer.h"
#include "wire/signature.h"

namespace {

// Two different keys, so that a mix-up shows. The public one appears in the address and the
// record; the tests search the sent hash and the log for the private one, which must not turn up
// there.
constexpr const char* kPublic = "0123456789abcdef0123456789abcdef";
constexpr const char* kPrivate = "fedcba9876543210fedcba9876543210";

// Remembers each POST and answers it, through the main-thread queue, with `answer`.
class RecordingHttp : public engine::HttpClient {
 public:
  struct Post {
    std::string url;
    engine::HttpFields fields;
  };
  std::vector<Post> posts;
  // Set this before the call under test: PostForm copies it at that moment, so a later change
  // doesn't reach a reply already queued.
  engine::HttpResponse answer;

  void PostForm(const std::string& url, const engine::HttpFields& fields,
                engine::HttpCallback done) override {
    posts.push_back({url, fields});
    // The callback waits until the main-thread queue is drained, so a test sees nothing until it
    // calls Drain.
    engine::MainThread().Post([done, a = answer] { done(a); });
  }
  // GET requests are dropped without calling back; the tests here rely on POST alone.
  void Get(const std::string&, engine::HttpCallback) override {}
  void GetImage(const std::string&, engine::HttpCallback) override {}
};

engine::HttpResponse Answer(std::string body, long status = 200) {
  engine::HttpResponse r;
  // Set whatever the status is, so an HTTP 500 still counts as a reply received. The case without
  // a connection starts from a default response instead.
  r.ok = true;
  r.status = status;
  r.body = std::move(body);
  return r;
}

class LeaderboardClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto fake = std::make_unique<RecordingHttp>();
    // Ownership passes to InstallHttp on the next line, so the plain pointer is taken first. It
    // may be used as long as the fake stays installed.
    http = fake.get();
    engine::InstallHttp(std::move(fake));
    // Initialize keeps the first configuration it is given, so the client has to be reset before
    // it.
    online::LeaderboardClient::ResetForTests();
    online::LeaderboardClient::Initialize(kPublic, kPrivate, "https://lb.test");
  }
  void TearDown() override {
    // Runs what is still queued, so that no reply spills over into the next test.
    engine::MainThread().Drain();
    online::LeaderboardClient::ResetForTests();
  }
  RecordingHttp* http = nullptr;
};

// Follows one save from the record to the wire: the client stamps the record, writes it as JSON,
// sends that in Base64 as data and adds a hash over it.
TEST_F(LeaderboardClientTest, SaveSendsTheSignedStampedRecord) {
  online::ScoreRecord record;
  record.SetPlayername("Ren\xc3\xa9 \"the kid\"");
  record.SetPoints(800);
  record.Set("section", "stale");  // left over from an earlier send
  record.SetFields(wire::Map{{"online", 1}});
  http->answer = Answer(R"({"success":true,"errorcode":0})");

  int calls = 0;
  online::LeaderboardClient::Save(record, [&](const online::ServiceResponse& r) {
    ++calls;
    EXPECT_TRUE(r.success);
    EXPECT_EQ(r.errormessage(), "Nothing went wrong!");
  });
  EXPECT_EQ(calls, 0);  // never synchronously
  engine::MainThread().Drain();
  EXPECT_EQ(calls, 1);

  ASSERT_EQ(http->posts.size(), 1u);
  const auto& post = http->posts[0];
  EXPECT_EQ(post.url, std::string("https://lb.test/v1?publickey=") + kPublic);
  ASSERT_EQ(post.fields.size(), 2u);
  EXPECT_EQ(post.fields[0].first, "data");
  EXPECT_EQ(post.fields[1].first, "hash");
  const auto json = wire::Base64Decode(post.fields[0].second);
  ASSERT_TRUE(json);
  // The exact text matters because the hash is taken over it: a comma and space part the outer
  // members, and the accented letter is escaped. The stale section was set before fields but comes
  // out after publickey, so stamping moves a member to the end instead of replacing it in place.
  EXPECT_EQ(*json, std::string("{\"playername\":\"Ren\\u00e9 \\\"the kid\\\"\", \"points\":800, "
                               "\"fields\":{\"online\":1}, \"publickey\":\"") +
                       kPublic + "\", \"section\":\"leaderboards\", \"action\":\"save\"}");
  // The hash covers the JSON before Base64, followed directly by the private key. A change in how
  // JSON is written therefore changes the hash as well.
  EXPECT_EQ(post.fields[1].second, wire::Md5Hex(*json + kPrivate));
  EXPECT_EQ(post.fields[1].second.find(kPrivate), std::string::npos);
  // The record itself carries the stamp afterwards.
  EXPECT_EQ(wire::TextForm(*record.Get("action")), "save");
}

TEST_F(LeaderboardClientTest, DecodesEveryKindOfAnswer) {
  engine::HttpResponse offline;
  offline.error = "Could not connect to server";
  // The body claims success, but the status of 500 wins and the transport's error text becomes the
  // message.
  engine::HttpResponse serverError = Answer("{\"success\":true,\"errorcode\":0}", 500);
  serverError.error = "HTTP/1.1 500 Internal Server Error";
  // There is no error text here, so the message is built from the status.
  engine::HttpResponse throttled = Answer("", 429);

  struct Case {
    const char* name;
    engine::HttpResponse http;
    bool success;
    int code;
    std::string message;
  };
  const std::string unknown = "Unknown error...";
  // Code 1 stands for no usable reply, and -1 for a body without a readable result. Success must
  // be a JSON boolean; the text "true" makes the whole answer unreadable, although its errorcode
  // is 0. Codes are cut to whole numbers, 207.9 to 207, and 1e40 stops at the int limit. A code
  // without a listed message keeps its number.
  const Case cases[] = {
      {"no connection", offline, false, 1, "Could not connect to server"},
      {"HTTP 500", serverError, false, 1, "HTTP/1.1 500 Internal Server Error"},
      {"HTTP 429", throttled, false, 1, "HTTP error 429"},
      {"empty body", Answer(""), false, 1,
       "General error, this typically means the player is unable to connect to the server"},
      {"no errorcode", Answer(R"({"success":true})"), false, -1, unknown},
      {"not JSON", Answer("<html>"), false, -1, unknown},
      {"not an object", Answer("[1,2]"), false, -1, unknown},
      {"success as text", Answer(R"({"success":"true","errorcode":0})"), false, -1, unknown},
      {"fractional code", Answer(R"({"success":false,"errorcode":207.9})"), false, 207,
       "The leaderboard table wasn't provided"},
      {"unlisted code", Answer(R"({"success":false,"errorcode":205})"), false, 205, unknown},
      {"huge code", Answer(R"({"success":false,"errorcode":1e40})"), false, 2147483647, unknown},
      {"credentials", Answer(R"({"success":false,"errorcode":2})"), false, 2,
       "Invalid game credentials. Make sure you use the right public and private keys"},
      {"ok", Answer(R"({"errorcode":0,"success":true})"), true, 0, "Nothing went wrong!"},
  };
  for (const Case& c : cases) {
    const online::ServiceResponse r = online::LeaderboardClient::DecodeAnswer(c.http);
    EXPECT_EQ(r.success, c.success) << c.name;
    EXPECT_EQ(r.errorcode, c.code) << c.name;
    EXPECT_EQ(r.errormessage(), c.message) << c.name;
    // The parsed JSON is handed on when the service itself answered, here with 0 or a code from 2
    // up. For 1 and -1 there is none, so callers must check before using it.
    EXPECT_EQ(r.json.has_value(), c.code == 0 || c.code >= 2) << c.name;
  }
}

TEST_F(LeaderboardClientTest, ListReadsRecordsCountAndDates) {
  // The count 2.0 and the points 800.0 are whole numbers written as floats, and must still read as
  // integers.
  http->answer =
      Answer(R"({"success":true,"errorcode":0,"numscores":2.0,"scores":[)"
             R"({"playername":"A","points":900,"rank":1,"date":1709251200,"fields":{"level":7.5}},)"
             R"({"playername":"B","points":800.0,"rank":2,"extra":"kept"}]})");
  online::ScoreRecord options;
  options.SetTable("highscores");
  std::vector<online::ScoreRecord> got;
  std::int32_t total = -1;
  online::LeaderboardClient::List(options, [&](const std::vector<online::ScoreRecord>& records,
                                               std::int32_t n, const online::ServiceResponse& r) {
    EXPECT_TRUE(r.success);
    // Copied, because the checks run after the callback has returned.
    got = records;
    total = n;
  });
  engine::MainThread().Drain();
  EXPECT_EQ(total, 2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].playername(), "A");
  EXPECT_EQ(got[0].points(), 900);
  EXPECT_EQ(got[0].rank(), 1);
  EXPECT_TRUE(got[0].Get("date")->IsDate());
  // 1709251200 seconds are 19783 days of 86400 seconds, which is midnight UTC on 1 March 2024.
  EXPECT_EQ(got[0].date(), wire::Date{std::chrono::sys_days{std::chrono::year{2024} / 3 / 1}});
  EXPECT_EQ(wire::TextForm(*got[0].fields().Find("level")), "7.5");
  EXPECT_EQ(got[1].points(), 800);
  // A member the service didn't send reads as empty text.
  EXPECT_EQ(got[1].table(), "");
  // Members the client has no accessor for are kept, not dropped.
  EXPECT_EQ(wire::TextForm(*got[1].Get("extra")), "kept");
  // The date goes back out as UTC seconds, unchanged by the round trip.
  EXPECT_NE(wire::WriteJson(got[0].Members()).find("\"date\":1709251200"), std::string::npos);
}

TEST_F(LeaderboardClientTest, ListFailuresGiveNothing) {
  // In the first case the scores sent along with a failure are ignored. In the second the service
  // reports success, but the item 3 isn't an object, so the whole list fails and the good first
  // item isn't delivered either.
  const std::pair<const char*, const char*> cases[] = {
      {"failed", R"({"success":false,"errorcode":207,"numscores":5,"scores":[{"a":1}]})"},
      {"odd item", R"({"success":true,"errorcode":0,"numscores":5,"scores":[{"a":1},3]})"},
  };
  for (const auto& [name, body] : cases) {
    http->answer = Answer(body);
    online::ScoreRecord options;
    int calls = 0;
    online::LeaderboardClient::List(options, [&](const std::vector<online::ScoreRecord>& records,
                                                 std::int32_t n, const online::ServiceResponse& r) {
      ++calls;
      EXPECT_FALSE(r.success) << name;
      EXPECT_TRUE(records.empty()) << name;
      EXPECT_EQ(n, 0) << name;
    });
    engine::MainThread().Drain();
    EXPECT_EQ(calls, 1) << name;
  }

  // Members of the wrong type count as absent, not as a failure: the response stays successful,
  // with no records and a count of 0.
  online::ServiceResponse bare = online::LeaderboardClient::DecodeAnswer(
      Answer(R"({"success":true,"errorcode":0,"numscores":"x","scores":{}})"));
  std::vector<online::ScoreRecord> records;
  // Starts at -1 to prove that ReadList writes the count even when it has nothing to read.
  std::int32_t n = -1;
  online::LeaderboardClient::ReadList(bare, records, n);
  EXPECT_TRUE(bare.success);
  EXPECT_TRUE(records.empty());
  EXPECT_EQ(n, 0);
}

TEST_F(LeaderboardClientTest, InitializeTakesOnlyTheFirstConfiguration) {
  // SetUp has already configured the client, so this second call must change neither the address
  // nor the key.
  online::LeaderboardClient::Initialize("ffffffffffffffffffffffffffffffff", kPrivate,
                                        "https://other/");
  http->answer = Answer(R"({"success":true,"errorcode":0})");
  online::ScoreRecord record;
  online::LeaderboardClient::Save(record, [](const online::ServiceResponse&) {});
  engine::MainThread().Drain();
  ASSERT_EQ(http->posts.size(), 1u);
  EXPECT_EQ(http->posts[0].url, std::string("https://lb.test/v1?publickey=") + kPublic);
}

TEST_F(LeaderboardClientTest, UnconfiguredClientFailsAsynchronously) {
  // Takes back the configuration made in SetUp. A save must then still report through the queue,
  // with code 1, and send nothing.
  online::LeaderboardClient::ResetForTests();
  online::ScoreRecord record;
  int calls = 0;
  online::LeaderboardClient::Save(record, [&](const online::ServiceResponse& r) {
    ++calls;
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.errorcode, 1);
  });
  EXPECT_EQ(calls, 0);
  engine::MainThread().Drain();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(http->posts.empty());
  online::LeaderboardClient::Save(record, nullptr);  // a missing callback is skipped, not called
  // The queued reply runs here, so calling an empty callback would fail at this point.
  engine::MainThread().Drain();
}

TEST_F(LeaderboardClientTest, ASeededGameSendsNoSaveButStillLists) {
  // Blocks saves alone. The caller still hears of a failure, so it isn't left waiting, while the
  // list request below goes out as usual.
  online::LeaderboardClient::SetSavesAllowed(false);
  http->answer = Answer(R"({"success":true,"errorcode":0,"scores":[],"numscores":0})");
  online::ScoreRecord record;
  bool failed = false;
  online::LeaderboardClient::Save(record,
                                  [&](const online::ServiceResponse& r) { failed = !r.success; });
  engine::MainThread().Drain();
  EXPECT_TRUE(failed);
  EXPECT_TRUE(http->posts.empty());
  online::ScoreRecord options;
  // A list request may leave out its callback too; the reply is then ignored.
  online::LeaderboardClient::List(options, nullptr);
  engine::MainThread().Drain();
  EXPECT_EQ(http->posts.size(), 1u);
}

TEST(LeaderboardSettings, FileValuesYieldToTheEnvironment) {
  const auto file = std::filesystem::temp_directory_path() / "orvanta_lb_settings_test.json";
  {
    // The inner scope closes the stream, so the text is on disk before the settings are loaded.
    std::ofstream out(file);
    out << R"({"base_url":"https://file.test","public_key":")" << kPublic << R"(","private_key":")"
        << kPrivate << R"(","ca_file":"/tmp/ca.pem"})";
  }
  // Variables already set on the machine would override the file and spoil the checks of its
  // values, so they are removed first.
  unsetenv("ORVANTA_LEADERBOARD_PUBLIC_KEY");
  unsetenv("ORVANTA_LEADERBOARD_PRIVATE_KEY");
  unsetenv("ORVANTA_LEADERBOARD_CA_FILE");
  // Only the address comes from the environment, which shows that the override works per value:
  // the keys and the certificate path still come from the file.
  setenv("ORVANTA_LEADERBOARD_URL", "https://env.test", 1);
  engine::LogCapture log;
  const online::LeaderboardSettings s = online::LoadLeaderboardSettings(file);
  // Has to be gone before the second load, which expects an empty address.
  unsetenv("ORVANTA_LEADERBOARD_URL");
  EXPECT_EQ(s.baseUrl, "https://env.test");
  EXPECT_EQ(s.publicKey, kPublic);
  EXPECT_EQ(s.privateKey, kPrivate);
  EXPECT_EQ(s.caFile, "/tmp/ca.pem");
  // Loading may log, but no line may contain the private key.
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(kPrivate), std::string::npos);

  // A file that doesn't exist isn't an error: the settings come back without an address, and a
  // warning says so.
  const online::LeaderboardSettings none =
      online::LoadLeaderboardSettings(file.string() + ".missing");
  EXPECT_TRUE(none.baseUrl.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "Leaderboard settings: no service URL; the leaderboard stays offline"));
  std::filesystem::remove(file);
}

}  // namespace
