#include "tools/local-services/command_line.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "tools/local-services/signing_keys.h"

namespace local_services {
namespace {

bool ParseInt(const std::string& text, int64_t minimum, int64_t maximum, int64_t* out) {
  int64_t value = 0;
  const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so without the end test "80x" would
  // pass as 80. A number too large for 64 bits is reported through code.
  if (text.empty() || code != std::errc() || end != text.data() + text.size()) return false;
  if (value < minimum || value > maximum) return false;
  *out = value;
  return true;
}

bool ParseService(const std::string& text, Service* out) {
  if (text == "game") {
    *out = Service::kGameServer;
  } else if (text == "web") {
    *out = Service::kWebApi;
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool ParseFault(const std::string& text, FaultSetting* out, std::string* error) {
  const std::size_t first = text.find(':');
  const std::size_t last = text.rfind(':');
  if (first == std::string::npos || first == last) {
    *error = "a fault is SERVICE:PREFIX:SPEC, not '" + text + "'";
    return false;
  }
  FaultSetting setting;
  if (!ParseService(text.substr(0, first), &setting.service)) {
    *error = "a fault's service is game or web, not '" + text.substr(0, first) + "'";
    return false;
  }
  setting.routePrefix = text.substr(first + 1, last - first - 1);
  std::stringstream spec(text.substr(last + 1));
  std::string part;
  bool any = false;
  while (std::getline(spec, part, ',')) {
    int64_t value = 0;
    if (part == "garbage") {
      setting.fault.garbage = true;
    } else if (part == "empty") {
      setting.fault.emptyBody = true;
    } else if (part == "norates") {
      setting.fault.noRates = true;
    } else if (part == "wholerates") {
      setting.fault.wholeNumberRates = true;
    } else if (part.starts_with("delay=") && ParseInt(part.substr(6), 0, 3600000, &value)) {
      setting.fault.delayMs = int(value);
    } else if (part.starts_with("status=") && ParseInt(part.substr(7), 400, 599, &value)) {
      setting.fault.errorStatus = int(value);
    } else {
      *error = "unknown fault '" + part +
               "' (use delay=MS, status=CODE, garbage, empty, norates or wholerates)";
      return false;
    }
    any = true;
  }
  if (!any) {
    *error = "the fault '" + text + "' names no failure";
    return false;
  }
  *out = std::move(setting);
  return true;
}

bool ParseCommandLine(const std::vector<std::string>& arguments, CommandLine* out,
                      std::string* error) {
  CommandLine line;
  bool ratesGiven = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& name = arguments[i];
    if (name == "--help" || name == "-h") {
      line.help = true;
      continue;
    }
    if (name == "--quiet") {
      line.quiet = true;
      continue;
    }
    if (name == "--dump-analytics") {
      line.dumpAnalytics = true;
      continue;
    }
    static const std::vector<std::string> kWithValue = {
        "--state-dir",      "--ready-file",
        "--bind",           "--game-port",
        "--web-port",       "--server-key",
        "--encryption-key", "--refresh-encryption-key",
        "--token-expiry",   "--refresh-token-expiry",
        "--timestamp",      "--iseu",
        "--rate",           "--fault",
        "--refuse",         "--ad-fill",
        "--ad-latency",     "--ad-fail",
        "--ad-expiry",      "--clock-offset"};
    if (std::find(kWithValue.begin(), kWithValue.end(), name) == kWithValue.end()) {
      *error = "unknown option " + name + " (see --help)";
      return false;
    }
    if (i + 1 >= arguments.size()) {
      *error = name + " needs a value";
      return false;
    }
    const std::string& value = arguments[++i];
    int64_t number = 0;
    const auto integer = [&](int64_t minimum, int64_t maximum) {
      if (ParseInt(value, minimum, maximum, &number)) return true;
      *error = name + " takes a number from " + std::to_string(minimum) + " to " +
               std::to_string(maximum) + ", not '" + value + "'";
      return false;
    };
    Options& o = line.options;
    if (name == "--ad-fill") {
      if (!integer(0, 100)) return false;
      o.adverts.fillRate = static_cast<double>(number) / 100.0;
      continue;
    }
    if (name == "--ad-latency") {
      if (!integer(0, 60000)) return false;
      o.adverts.latencyMs = static_cast<int>(number);
      continue;
    }
    if (name == "--ad-fail") {
      if (!integer(400, 599)) return false;
      o.adverts.errorStatus = static_cast<int>(number);
      continue;
    }
    if (name == "--ad-expiry") {
      if (!integer(1, 86400)) return false;
      o.adverts.expiresInSeconds = static_cast<double>(number);
      continue;
    }
    if (name == "--state-dir") {
      line.stateDirectory = value;
    } else if (name == "--ready-file") {
      line.readyFile = value;
    } else if (name == "--bind") {
      o.bindAddress = value;
    } else if (name == "--game-port" || name == "--web-port") {
      if (!integer(0, 65535)) return false;
      (name == "--game-port" ? o.gameServerPort : o.webApiPort) = int(number);
    } else if (name == "--server-key") {
      o.serverKey = value;
    } else if (name == "--encryption-key") {
      o.encryptionKey = value;
    } else if (name == "--refresh-encryption-key") {
      o.refreshEncryptionKey = value;
    } else if (name == "--token-expiry" || name == "--refresh-token-expiry") {
      if (!integer(1, int64_t(10) * 365 * 24 * 3600)) return false;
      (name == "--token-expiry" ? o.tokenExpirySec : o.refreshTokenExpirySec) = number;
    } else if (name == "--clock-offset") {
      if (!integer(-int64_t(10) * 365 * 24 * 3600, int64_t(10) * 365 * 24 * 3600)) return false;
      o.clockOffsetSec = number;
    } else if (name == "--timestamp") {
      if (!integer(0, INT64_MAX)) return false;
      o.fixedTimestamp = number;
    } else if (name == "--iseu") {
      o.isEuAnswer = value;
    } else if (name == "--rate") {
      const std::size_t equals = value.find('=');
      double rate = 0;
      const char* begin = value.data() + (equals == std::string::npos ? 0 : equals + 1);
      const auto [end, code] = std::from_chars(begin, value.data() + value.size(), rate);
      if (equals == std::string::npos || equals == 0 || code != std::errc() ||
          end != value.data() + value.size() || !(rate > 0)) {
        *error = "--rate takes CODE=RATE with a positive rate, not '" + value + "'";
        return false;
      }
      if (!ratesGiven) o.currencyRates.clear();
      ratesGiven = true;
      o.currencyRates[value.substr(0, equals)] = rate;
    } else if (name == "--fault") {
      FaultSetting setting;
      if (!ParseFault(value, &setting, error)) return false;
      o.faults.push_back(std::move(setting));
    } else if (name == "--refuse") {
      Service service;
      if (!ParseService(value, &service)) {
        *error = "--refuse takes game or web, not '" + value + "'";
        return false;
      }
      (service == Service::kGameServer ? o.refuseGameServer : o.refuseWebApi) = true;
    } else {
      *error = "unknown option " + name + " (see --help)";
      return false;
    }
  }
  line.options.databaseFile = line.stateDirectory / "local-services.sqlite3";
  line.options.tlsDirectory = line.stateDirectory / "tls";
  line.options.signingKeysFile = line.stateDirectory / kSigningKeysFileName;
  *out = std::move(line);
  return true;
}

std::string Usage() {
  return R"(Usage: local-services [options]
Loopback stand-ins for the game server (HTTPS) and the maker's web API (HTTP).

  --state-dir DIR               accounts, storage (DIR/local-services.sqlite3) and the TLS
                                certificate (DIR/tls/cert.pem, key.pem); default ./local-services
  --ready-file FILE             write the ready line to FILE once both servers listen
  --bind ADDRESS                default 127.0.0.1
  --game-port PORT              game server HTTPS port, default 7355 (0: any free port)
  --web-port PORT               web API HTTP port, default 7356 (0: any free port)
  --server-key KEY              Basic server key, default idletowerdevkey1
  --encryption-key KEY          session token signing key, default one generated for the
                                state directory (DIR/signing-keys.json)
  --refresh-encryption-key KEY  refresh token signing key, default likewise
  --token-expiry SECONDS        session token lifetime, default 60
  --refresh-token-expiry SECONDS  refresh token lifetime, default 3600
  --timestamp SECONDS           fixed answer of /timestamp.php (default: the clock)
  --clock-offset SECONDS        run the clock this far ahead (negative: behind), as if that much
                                time had passed: tokens, stored times and /timestamp.php
  --iseu TEXT                   answer of /iseu.php, default "0,US" (not under the EU law)
  --rate CODE=RATE              a currency rate against EUR; repeat it; replaces the defaults
  --fault SERVICE:PREFIX:SPEC   inject a failure into requests of SERVICE (game or web) whose
                                path starts with PREFIX (may be empty); SPEC is a comma-separated
                                list of delay=MS, status=CODE, garbage, empty,
                                norates, wholerates
                                e.g. --fault game:/v2/storage:status=500 --fault web::delay=3000
  --refuse SERVICE              start with SERVICE (game or web) refusing connections
  --ad-fill PERCENT             adverts the advert server (/ads/request) fills, default 100
  --ad-latency MS               the advert server waits this long before answering
  --ad-fail STATUS              the advert server fails every request with STATUS
  --ad-expiry SECONDS           how long a served advert stays valid, default 3600
  --dump-analytics              print what the test collector (/analytics/batch) holds in the
                                state directory, one JSON object a line, and end; the collector
                                is a test collector for the desktop stand-ins of the analytics
                                clients, not an analytics service
  --quiet                       do not log requests
  --help                        this text
)";
}

}  // namespace local_services
