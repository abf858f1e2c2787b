// The JSON text the client signs (separators, escapes, numbers) and the bounded reader.
#include <gtest/gtest.h>

#include "wire/base64.h"
#include "wire/json_reader.h"
#include "wire/json_writer.h"
#include "wire/request_text.h"
#include "wire/signature.h"

namespace {

using wire::List;
using wire::Map;
using wire::Value;

// Commas take a space but colons do not, at each nesting level. The spacing matters because the
// signature is a digest of this exact text.
TEST(JsonWriter, SeparatesMembersAndItemsWithCommaSpace) {
  Map inner{{"online", 1}};
  Map map{{"table", "highscores"}, {"page", 1},       {"highest", true},
          {"none", Value()},       {"fields", inner}, {"list", List{1, "a", List{}}},
          {"empty", Map{}}};
  EXPECT_EQ(wire::WriteJson(map),
            "{\"table\":\"highscores\", \"page\":1, \"highest\":true, \"none\":null, "
            "\"fields\":{\"online\":1}, \"list\":[1, \"a\", []], \"empty\":{}}");
}

TEST(JsonWriter, EscapesToPrintableAscii) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain text ~", "\"plain text ~\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
      {std::string("nul\0", 4) + "\x01\x1f\x7f", "\"nul\\u0000\\u0001\\u001f\\u007f\""},
      {"/", "\"/\""},
      {"Jos\xc3\xa9 \xc3\x9f", "\"Jos\\u00e9 \\u00df\""},  // é ß
      {"\xe2\x82\xac", "\"\\u20ac\""},                     // €
      {"\xf0\x9f\x82\xa1", "\"\\ud83c\\udca1\""},          // a playing card, beyond the BMP
      {"bad \xff\xc3", "\"bad \\ufffd\\ufffd\""},          // not UTF-8
      {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},       // an encoded surrogate
      {"\xc0\xaf", "\"\\ufffd\\ufffd\""},                  // overlong
  };
  for (const auto& [text, json] : cases) EXPECT_EQ(wire::WriteJson(Value(text)), json) << json;
  // Keys go through the same escaping as values.
  EXPECT_EQ(wire::WriteJson(Map{{"k\"\xc3\xa9", 1}}), "{\"k\\\"\\u00e9\":1}");
}

