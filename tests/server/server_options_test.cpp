// The indexed fields of the command line: what each form gives, and the names refused
// (they are written into the SQL of the indexes); the operator's commands; what is said of
// options that do not go together.
#include "server/server_options.h"

#include <gtest/gtest.h>

namespace {

// Gives an empty string for accepted options, so the checks can print it in either case; failure()
// is read only after a refusal.
std::string Why(const server::Expected<server::ServerOptions>& options) {
  return options ? std::string() : options.failure().text;
}

TEST(ServerOptions, IndexedFields) {
  struct Case {
    std::vector<std::string> args;
    // An empty list is not a refusal: it means that the options were accepted with no field
    // indexed.
    std::optional<std::vector<std::string>> fields;  // nullopt: refused
  };
  // No option at all gives "online", while an empty value gives no fields. A repeated name is kept
  // once, but an empty name between two commas refuses the whole list, and so does the option
  // without a value.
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
    const auto options = server::ParseServerOptions(c.args);
    // The last argument is enough to tell the rows apart; the row without arguments needs its own
    // label, since back() must not be called on an empty vector.
    const std::string what = c.args.empty() ? "(none)" : c.args.back();
    // ASSERT ends the test on a mismatch, so the comparison below never dereferences an empty
    // c.fields.
    ASSERT_EQ(static_cast<bool>(options), c.fields.has_value()) << what << ": " << Why(options);
    if (options) {
      EXPECT_EQ(options->indexedFields, *c.fields) << what;
    }
  }
}

}  // namespace

namespace {

// The operator's commands: one at a time, with the game (and the player) they act on.
TEST(ServerOptions, ModerationCommands) {
  using Action = server::ModerationCommand::Action;
  struct Case {
    std::vector<std::string> args;
    std::optional<Action> action;  // nullopt: refused
  };
  // Removing, banning and setting points need both a game and a player, while --rises needs only
  // the game and may stand without a number. Zero is accepted as points but not as the number of
  // --rises. The refused 9007199254740993 is 2^53 + 1, the first whole number that a double cannot
  // hold.
  const std::vector<Case> cases = {
      {{"--game", "g", "--player", "p", "--remove"}, Action::Remove},
      {{"--game", "g", "--player", "p", "--set-points", "0"}, Action::SetPoints},
      {{"--game", "g", "--player", "p", "--ban", "--reason", "r"}, Action::Ban},
      {{"--game", "g", "--rises"}, Action::Rises},
      {{"--game", "g", "--rises", "5"}, Action::Rises},
      {{"--player", "p", "--remove"}, std::nullopt},  // no game
      {{"--game", "g", "--remove"}, std::nullopt},    // no player
      {{"--game", "g", "--player", "p", "--remove", "--ban"}, std::nullopt},
      {{"--game", "g", "--player", "p", "--set-points", "-1"}, std::nullopt},
      {{"--game", "g", "--player", "p", "--set-points", "9007199254740993"}, std::nullopt},
      {{"--game", "g", "--rises", "0"}, std::nullopt},
      {{"--player", "p"}, std::nullopt},  // without a command
  };
  for (const Case& c : cases) {
    const auto options = server::ParseServerOptions(c.args);
    // Here rows can end in the same argument, such as "--remove", so the label is the whole
    // command line.
    std::string what;
    for (const auto& a : c.args) what += a + " ";
    ASSERT_EQ(static_cast<bool>(options), c.action.has_value()) << what << ": " << Why(options);
    if (options) {
      // Only the action is compared; the game, the player, the points and the reason that were
      // parsed are not checked here.
      EXPECT_EQ(options->moderation, c.action) << what;
    }
  }
}

}  // namespace

namespace {

// The messages are compared word for word, so a change of wording in the parser has to be made
// here too.
TEST(ServerOptions, OptionsThatDoNotGoTogetherAreNamed) {
  struct Case {
    std::vector<std::string> args;
    const char* text;
  };
  // A missing player and a missing game give the same message, which names both. --rises has its
  // own, as it needs no player, and either TLS option alone gives the one text about the pair.
  const Case cases[] = {
      {{"--game", "g"}, "--game goes with --analytics-counts or a moderation command"},
      {{"--game", "g", "--remove"}, "a moderation command needs --game NAME and --player ID"},
      {{"--player", "p", "--ban"}, "a moderation command needs --game NAME and --player ID"},
      {{"--rises"}, "--rises needs --game NAME"},
      {{"--reason", "r"}, "--player and --reason go with a moderation command"},
      {{"--tls-cert", "c.pem"}, "--tls-cert and --tls-key go together"},
      {{"--tls-key", "k.pem"}, "--tls-cert and --tls-key go together"},
  };
  for (const Case& c : cases) {
    const auto options = server::ParseServerOptions(c.args);
    // Stops at a row that was accepted by mistake, because there would be no failure text to read
    // from it.
    ASSERT_FALSE(options) << c.text;
    EXPECT_EQ(options.failure().text, c.text);
  }
}

}  // namespace
