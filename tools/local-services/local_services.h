// LocalServices: the game server stand-in (HTTPS) and the maker's web API (HTTP) running together
// on loopback, for development and for tests. Start returns once both accept connections; the
// destructor (or Stop) stops both and joins their threads. Fault and session methods may be
// called from any thread while the services run.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "tools/local-services/fault.h"
#include "tools/local-services/fault_table.h"
#include "tools/local-services/options.h"

namespace local_services {

class AdvertServer;
class AnalyticsCollector;
class GameServer;
class Listener;
class SessionTokens;
class Store;
class WebApi;

class LocalServices {
 public:
  /// Both servers listening, or nullptr with a message in `error`.
  static std::unique_ptr<LocalServices> Start(Options options, std::string* error);
  ~LocalServices();
  LocalServices(const LocalServices&) = delete;
  LocalServices& operator=(const LocalServices&) = delete;

  void Stop();

  int GameServerPort() const;
  int WebApiPort() const;
  /// The certificate the game server presents; clients trust this file as their CA.
  std::filesystem::path CertificateFile() const;

  /// Applies `fault` to the service's requests whose path starts with `routePrefix` ("" for all).
  void SetFault(Service service, std::string routePrefix, Fault fault);
  void ClearFaults();
  /// Stops listening (connections are refused) or listens again on the same port.
  bool SetRefusing(Service service, bool refusing, std::string* error);
  /// Every session and refresh token issued so far stops working, as after a logout.
  void RevokeSessions();
  /// The advert server (its fill rate, latency, failures and expiry can change while it runs)
  /// and the analytics stand-ins' test collector, both on the web API's port.
  AdvertServer& Adverts() const { return *adverts_; }
  AnalyticsCollector& Collector() const { return *collector_; }

 private:
  explicit LocalServices(Options options);
  Listener& ListenerOf(Service service) const;

  Options options_;
  FaultTable faults_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<SessionTokens> tokens_;
  std::unique_ptr<GameServer> gameServer_;
  std::unique_ptr<WebApi> webApi_;
  std::unique_ptr<AdvertServer> adverts_;
  std::unique_ptr<AnalyticsCollector> collector_;
  std::unique_ptr<Listener> gameListener_;
  std::unique_ptr<Listener> webListener_;
};

}  // namespace local_services
