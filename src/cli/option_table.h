// Command lines read from one table of options: the parser and the --help text both come from
// it, so an option is defined once, with its value, its help and what reading it does.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

struct Option {
  std::string_view name;   // "--seed"
  std::string_view value;  // the value's name in the help ("S"); empty: a switch
  // The help text; '\n' breaks it into lines. Empty: left out of the help (another option's
  // line covers it).
  std::string_view help;
  // Reads the value (empty for a switch); returns why it was refused, or "" when it was taken.
  std::function<std::string(const std::string& value)> take;
  std::string_view alias = {};  // another spelling ("-h")
  std::string_view shown = {};  // the help's label when not "name value" ("--min M, --max X")
  // The value may be left out ("--rises [N]"): the next argument is the value unless it starts
  // with '-'.
  bool optionalValue = false;
  std::string_view heading = {};  // a line the help prints before this option
};

struct OptionTable {
  std::vector<Option> options;
  // The refusal of an argument no option names, or "" when it takes it after all (the further
  // values of an option that takes several).
  std::function<std::string(const std::string& argument)> unknown;
};

// Reads the arguments in order; the first refusal ("--frames needs a value", an option's own,
// the table's `unknown`) ends it and is returned. "" when every argument was taken.
std::string Parse(const OptionTable& table, const std::vector<std::string>& args);
// `header`, then one entry per listed option: its label, then its help from `column` on (on the
// next line when the label reaches that far).
std::string Help(const OptionTable& table, std::string_view header, std::size_t column);

}  // namespace cli
