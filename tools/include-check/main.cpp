// include-check ROOT RULES: lists every include that breaks the layer rules; fails when any does.
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/include-check/include_check.h"

// Exits with 0 for no violation, 1 for at least one, and 2 when the arguments or the rules file
// keep the check from starting.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: include-check <source root> <rules file>\n";
    return 2;
  }
  std::ifstream in(argv[2]);
  if (!in) {
    std::cerr << "include-check: cannot read " << argv[2] << "\n";
    return 2;
  }
  std::stringstream text;
  // An empty file leaves text empty, which ParseRules turns down with "no layer given".
  text << in.rdbuf();
  std::string error;
  const std::optional<include_check::Rules> rules = include_check::ParseRules(text.str(), error);
  if (!rules) {
    std::cerr << argv[2] << ": " << error << "\n";
    return 2;
  }
  // Violations arrive with per-file findings first and folder cycles last.
  const auto violations = include_check::Check(argv[1], *rules);
  for (const auto& v : violations)
    std::cerr << include_check::Describe(v) << "\n";
  if (!violations.empty()) {
    std::cerr << violations.size() << " include(s) break the layer rules in " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
