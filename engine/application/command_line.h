// CommandLine: the options the program was started with, checked against a table of the options
// it knows. Forms: "--name value", "--name=value", "--flag", positional arguments, and "--" after
// which everything is positional. Parsing never throws: every problem becomes an error text and
// parsing goes on, so that one run reports them all.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// What an option's value must be; Parse reports a value of the wrong kind.
enum class CommandLineValue {
  None = 0,    ///< A flag: present or not, never a value.
  String = 1,  ///< Any text.
  Int = 2,     ///< A decimal 32-bit integer.
  Double = 3,  ///< A number in the invariant culture ("2.5", "1e3").
};

struct CommandLineOption {
  std::string name;  ///< Without the leading "--".
  CommandLineValue value = CommandLineValue::None;
  std::string valueName;                    ///< Shown in the help ("N", "DIR").
  std::string description;                  ///< One line for the help.
  std::optional<std::string> defaultValue;  ///< Returned by the getters when absent.
};

class CommandLine {
 public:
  /// Adds an option to the table (before Parse); a second option of the same name replaces it.
  void AddOption(CommandLineOption option);
  const std::vector<CommandLineOption>& Options() const { return options_; }

  /// Parses the arguments after the program name, replacing any earlier result. Returns false
  /// when there were errors (see Errors); what was well-formed is still recorded.
  bool Parse(std::span<const std::string> arguments);
  /// Parses argv as main receives it (argv[0] is the program name).
  bool Parse(int argc, const char* const* argv);

  /// One text per problem: unknown options, missing or malformed values, values given to flags.
  const std::vector<std::string>& Errors() const { return errors_; }
  const std::vector<std::string>& Positional() const { return positional_; }

  /// True when the option was given (a default does not count).
  bool Has(std::string_view name) const;
  /// The last value given, else the option's default; nullopt when neither exists.
  std::optional<std::string> GetString(std::string_view name) const;
  /// GetString read as an integer or an invariant number; nullopt when absent or malformed.
  std::optional<int32_t> GetInt(std::string_view name) const;
  std::optional<double> GetDouble(std::string_view name) const;

  /// "Usage: <program> [options]" and one aligned line per option, in the order added.
  std::string HelpText(std::string_view program) const;

 private:
  const CommandLineOption* Find(std::string_view name) const;
  void SetValue(const CommandLineOption& option, std::string value);

  struct Given {
    std::string name;
    std::string value;
  };

  std::vector<CommandLineOption> options_;
  std::vector<Given> given_;
  std::vector<std::string> positional_;
  std::vector<std::string> errors_;
};

}  // namespace engine
