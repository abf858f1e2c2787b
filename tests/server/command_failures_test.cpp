// What a payload that does not qualify is refused with: the wire code the client gets, and
// the text that names the member at fault.
#include <gtest/gtest.h>

#include <string>

#include "server/analytics.h"
#include "server/commands.h"
#include "wire/error_codes.h"

namespace {

// Fixed instead of read from the clock, so the list test can work out the expected start of the
// week from the same instant the parser was given.
constexpr std::int64_t kNow = 1718755200;

// One row of a table test: the payload, then the code and text it must be refused with. The name
// only labels a failing row in the output.
struct Case {
  const char* name;
  wire::Map payload;
  std::int32_t code;
  const char* text;
};

// A save that qualifies, with `extra` set over it.
wire::Map Named(const wire::Map& extra) {
  // Set can add or replace a member but not take one away: Named({{"table", 5}}) keeps the name
  // and id and changes the table. The rows for a missing table or playerid therefore write out
  // their whole payload.
  wire::Map payload{{"table", "t"}, {"playername", "A"}, {"playerid", "1"}};
  for (const auto& [key, value] : extra) payload.Set(key, value);
  return payload;
}

// The keys are f0 to f(count - 1), all different, so the map holds exactly count entries and can
// sit right on a limit.
wire::Map ManyFields(int count) {
  wire::Map fields;
  for (int i = 0; i < count; ++i) fields.Set("f" + std::to_string(i), i);
  return fields;
}

TEST(CommandFailures, ASaveIsRefusedWithTheCodeAndTheMemberAtFault) {
  const server::CommandLimits limits;
  // The rows rely on the default limits. Each payload has a single fault, so the text expected
  // does not depend on the order the members are checked in.
  const Case cases[] = {
      {"no table", {{"playername", "A"}, {"playerid", "1"}}, wire::kTableMissing, "no table"},
      {"table a number", Named({{"table", 5}}), wire::kInvalidRequest, "bad table"},
      {"empty name", Named({{"playername", ""}}), wire::kPlayerNameMissing, "no playername"},
      {"name a list", Named({{"playername", wire::List{}}}), wire::kInvalidRequest,
       "bad playername"},
      {"no playerid", {{"table", "t"}, {"playername", "A"}}, wire::kInvalidRequest, "bad playerid"},
      {"source a flag", Named({{"source", true}}), wire::kInvalidRequest, "bad source"},
      {"points a text of words", Named({{"points", "many"}}), wire::kInvalidRequest, "bad points"},
      {"fields a number", Named({{"fields", 3}}), wire::kInvalidRequest, "bad fields"},
      {"too many fields", Named({{"fields", ManyFields(33)}}), wire::kInvalidRequest, "bad fields"},
      {"fields too long", Named({{"fields", wire::Map{{"f", std::string(16400, 'x')}}}}),
       wire::kInvalidRequest, "bad fields"},
  };
  for (const Case& c : cases) {
    const auto parsed = server::ParseSave(c.payload, "g", kNow, limits);
    // Fatal, because the next lines read the failure, which a parsed save does not have.
    ASSERT_FALSE(parsed) << c.name;
    EXPECT_EQ(parsed.failure().code, c.code) << c.name;
    EXPECT_EQ(parsed.failure().text, c.text) << c.name;
  }
  // The other side of the limit: 32 fields pass where 33 were refused above.
  const auto saved = server::ParseSave(Named({{"fields", ManyFields(32)}}), "g", kNow, limits);
  ASSERT_TRUE(saved) << saved.failure().text;
  EXPECT_EQ(saved->fieldKeys.size(), 32u);
}

TEST(CommandFailures, AListIsRefusedWithTheCodeAndTheMemberAtFault) {
  const server::CommandLimits limits;
  // Only the table is required here; the accepted query below leaves out playerid, source and
  // fields.
  const Case cases[] = {
      {"no table", {}, wire::kTableMissing, "no table"},
      {"source a number", {{"table", "t"}, {"source", 1}}, wire::kInvalidRequest, "bad source"},
      {"playerid a map",
       {{"table", "t"}, {"playerid", wire::Map{}}},
       wire::kInvalidRequest,
       "bad playerid"},
      {"unknown mode", {{"table", "t"}, {"mode", "daily"}}, wire::kInvalidRequest, "bad mode"},
      {"too many filters",
       {{"table", "t"}, {"fields", ManyFields(9)}},
       wire::kInvalidRequest,
       "bad fields"},
      {"highest a word",
       {{"table", "t"}, {"highest", "yes"}},
       wire::kInvalidRequest,
       "bad highest"},
      {"page a word", {{"table", "t"}, {"page", "two"}}, wire::kInvalidRequest, "bad page"},
      {"perpage a list",
       {{"table", "t"}, {"perpage", wire::List{}}},
       wire::kInvalidRequest,
       "bad perpage"},
  };
  for (const Case& c : cases) {
    const auto parsed = server::ParseList(c.payload, "g", kNow, limits);
    ASSERT_FALSE(parsed) << c.name;
    EXPECT_EQ(parsed.failure().code, c.code) << c.name;
    EXPECT_EQ(parsed.failure().text, c.text) << c.name;
  }
  // A number sent as text is taken, and a page size over the maximum is lowered, not refused:
  // "500" becomes 100.
  const auto listed = server::ParseList({{"table", "t"}, {"mode", "weekly"}, {"perpage", "500"}},
                                        "g", kNow, limits);
  ASSERT_TRUE(listed) << listed.failure().text;
  EXPECT_EQ(listed->perpage, 100);
  EXPECT_EQ(listed->since, server::StartOfWeek(kNow));
}

TEST(CommandFailures, AnEventBatchNamesTheFirstEventRefused) {
  const wire::Map good{{"id", "0b5e0a3c-3f1a-4c2e-9d7b-1f2e3d4c5b6a"},
                       {"name", "hand"},
                       {"time", "2024-06-19T00:00:00Z"}};
  // Changed on a copy, so the good event stays valid for the other rows.
  wire::Map late = good;
  late.Set("time", "2024-06-19 00:00");
  // Events are numbered from 1, so {good, 5} names event 2. In the last row the repeated id passes
  // the parser, and the first fault is event 3.
  const Case cases[] = {
      {"no events", {}, wire::kInvalidRequest, "bad events"},
      {"empty", {{"events", wire::List{}}}, wire::kInvalidRequest, "bad events"},
      {"second not a map",
       {{"events", wire::List{good, 5}}},
       wire::kInvalidRequest,
       "bad event 2 of the batch"},
      {"third with a bad time",
       {{"events", wire::List{good, good, late}}},
       wire::kInvalidRequest,
       "bad event 3 of the batch"},
  };
  for (const Case& c : cases) {
    const auto parsed = server::ParseEvents(c.payload, "g");
    ASSERT_FALSE(parsed) << c.name;
    EXPECT_EQ(parsed.failure().code, c.code) << c.name;
    EXPECT_EQ(parsed.failure().text, c.text) << c.name;
  }
  const auto batch = server::ParseEvents({{"events", wire::List{good}}}, "g");
  ASSERT_TRUE(batch) << batch.failure().text;
  // The day is the date part of the event's time.
  EXPECT_EQ(batch->events.at(0).day, "2024-06-19");
}

}  // namespace
