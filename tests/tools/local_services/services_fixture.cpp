#include "tests/tools/local_services/services_fixture.h"

#include "tools/local-services/codec.h"

namespace local_services_test {

void ServicesFixture::Start(const std::function<void(local_services::Options&)>& adjust) {
  services_.reset();
  local_services::Options options;
  options.gameServerPort = 0;
  options.webApiPort = 0;
  options.tlsDirectory = dir_ / "tls";
  options.signingKeysFile = dir_ / "signing-keys.json";
  options.now = [this] { return now_.load(); };
  if (adjust) adjust(options);
  std::string error;
  services_ = local_services::LocalServices::Start(options, &error);
  ASSERT_TRUE(services_) << error;
}

Reply ServicesFixture::Game(const std::string& method, const std::string& path,
                            const std::string& body, const httplib::Headers& headers) {
  httplib::SSLClient client("127.0.0.1", services_->GameServerPort());
  // Trusts the certificate the services created, so verification can stay on.
  client.set_ca_cert_path(services_->CertificateFile().c_str());
  client.enable_server_certificate_verification(true);
  httplib::Request request;
  request.method = method;
  request.path = path;
  request.headers = headers;
  request.body = body;
  if (!body.empty()) request.set_header("Content-Type", "application/json");
  Reply reply;
  if (auto result = client.send(request)) {
    reply.status = result->status;
    reply.text = result->body;
    reply.headers = result->headers;
    // With exceptions off, an empty or plain-text body does not throw here.
    reply.json = nlohmann::json::parse(reply.text, nullptr, false);
  }
  return reply;
}

Reply ServicesFixture::Web(const std::string& path) {
  httplib::Client client("127.0.0.1", services_->WebApiPort());
  Reply reply;
  if (auto result = client.Get(path.c_str())) {
    reply.status = result->status;
    reply.text = result->body;
    reply.json = nlohmann::json::parse(reply.text, nullptr, false);
  }
  return reply;
}

Reply ServicesFixture::WithKey(const std::string& path, const std::string& body,
                               const std::string& key) {
  // The key is the user name and the password stays empty, hence the colon.
  return Game("POST", path, body,
              {{"Authorization", "Basic " + local_services::Base64Encode(key + ":")}});
}

Reply ServicesFixture::WithToken(const std::string& method, const std::string& path,
                                 const std::string& token, const std::string& body) {
  return Game(method, path, body, {{"Authorization", "Bearer " + token}});
}

Session ServicesFixture::Login(const std::string& deviceId, const std::string& query) {
  const Reply reply =
      WithKey("/v2/account/authenticate/device" + query, nlohmann::json{{"id", deviceId}}.dump());
  // Does not stop on failure; the caller then gets a session of empty strings.
  EXPECT_EQ(reply.status, 200) << reply.text;
  Session session;
  if (reply.status == 200) {
    session.token = reply.json.value("token", "");
    session.refreshToken = reply.json.value("refresh_token", "");
    // The user id is not in the reply itself but in the token's second segment.
    session.userId = DecodeSegment(session.token, 1).value("uid", "");
  }
  return session;
}

Reply ServicesFixture::Put(const Session& session, const nlohmann::json& objects) {
  return WithToken("PUT", "/v2/storage", session.token,
                   nlohmann::json{{"objects", objects}}.dump());
}

// Skips `index` dots, so the token must have that many: in "h.p.s", index 1 starts at 2 and ends
// at 3, giving "p". The last segment has no closing dot and runs to the end. The signature is not
// checked.
nlohmann::json DecodeSegment(const std::string& token, int index) {
  std::size_t begin = 0;
  for (int i = 0; i < index; ++i)
    begin = token.find('.', begin) + 1;
  const std::size_t end = token.find('.', begin);
  const auto bytes = local_services::Base64UrlDecode(token.substr(begin, end - begin));
  return bytes ? nlohmann::json::parse(*bytes, nullptr, false) : nlohmann::json();
}

}  // namespace local_services_test
