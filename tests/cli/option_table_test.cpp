// One table drives both the reading of a command line and its --help text.
#include "cli/option_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the handlers wrote. The initial "none" tells an option that was never given from one given
// without a value, which stores "default".
struct Read {
  bool quiet = false;
  std::string name;
  std::string count = "none";
};

// The handlers hold r by reference, so it must outlive the table. Each returns an empty string to
// accept its value, or the text with which Parse refuses the line.
cli::OptionTable Table(Read& r) {
  cli::OptionTable table;
  table.unknown = [](const std::string& a) { return "unknown " + a; };
  table.options = {
      {"--quiet", "", "say nothing",
       [&r](const std::string&) {
         r.quiet = true;
         return std::string();
       },
       "-q"},
      {"--name", "N", "the name\nof the thing",
       [&r](const std::string& v) {
         if (v == "bad") return std::string("--name is not bad");
         r.name = v;
         return std::string();
       }},
      {"--count",
       "C",
       "how many",
       [&r](const std::string& v) {
         r.count = v.empty() ? "default" : v;
         return std::string();
       },
       {},
       {},
       true,
       "counting:"},
      {"--a-rather-long-option-name", "", "wraps",
       [](const std::string&) { return std::string(); }},
      {"--hidden", "", "", [](const std::string&) { return std::string(); }},
  };
  return table;
}

TEST(OptionTable, ReadsSwitchesValuesAndOptionalValuesOrSaysWhy) {
  struct Case {
    std::vector<std::string> args;
    std::string refusal;
    std::string name, count;
    bool quiet;
  };
  const Case cases[] = {
      {{"-q", "--name", "x"}, "", "x", "none", true},
      {{"--count"}, "", "", "default", false},
      {{"--count", "--quiet"}, "", "", "default", true},  // the next option is no value
      {{"--count", "3"}, "", "", "3", false},
      {{"--hidden"}, "", "", "none", false},  // left out of the help, still read
      {{"--name"}, "--name needs a value", "", "none", false},
      {{"--name", "bad", "--quiet"}, "--name is not bad", "", "none", false},
      {{"--quiet", "--nope", "--name", "x"}, "unknown --nope", "", "none", true},
  };
  for (const Case& c : cases) {
    // A fresh record for each case, so that nothing read by an earlier line shows up in a later
    // one.
    Read r;
    // Reading stops at the first refusal but keeps what came before: in the last case quiet is
    // already true, while the name after --nope is never stored.
    EXPECT_EQ(cli::Parse(Table(r), c.args), c.refusal) << c.args.front();
    EXPECT_EQ(r.name, c.name) << c.args.front();
    EXPECT_EQ(r.count, c.count) << c.args.front();
    EXPECT_EQ(r.quiet, c.quiet) << c.args.front();
  }
}

TEST(OptionTable, HelpListsEveryShownOptionInColumns) {
  Read r;
  // Descriptions start at column 14. "  --count [C]" takes 13 characters and just fits with one
  // space; the long name does not, so its text moves to the next line. An empty description hides
  // an option, and the short form -q is not shown.
  EXPECT_EQ(cli::Help(Table(r), "usage: thing [options]\n", 14),
            "usage: thing [options]\n"
            "  --quiet     say nothing\n"
            "  --name N    the name\n"
            "              of the thing\n"
            "counting:\n"
            "  --count [C] how many\n"
            "  --a-rather-long-option-name\n"
            "              wraps\n");
}

}  // namespace
