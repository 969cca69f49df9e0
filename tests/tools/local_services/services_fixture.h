// ServicesFixture: the local services on ephemeral loopback ports with an in-memory database, the
// signing keys of its temporary state directory and a clock the test sets, plus a verifying
// HTTPS client for the game server API.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/temp_dir.h"
#include "tools/local-services/local_services.h"

namespace local_services_test {

struct Reply {
  int status = 0;  ///< 0 when the request failed below HTTP
  std::string text;
  nlohmann::json json;  ///< discarded when `text` is not JSON
  httplib::Headers headers;
};

struct Session {
  std::string token;
  std::string refreshToken;
  std::string userId;
};

inline constexpr const char* kServerKey = "idletowerdevkey1";

class ServicesFixture : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }

  /// (Re)starts the services; `adjust` changes the options first.
  void Start(const std::function<void(local_services::Options&)>& adjust = {});

  Reply Game(const std::string& method, const std::string& path, const std::string& body = "",
             const httplib::Headers& headers = {});
  Reply Web(const std::string& path);
  Reply WithKey(const std::string& path, const std::string& body,
                const std::string& key = kServerKey);
  Reply WithToken(const std::string& method, const std::string& path, const std::string& token,
                  const std::string& body = "");

  /// Authenticates a device (creating its account) and returns its session.
  Session Login(const std::string& deviceId, const std::string& query = "");
  /// Writes one object for `session`; the reply of the write.
  Reply Put(const Session& session, const nlohmann::json& objects);

  std::atomic<int64_t> now_{1798000000};
  testing_support::TempDir dir_;
  std::unique_ptr<local_services::LocalServices> services_;
};

/// The JSON of one JWT segment.
nlohmann::json DecodeSegment(const std::string& token, int index);

}  // namespace local_services_test
