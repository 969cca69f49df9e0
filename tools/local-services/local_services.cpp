#include "tools/local-services/local_services.h"

#include <chrono>

#include "tools/local-services/advert_server.h"
#include "tools/local-services/analytics_collector.h"
#include "tools/local-services/certificate.h"
#include "tools/local-services/game_server.h"
#include "tools/local-services/listener.h"
#include "tools/local-services/session_tokens.h"
#include "tools/local-services/signing_keys.h"
#include "tools/local-services/store.h"
#include "tools/local-services/web_api.h"

namespace local_services {

LocalServices::LocalServices(Options options) : options_(std::move(options)) {}

// Also runs when Start gives up halfway, so a game listener that is already accepting is stopped
// if the web listener fails to start.
LocalServices::~LocalServices() {
  Stop();
}

std::unique_ptr<LocalServices> LocalServices::Start(Options options, std::string* error) {
  if (!options.now) {
    options.now = [] {
      return std::chrono::duration_cast<std::chrono::seconds>(
                 std::chrono::system_clock::now().time_since_epoch())
          .count();
    };
  }
  if (options.clockOffsetSec != 0)
    options.now = [clock = std::move(options.now), offset = options.clockOffsetSec] {
      return clock() + offset;
    };
  if (options.tlsDirectory.empty()) {
    *error = "a TLS directory is required (for cert.pem and key.pem)";
    return nullptr;
  }
  if (!EnsureCertificate(options.tlsDirectory, error)) return nullptr;
  if (!ResolveSigningKeys(options, error)) return nullptr;
  std::unique_ptr<LocalServices> services(new LocalServices(std::move(options)));
  LocalServices& s = *services;
  const Options& o = s.options_;
  s.store_ = Store::Open(o.databaseFile.string(), error);
  if (!s.store_) return nullptr;
  for (const FaultSetting& setting : o.faults) {
    s.faults_.Set(setting.service, setting.routePrefix, setting.fault);
  }
  s.tokens_ = std::make_unique<SessionTokens>(SessionTokens::Settings{
      o.encryptionKey, o.refreshEncryptionKey, o.tokenExpirySec, o.refreshTokenExpirySec});
  s.gameServer_ =
      std::make_unique<GameServer>(GameServer::Settings{o.serverKey, o.now}, *s.store_, *s.tokens_);
  s.webApi_ = std::make_unique<WebApi>(
      WebApi::Settings{o.now, o.fixedTimestamp, o.isEuAnswer, o.currencyRates, &s.faults_});
  s.adverts_ = std::make_unique<AdvertServer>(o.adverts);
  s.collector_ = AnalyticsCollector::Open(o.databaseFile, error);
  if (!s.collector_) return nullptr;

  const Listener::Settings game{.service = Service::kGameServer,
                                .bindAddress = o.bindAddress,
                                .port = o.gameServerPort,
                                .certificateFile = o.tlsDirectory / kCertificateFileName,
                                .privateKeyFile = o.tlsDirectory / kPrivateKeyFileName,
                                .maxBodyBytes = 262144,
                                .log = o.log,
                                .idleTimeoutMs = o.idleTimeoutMs};
  GameServer* gameServer = s.gameServer_.get();
  s.gameListener_ = std::make_unique<Listener>(
      game,
      [gameServer](const httplib::Request& request, httplib::Response& response) {
        gameServer->Handle(request, response);
      },
      [](httplib::Response& response, int status, const std::string& message) {
        // The gRPC code the real gateway maps back to this status.
        int code = 13;
        switch (status) {
          case 400:
            code = 3;
            break;
          case 401:
            code = 16;
            break;
          case 403:
            code = 7;
            break;
          case 404:
            code = 5;
            break;
          case 409:
            code = 6;
            break;
          case 429:
            code = 8;
            break;
          case 501:
            code = 12;
            break;
          case 503:
            code = 14;
            break;
          case 504:
            code = 4;
            break;
          default:
            break;
        }
        GameServer::Error(response, code, message);
        response.status = status;
      },
      s.faults_);
  const Listener::Settings web{.service = Service::kWebApi,
                               .bindAddress = o.bindAddress,
                               .port = o.webApiPort,
                               .certificateFile = {},
                               .privateKeyFile = {},
                               .maxBodyBytes = 262144,
                               .log = o.log,
                               .idleTimeoutMs = o.idleTimeoutMs};
  WebApi* webApi = s.webApi_.get();
  AdvertServer* adverts = s.adverts_.get();
  AnalyticsCollector* collector = s.collector_.get();
  s.webListener_ = std::make_unique<Listener>(
      web,
      [webApi, adverts, collector](const httplib::Request& request, httplib::Response& response) {
        if (adverts->Handle(request, response) || collector->Handle(request, response)) return;
        webApi->Handle(request, response);
      },
      &WebApi::Error, s.faults_);
  if (!s.gameListener_->Start(error) || !s.webListener_->Start(error)) return nullptr;
  if (o.refuseGameServer) s.gameListener_->Stop();
  if (o.refuseWebApi) s.webListener_->Stop();
  return services;
}

// The null checks cover an object whose construction ended before the listeners existed. Calling
// this twice is harmless because a stopped Listener returns at once.
void LocalServices::Stop() {
  if (gameListener_) gameListener_->Stop();
  if (webListener_) webListener_->Stop();
}

// Start hands out an object only after both listeners exist, so no null check is needed. The port
// stays the same while the service is refusing.
int LocalServices::GameServerPort() const {
  return gameListener_->Port();
}

int LocalServices::WebApiPort() const {
  return webListener_->Port();
}

std::filesystem::path LocalServices::CertificateFile() const {
  return options_.tlsDirectory / kCertificateFileName;
}

// The listeners look faults up on each request, so no restart is needed for a change to apply.
void LocalServices::SetFault(Service service, std::string routePrefix, Fault fault) {
  faults_.Set(service, std::move(routePrefix), fault);
}

void LocalServices::ClearFaults() {
  faults_.Clear();
}

// Any value other than kGameServer selects the web listener, so a new Service value would need its
// own case here.
Listener& LocalServices::ListenerOf(Service service) const {
  return service == Service::kGameServer ? *gameListener_ : *webListener_;
}

// Refusing waits for running handlers and cannot fail. Listening again can, for instance when
// another process has taken the port meanwhile; error is written only then.
bool LocalServices::SetRefusing(Service service, bool refusing, std::string* error) {
  if (refusing) {
    ListenerOf(service).Stop();
    return true;
  }
  return ListenerOf(service).Start(error);
}

void LocalServices::RevokeSessions() {
  tokens_->RevokeAll();
}

}  // namespace local_services