TEST(JsonWriter, WritesNumbersInGeneralFormat) {
  // At most 15 significant digits are kept, and the exponent form starts at 1E+15 and below
  // 0.0001, with at least two exponent digits. Integers follow the same limit as doubles. Negative
  // zero loses its sign, and the product that overflows to infinity becomes null, as JSON has no
  // text for it.
  const std::pair<Value, const char*> cases[] = {
      {Value(0), "0"},
      {Value(-1), "-1"},
      {Value(800), "800"},
      {Value(static_cast<long long>(999999999999999)), "999999999999999"},
      {Value(static_cast<long long>(1000000000000000)), "1E+15"},
      {Value(7.5), "7.5"},
      {Value(0.1), "0.1"},
      {Value(1.0 / 3.0), "0.333333333333333"},
      {Value(0.0001), "0.0001"},
      {Value(0.00001), "1E-05"},
      {Value(-0.0), "0"},
      {Value(1e300 * 1e300), "null"},
      {Value(false), "false"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(wire::WriteJson(value), text) << text;
}

TEST(JsonWriter, WritesDatesAsUtcSeconds) {
  // 1 March 2024 is day 19783 after 1 January 1970, and 19783 * 86400 = 1709251200.
  const wire::Date date{std::chrono::sys_days{std::chrono::year{2024} / 3 / 1}};
  EXPECT_EQ(wire::WriteJson(Value(date)), "1709251200");
  EXPECT_EQ(wire::WriteJson(Value(date + std::chrono::milliseconds(500))), "1709251200.5");
}

TEST(JsonReader, MapsJsonOntoWireValues) {
  // The raw literal leaves the backslashes for the reader to decode, so s must arrive as the two
  // UTF-8 bytes of é and a quote.
  auto value = wire::ReadJson(
      R"({"success":true,"errorcode":207.9,"n":null,"s":"\u00e9\"","list":[1,{"a":2}],"big":12345678901})");
  ASSERT_TRUE(value);
  const Map& map = *value->AsMap();
  EXPECT_EQ(*map.Find("success"), Value(true));
  EXPECT_EQ(*map.Find("errorcode"), Value(207.9));
  EXPECT_TRUE(map.Find("n")->IsNull());
  EXPECT_EQ(*map.Find("s"), Value("\xc3\xa9\""));
  EXPECT_EQ(*map.Find("big"), Value(12345678901.0));  // every number is a double
  EXPECT_EQ(*map.Find("list"), Value(List{1.0, Map{{"a", 2.0}}}));
  EXPECT_EQ(map.begin()->first, "success");  // member order kept
}

TEST(JsonReader, RoundTripsWhatTheWriterWrote) {
  Map map{{"name", "Ren\xc3\xa9\n\"x\""},
          {"fields", Map{{"avatar", 3}, {"statistics", "{\"a\":1}"}}},
          {"list", List{true, Value(), 2.5}}};
  // Compares texts, not values: the integer 3 comes back as the double 3.0, yet both are written
  // as 3. The statistics member must stay a string although its content is JSON.
  auto back = wire::ReadJson(wire::WriteJson(map));
  ASSERT_TRUE(back);
  EXPECT_EQ(wire::WriteJson(*back), wire::WriteJson(map));
}

TEST(JsonReader, RejectsMalformedAndOversizedInput) {
  // Unlike the writer, which replaces bad UTF-8, the reader refuses it, and likewise a lone
  // surrogate escape.
  for (const char* bad : {"", "{", "{\"a\":1,}", "[1 2]", "{} {}", "{\"a\":\"\xff\"}", "nul",
                          "{\"a\":01}", "\"\\ud800\""}) {
    EXPECT_FALSE(wire::ReadJson(bad).has_value()) << bad;
  }
  wire::JsonLimits limits;
  limits.maxDepth = 3;
  // Only containers count towards the depth: the 1 inside three lists is still within 3.
  EXPECT_TRUE(wire::ReadJson("[[[1]]]", limits));
  EXPECT_FALSE(wire::ReadJson("[[[[1]]]]", limits));
  // The brackets balance, so the default limits have to refuse this.
  EXPECT_FALSE(
      wire::ReadJson(std::string(100000, '[') + std::string(100000, ']')));  // no stack overflow
  limits.maxValues = 4;
  // The list itself counts as a value: 1 + 3 items makes 4, and a fourth item makes 5.
  EXPECT_TRUE(wire::ReadJson("[1,2,3]", limits));
  EXPECT_FALSE(wire::ReadJson("[1,2,3,4]", limits));
}

TEST(RequestText, StampsOnceWithTheNewValuesAtTheEnd) {
  Map payload{{"section", "old"}, {"playername", "Ann"}, {"publickey", "old"}, {"action", "x"}};
  wire::StampPayload(payload, "PUB", "leaderboards", "save");
  // Old stamp members are removed and appended again, not overwritten in place, so section moves
  // from first to third.
  EXPECT_EQ(wire::WriteJson(payload),
            "{\"playername\":\"Ann\", \"publickey\":\"PUB\", \"section\":\"leaderboards\", "
            "\"action\":\"save\"}");
  wire::StampPayload(payload, "PUB", "leaderboards", "list");  // a second send
  EXPECT_EQ(payload.size(), 4u);
  EXPECT_EQ(*payload.Find("action"), Value("list"));
}

TEST(RequestText, SignsExactlyTheEncodedText) {
  Map payload{{"playername", "Zo\xc3\xab \"Z\""}};
  const auto signed_ = wire::SignPayload(payload, "k");
  EXPECT_EQ(wire::Base64Decode(signed_.data), signed_.json);
  // The key is appended to the JSON text, not to its Base64 form.
  EXPECT_EQ(signed_.hash, wire::Md5Hex(signed_.json + "k"));
  EXPECT_EQ(signed_.json, "{\"playername\":\"Zo\\u00eb \\\"Z\\\"\"}");
}

TEST(RequestText, UrlIsTheSameWithOrWithoutTrailingSlash) {
  EXPECT_EQ(wire::RequestUrl("https://lb.example", "ab12"), "https://lb.example/v1?publickey=ab12");
  EXPECT_EQ(wire::RequestUrl("https://lb.example/", "ab12"),
            "https://lb.example/v1?publickey=ab12");
}

}  // namespace
