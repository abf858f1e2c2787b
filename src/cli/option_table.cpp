/*
 * Matches arguments against a table of options and lays the same table out as help text. Errors
 * travel as strings, empty meaning success. Options taken before a refusal stay taken.
 */
#include "cli/option_table.h"

namespace cli {

namespace {

const Option* Find(const OptionTable& table, const std::string& argument) {
  // Without the empty-alias test, an empty argument would match the first option that has no
  // alias.
  for (const Option& option : table.options)
    if (argument == option.name || (!option.alias.empty() && argument == option.alias))
      return &option;
  return nullptr;
}

std::string Label(const Option& option) {
  if (!option.shown.empty()) return std::string(option.shown);
  std::string label(option.name);
  if (option.value.empty()) return label;
  label += option.optionalValue ? " [" : " ";
  label += option.value;
  if (option.optionalValue) label += "]";
  return label;
}

}  // namespace

std::string Parse(const OptionTable& table, const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& argument = args[i];
    const Option* option = Find(table, argument);
    if (!option) {
      if (std::string refused = table.unknown(argument); !refused.empty()) return refused;
      continue;
    }
    std::string value;
    if (option->optionalValue) {
      // "--rises 3" consumes the 3, but in "--rises -3" the second argument is left to be parsed
      // on its own.
      if (i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-') value = args[++i];
    } else if (!option->value.empty()) {
      if (i + 1 >= args.size()) return argument + " needs a value";
      value = args[++i];
    }
    if (std::string refused = option->take(value); !refused.empty()) return refused;
  }
  return "";
}

std::string Help(const OptionTable& table, std::string_view header, std::size_t column) {
  std::string text(header);
  const std::string indent(column, ' ');
  for (const Option& option : table.options) {
    if (!option.heading.empty()) text.append(option.heading).append("\n");
    if (option.help.empty()) continue;
    std::string line = "  " + Label(option);
    // The extra 1 keeps a space before the help: at column 10, nine characters still fit and ten
    // do not.
    if (line.size() + 1 > column) {
      text.append(line).append("\n");
      line = indent;
    } else {
      line.resize(column, ' ');
    }
    std::string_view help = option.help;
    for (;;) {
      const std::size_t end = help.find('\n');
      text.append(line).append(help.substr(0, end)).append("\n");
      // Must come before remove_prefix: npos + 1 wraps to 0, and the loop would never end.
      if (end == std::string_view::npos) break;
      help.remove_prefix(end + 1);
      line = indent;
    }
  }
  return text;
}

}  // namespace cli
