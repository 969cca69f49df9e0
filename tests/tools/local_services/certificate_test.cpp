/*
 * Runs EnsureCertificate against temporary directories and inspects the cert.pem and key.pem it
 * leaves there. The first test parses a new certificate with OpenSSL and checks its names, its use
 * as its own CA, its lifetime and the key file's mode. The second compares file contents across
 * repeated calls, so it shows both that a working pair is left alone and that a damaged one is
 * regenerated.
 */
#include "tools/local-services/certificate.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "tests/support/temp_dir.h"

namespace local_services_test {
namespace {

using local_services::CertificateUsable;
using local_services::EnsureCertificate;

struct X509Free {
  void operator()(X509* c) const { X509_free(c); }
};

std::unique_ptr<X509, X509Free> Load(const std::filesystem::path& file) {
  std::FILE* f = std::fopen(file.c_str(), "r");
  if (!f) return nullptr;
  std::unique_ptr<X509, X509Free> cert(PEM_read_X509(f, nullptr, nullptr, nullptr));
  std::fclose(f);
  return cert;
}

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CertificateTest, GeneratedCertificateIsItsOwnCaForLocalhost) {
  testing_support::TempDir dir;
  std::string error;
  ASSERT_TRUE(EnsureCertificate(dir / "tls", &error)) << error;
  const auto cert = Load(dir / "tls" / "cert.pem");
  ASSERT_TRUE(cert);
  EXPECT_EQ(X509_check_ip_asc(cert.get(), "127.0.0.1", 0), 1);
  EXPECT_EQ(X509_check_host(cert.get(), "localhost", 0, 0, nullptr), 1);
  EXPECT_EQ(X509_check_host(cert.get(), "example.com", 0, 0, nullptr), 0);
  EXPECT_GE(X509_check_ca(cert.get()), 1);

  // Trusting the file itself verifies the certificate, as a client with it as its CA does.
  std::unique_ptr<X509_STORE, void (*)(X509_STORE*)> store(X509_STORE_new(), X509_STORE_free);
  // The store takes its own reference to the certificate, so cert and store can each free theirs.
  // The context is declared after the store it points to and is therefore destroyed first.
  X509_STORE_add_cert(store.get(), cert.get());
  std::unique_ptr<X509_STORE_CTX, void (*)(X509_STORE_CTX*)> context(X509_STORE_CTX_new(),
                                                                     X509_STORE_CTX_free);
  X509_STORE_CTX_init(context.get(), store.get(), cert.get(), nullptr);
  X509_STORE_CTX_set_purpose(context.get(), X509_PURPOSE_SSL_SERVER);
  EXPECT_EQ(X509_verify_cert(context.get()), 1)
      << X509_verify_cert_error_string(X509_STORE_CTX_get_error(context.get()));

  // About ten years.
  int days = 0, seconds = 0;
  // ASN1_TIME_diff splits the span into whole days and left-over seconds. Only the days are
  // compared, and 3649 to 3651 pass.
  ASSERT_EQ(ASN1_TIME_diff(&days, &seconds, X509_get0_notBefore(cert.get()),
                           X509_get0_notAfter(cert.get())),
            1);
  EXPECT_NEAR(days, 3650, 1);

  struct stat info {};
  ASSERT_EQ(stat((dir / "tls" / "key.pem").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(CertificateTest, KeepsAUsablePairAndReplacesABrokenOne) {
  testing_support::TempDir dir;
  std::string error;
  ASSERT_TRUE(EnsureCertificate(dir.Path(), &error)) << error;
  const std::string first = Read(dir / "cert.pem");
  ASSERT_TRUE(EnsureCertificate(dir.Path(), &error)) << error;
  EXPECT_EQ(Read(dir / "cert.pem"), first);

  struct Case {
    const char* name;
    std::filesystem::path file;
    std::string text;
  };
  // A key of another pair: the certificate no longer matches it.
  testing_support::TempDir other;
  ASSERT_TRUE(EnsureCertificate(other.Path(), &error));
  const std::vector<Case> cases = {
      {"garbage certificate", "cert.pem", "not a certificate"},
      {"missing key", "key.pem", ""},
      {"mismatching key", "key.pem", Read(other / "key.pem")},
  };
  // The cases share one directory, so each starts from the pair that the previous round's
  // EnsureCertificate call repaired.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.text.empty()) {
      std::filesystem::remove(dir / c.file);
    } else {
      // The temporary stream is destroyed at the end of this statement, which flushes and closes
      // the file before CertificateUsable reads it.
      std::ofstream(dir / c.file, std::ios::trunc) << c.text;
    }
    EXPECT_FALSE(CertificateUsable(dir / "cert.pem", dir / "key.pem"));
    const std::string before = Read(dir / "cert.pem");
    ASSERT_TRUE(EnsureCertificate(dir.Path(), &error)) << error;
    EXPECT_TRUE(CertificateUsable(dir / "cert.pem", dir / "key.pem"));
    // In the two key cases cert.pem itself was intact, so a changed certificate shows that the
    // pair is replaced as a whole.
    EXPECT_NE(Read(dir / "cert.pem"), before);
  }
}

}  // namespace
}  // namespace local_services_test
