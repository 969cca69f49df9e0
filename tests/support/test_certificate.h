// A self-signed certificate for localhost and 127.0.0.1, for TLS test servers: no trusted
// authority signed it, so a client accepts it only when told to trust this very certificate.
#pragma once

#include <filesystem>
#include <fstream>

#include "tests/support/http_server.h"

namespace testing_support {

inline constexpr const char* kSelfSignedCertificate = R"(-----BEGIN CERTIFICATE-----
MIIBnDCCAUGgAwIBAgIUJcfFFD2tod1XXf3zv8Vfsp4GgmkwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJbG9jYWxob3N0MCAXDTI2MTIyNzEzMDQwMFoYDzIxMjYxMjAz
MTMwNDAwWjAUMRIwEAYDVQQDDAlsb2NhbGhvc3QwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAAT7wqnvBVKCgTJcRJhkyfDAl7CU5nve9cSW00Z5IP4Y2wFeiUNHV87M
JJUw5/caqrVTJe4jFeOx53rWRc8lxnqVo28wbTAdBgNVHQ4EFgQUgpbxFkPpPHiU
jrxbuh76954zvLYwHwYDVR0jBBgwFoAUgpbxFkPpPHiUjrxbuh76954zvLYwDwYD
VR0TAQH/BAUwAwEB/zAaBgNVHREEEzARgglsb2NhbGhvc3SHBH8AAAEwCgYIKoZI
zj0EAwIDSQAwRgIhAJ3jBewEBfSzNbb8R/qJ4f91g1/dRbqYN8eeS0iTT92PAiEA
/FyVo+FcHIrtCSYsPqJ5H1Eix3OEWT+XP8dYpl54XVw=
-----END CERTIFICATE-----
)";
inline constexpr const char* kSelfSignedKey = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgfBl8bRh/p2CSr4R+
Y8sOF2xRChJmd3/G3NTRCf28G0ChRANCAAT7wqnvBVKCgTJcRJhkyfDAl7CU5nve
9cSW00Z5IP4Y2wFeiUNHV87MJJUw5/caqrVTJe4jFeOx53rWRc8lxnqV
-----END PRIVATE KEY-----
)";

/// Writes the certificate and key into `dir` ("cert.pem", "key.pem"), for an HTTPS HttpServer;
/// the certificate file is also what a client is given to trust.
inline HttpServer::Tls WriteTestCertificate(const std::filesystem::path& dir) {
  HttpServer::Tls tls{dir / "cert.pem", dir / "key.pem"};
  std::ofstream(tls.certificate) << kSelfSignedCertificate;
  std::ofstream(tls.privateKey) << kSelfSignedKey;
  return tls;
}

}  // namespace testing_support
