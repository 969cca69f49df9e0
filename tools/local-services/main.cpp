// local-services: runs the loopback stand-ins until SIGINT or SIGTERM.
#include <signal.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>

#include "tools/local-services/analytics_collector.h"
#include "tools/local-services/command_line.h"
#include "tools/local-services/local_services.h"

namespace {

// Writes next to the target and renames, so a watcher never reads a partial line.
bool WriteReadyFile(const std::filesystem::path& file, const std::string& line) {
  const std::filesystem::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << line << '\n';
    if (!out.flush()) return false;
  }
  return std::rename(temporary.c_str(), file.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace local_services;
  CommandLine line;
  std::string error;
  if (!ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), &line, &error)) {
    std::cerr << "local-services: " << error << "\n";
    return 2;
  }
  if (line.help) {
    std::cout << Usage();
    return 0;
  }
  if (line.dumpAnalytics) {
    auto collector = AnalyticsCollector::Open(line.options.databaseFile, &error);
    if (!collector) {
      std::cerr << "local-services: " << error << "\n";
      return 1;
    }
    for (const std::string& entry : collector->Dump())
      std::cout << entry << "\n";
    return 0;
  }
  // Block the stop signals before any server thread exists, so only sigwait below sees them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  std::error_code code;
  std::filesystem::create_directories(line.stateDirectory, code);
  if (!line.quiet) {
    auto logMutex = std::make_shared<std::mutex>();
    line.options.log = [logMutex](std::string_view text) {
      std::lock_guard lock(*logMutex);
      std::cerr << "local-services: " << text << std::endl;
    };
  }
  auto services = LocalServices::Start(line.options, &error);
  if (!services) {
    std::cerr << "local-services: " << error << "\n";
    return 1;
  }
  const std::string ready = "Local services ready: game server https://" +
                            line.options.bindAddress + ":" +
                            std::to_string(services->GameServerPort()) + ", web API http://" +
                            line.options.bindAddress + ":" + std::to_string(services->WebApiPort());
  // The file first: whoever reads the stdout line may rely on the file being there.
  if (!line.readyFile.empty() && !WriteReadyFile(line.readyFile, ready)) {
    std::cerr << "local-services: cannot write " << line.readyFile << "\n";
    return 1;
  }
  std::cout << ready << std::endl;
  int received = 0;
  sigwait(&stopSignals, &received);
  services->Stop();
  // A ready file left behind would announce services that are gone.
  if (!line.readyFile.empty()) std::filesystem::remove(line.readyFile, code);
  std::cerr << "local-services: stopped\n";
  return 0;
}
