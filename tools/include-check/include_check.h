// The include check: every source file includes only its own layer and the layers below it,
// folders of one layer never include each other in a cycle, no file outside a module includes
// that module's private headers, system headers reserved for one module (GL) are included
// only there, and confined folders (the desktop stand-ins) are included only from the folders
// named for them. The rules are data (layers.txt), so that new layers
// and modules are covered without changing the checker.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace include_check {

struct Rules {
  /// Layer folders, bottom first; a folder may hold several ("ui/hud"). Index = rank.
  std::vector<std::string> layers;
  /// System header prefixes ("GL/") and the folders that alone may include them.
  struct Reserved {
    std::string prefix;
    std::vector<std::string> folders;
  };
  std::vector<Reserved> reserved;
  /// Project folders that only they themselves and the named folders may include.
  struct Confined {
    std::string folder;
    std::vector<std::string> includers;
  };
  std::vector<Confined> confined;
};

/// Reads rules: "layer <folder>" lines bottom first, "reserve <prefix> <folder>..." lines,
/// "confine <folder> <includer>..." lines, '#' comments. Returns nothing and sets `error` (with the
/// line) on a line it cannot read.
std::optional<Rules> ParseRules(const std::string& text, std::string& error);

struct Violation {
  std::string file;  ///< Relative to the root, with '/'.
  int line = 0;
  std::string include;
  bool system = false;  ///< An angle-bracket include.
  std::string reason;
};

/// A header is private when its name ends in "_private.h" or it lies in an "internal" folder;
/// its module is the folder holding it (above "internal"). Only files of that module and its
/// tests (tests/<module>/) may include it.
bool IsPrivateHeader(const std::string& path);
std::string ModuleOf(const std::string& privateHeader);

/// Checks every C++ source and header under `root` (skipping build trees and hidden folders).
std::vector<Violation> Check(const std::filesystem::path& root, const Rules& rules);

std::string Describe(const Violation& v);

}  // namespace include_check
