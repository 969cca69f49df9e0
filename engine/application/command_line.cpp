/*
 * Sorts arguments by a table of declared options and answers queries about them. Options are
 * declared with AddOption before Parse, which fills given_, positional_ and errors_ and carries on
 * after an error, so that one run reports every problem. Values are checked when parsed but kept
 * as text, and GetInt and GetDouble convert them at each query. The getters look in given_ first
 * and then at the declared default.
 */
#include "engine/application/command_line.h"

#include <algorithm>
#include <charconv>

#include "engine/application/invariant_number.h"

namespace engine {
namespace {

// A 32-bit decimal integer: optional sign, digits, nothing else.
std::optional<int32_t> ParseInt(std::string_view text) {
  // from_chars takes a '-' but no '+'; "+-5" must still fail.
  const bool plus = !text.empty() && text.front() == '+';
  if (plus) text.remove_prefix(1);
  if (text.empty() || (plus && text.front() == '-')) return std::nullopt;
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  // Both tests are needed: "12x" yields 12 without an error but stops before the end, while
  // "2147483648" is read to the end but is out of range.
  if (error != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

void CommandLine::AddOption(CommandLineOption option) {
  // Declaring a name again replaces the option in place, so it keeps its position in the help
  // text.
  for (CommandLineOption& existing : options_) {
    if (existing.name == option.name) {
      existing = std::move(option);
      return;
    }
  }
  options_.push_back(std::move(option));
}

// The pointer leads into options_, so a later AddOption may invalidate it.
const CommandLineOption* CommandLine::Find(std::string_view name) const {
  for (const CommandLineOption& option : options_)
    if (option.name == name) return &option;
  return nullptr;
}

// A refused value adds an error and stays out of given_, so the getters return an earlier value or
// the default.
void CommandLine::SetValue(const CommandLineOption& option, std::string value) {
  const std::string flag = "--" + option.name;
  if (option.value == CommandLineValue::Int && !ParseInt(value)) {
    errors_.push_back(flag + ": " + Quoted(value) + " is not an integer");
    return;
  }
  if (option.value == CommandLineValue::Double && !ParseDoubleInvariant(value)) {
    errors_.push_back(flag + ": " + Quoted(value) + " is not a number");
    return;
  }
  given_.push_back({option.name, std::move(value)});
}

bool CommandLine::Parse(std::span<const std::string> arguments) {
  // Results of an earlier parse are dropped; the declared options stay.
  given_.clear();
  positional_.clear();
  errors_.clear();
  bool optionsEnded = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnded) {
      positional_.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    // A lone "-" and a negative number such as "-5" are positional, as no letter follows the dash.
    if (!argument.starts_with("--")) {
      // "-h" is a typo for an option far more often than a positional argument.
      if (argument.size() > 1 && argument[0] == '-' && IsLetter(argument[1]))
        errors_.push_back("unknown option " + argument + " (options start with --)");
      else
        positional_.push_back(argument);
      continue;
    }

    // The first '=' ends the name, so a value may contain more of them. In "--seconds=5" it is at
    // index 9, and 9 - 2 = 7 characters give "seconds".
    const size_t equals = argument.find('=');
    const std::string name =
        argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    const CommandLineOption* option = Find(name);
    if (option == nullptr) {
      errors_.push_back("unknown option --" + name);
      continue;
    }
    if (option->value == CommandLineValue::None) {
      if (equals != std::string::npos)
        errors_.push_back("--" + name + " takes no value");
      else
        given_.push_back({name, ""});
      continue;
    }
    // This form can carry a value that starts with "--", which the next form refuses. An empty
    // value is passed on too, so "--count=" is an error for an Int option.
    if (equals != std::string::npos) {
      SetValue(*option, argument.substr(equals + 1));
      continue;
    }
    // The next argument is the value unless it is itself an option ("--seconds --help").
    if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("--")) {
      // Advancing i consumes the value, which would otherwise be read again as an argument of its
      // own. "-5" is accepted here, since only "--" marks an option.
      SetValue(*option, arguments[++i]);
      continue;
    }
    errors_.push_back("--" + name + " needs a value (" +
                      (option->valueName.empty() ? std::string("VALUE") : option->valueName) + ")");
  }
  return errors_.empty();
}

bool CommandLine::Parse(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  // Starts at 1 because argv[0] is by convention the program's name.
  for (int i = 1; i < argc; ++i)
    arguments.emplace_back(argv[i]);
  return Parse(arguments);
}

bool CommandLine::Has(std::string_view name) const {
  return std::any_of(given_.begin(), given_.end(), [&](const Given& g) { return g.name == name; });
}

std::optional<std::string> CommandLine::GetString(std::string_view name) const {
  // Searching from the back makes the last one win: "--count=1 --count=2" gives "2".
  for (auto it = given_.rbegin(); it != given_.rend(); ++it)
    if (it->name == name) return it->value;
  if (const CommandLineOption* option = Find(name)) return option->defaultValue;
  return std::nullopt;
}

std::optional<int32_t> CommandLine::GetInt(std::string_view name) const {
  const std::optional<std::string> text = GetString(name);
  // AddOption does not check defaults, so a default that is no integer gives nullopt here.
  return text ? ParseInt(*text) : std::nullopt;
}

std::optional<double> CommandLine::GetDouble(std::string_view name) const {
  const std::optional<std::string> text = GetString(name);
  return text ? ParseDoubleInvariant(*text) : std::nullopt;
}

// The first pass builds the option heads and finds the widest, which the second needs to align the
// descriptions.
std::string CommandLine::HelpText(std::string_view program) const {
  std::vector<std::string> heads;
  size_t width = 0;
  for (const CommandLineOption& option : options_) {
    std::string head = "--" + option.name;
    if (option.value != CommandLineValue::None)
      head += " " + (option.valueName.empty() ? std::string("VALUE") : option.valueName);
    width = std::max(width, head.size());
    heads.push_back(std::move(head));
  }
  std::string text = "Usage: " + std::string(program) + " [options]\n";
  if (!options_.empty()) text += "\nOptions:\n";
  for (size_t i = 0; i < options_.size(); ++i) {
    const CommandLineOption& option = options_[i];
    // Pads to the widest head plus two spaces: with a width of 11, "--help" gets 11 - 6 + 2 = 7.
    text += "  " + heads[i] + std::string(width - heads[i].size() + 2, ' ') + option.description;
    if (option.defaultValue) text += " (default: " + *option.defaultValue + ")";
    text += "\n";
  }
  return text;
}

}  // namespace engine
