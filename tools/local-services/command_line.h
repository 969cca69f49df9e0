// The executable's command line: every Options setting plus where state and the ready line go.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/local-services/options.h"

namespace local_services {

struct CommandLine {
  Options options;
  /// Holds local-services.sqlite3, signing-keys.json and tls/.
  std::filesystem::path stateDirectory = "local-services";
  /// When set, the ready line is written here once both servers listen.
  std::filesystem::path readyFile;
  bool quiet = false;
  /// Print the analytics entries the test collector holds, one JSON object a line, and end.
  bool dumpAnalytics = false;
  bool help = false;
};

/// False with a message for an unknown option or a bad value.
bool ParseCommandLine(const std::vector<std::string>& arguments, CommandLine* out,
                      std::string* error);
/// A fault of the form SERVICE:PREFIX:SPEC, SERVICE game|web, SPEC a comma-separated list of
/// delay=MS, status=CODE and garbage.
bool ParseFault(const std::string& text, FaultSetting* out, std::string* error);
std::string Usage();

}  // namespace local_services
