// The indexed fields of the command line: what each form gives, and the names refused
// (they are written into the SQL of the indexes).
#include "server/server_options.h"

#include <gtest/gtest.h>

namespace {

TEST(ServerOptions, IndexedFields) {
  struct Case {
    std::vector<std::string> args;
    std::optional<std::vector<std::string>> fields;  // nullopt: refused
  };
  const std::vector<Case> cases = {
      {{}, std::vector<std::string>{"online"}},
      {{"--indexed-fields", "online,level"}, std::vector<std::string>{"online", "level"}},
      {{"--indexed-fields", "level,level"}, std::vector<std::string>{"level"}},
      {{"--indexed-fields", ""}, std::vector<std::string>{}},
      {{"--indexed-fields", "a,,b"}, std::nullopt},
      {{"--indexed-fields", "it's"}, std::nullopt},
      {{"--indexed-fields", "back\\slash"}, std::nullopt},
      {{"--indexed-fields"}, std::nullopt},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto options = server::ParseServerOptions(c.args, error);
    const std::string what = c.args.empty() ? "(none)" : c.args.back();
    ASSERT_EQ(options.has_value(), c.fields.has_value()) << what << ": " << error;
    if (options) {
      EXPECT_EQ(options->indexedFields, *c.fields) << what;
    }
  }
}

}  // namespace
