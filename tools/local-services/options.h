// Options: every setting of the local services, with the defaults the game's development setup
// expects. Port 0 asks for an ephemeral port.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/local-services/advert_settings.h"
#include "tools/local-services/fault.h"

namespace local_services {

struct FaultSetting {
  Service service = Service::kGameServer;
  std::string routePrefix;
  Fault fault;
};

struct Options {
  /// On ephemeral ports, with the database and the certificate in `stateDir` (tests that run
  /// the services in process).
  static Options Ephemeral(const std::filesystem::path& stateDir) {
    Options options;
    options.gameServerPort = 0;
    options.webApiPort = 0;
    options.tlsDirectory = stateDir / "tls";
    options.databaseFile = stateDir / "services.sqlite3";
    return options;
  }

  std::string bindAddress = "127.0.0.1";
  int gameServerPort = 7355;
  int webApiPort = 7356;

  /// SQLite file for accounts and storage; empty keeps them in memory.
  std::filesystem::path databaseFile;
  /// Holds cert.pem and key.pem; created (and the files generated) when missing.
  std::filesystem::path tlsDirectory;

  /// What the game sends as its Basic credentials (the game knows it: not a secret).
  std::string serverKey = "idletowerdevkey1";
  /// The token signing keys; empty: those of `signingKeysFile` (see signing_keys.h).
  std::string encryptionKey;
  std::string refreshEncryptionKey;
  /// Where generated signing keys are kept; empty: fresh keys for each start.
  std::filesystem::path signingKeysFile;
  int64_t tokenExpirySec = 60;
  int64_t refreshTokenExpirySec = 3600;

  /// Current Unix time in seconds; the system clock when empty. Tests inject their own.
  std::function<int64_t()> now;
  /// Seconds added to that clock, as if this much time had passed (a player away for an hour).
  int64_t clockOffsetSec = 0;

  /// Fixed answer of /timestamp.php; the clock above when unset (negative).
  int64_t fixedTimestamp = -1;
  /// Body of /iseu.php: "<1 when under the law, else 0>,<country>".
  std::string isEuAnswer = "0,US";
  /// Rates answered by /currency/{date}/, base EUR.
  std::map<std::string, double> currencyRates = {{"EUR", 1.0},    {"USD", 1.0842}, {"GBP", 0.8571},
                                                 {"JPY", 161.37}, {"CHF", 0.9412}, {"CAD", 1.4735},
                                                 {"AUD", 1.6408}, {"PLN", 4.3195}};

  /// How long a connection may wait for its TLS handshake, its next request on a kept-alive
  /// connection, or the rest of a request, before the server closes it.
  int64_t idleTimeoutMs = 5000;

  /// The advert server's fill rate, latency, failures and expiry.
  AdvertSettings adverts;

  std::vector<FaultSetting> faults;
  bool refuseGameServer = false;
  bool refuseWebApi = false;

  /// One line per request (method, path, status), called from the server threads, possibly at
  /// once; nothing is logged when empty.
  std::function<void(std::string_view)> log;
};

}  // namespace local_services
