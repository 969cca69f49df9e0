#include "tools/local-services/certificate.h"

#include <fcntl.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace local_services {
namespace {

// Makes a deleter type out of an OpenSSL free function, so no function pointer has to be stored or
// passed at construction.
template <auto Free>
struct Deleter {
  template <typename T>
  void operator()(T* p) const {
    Free(p);
  }
};
using Bio = std::unique_ptr<BIO, Deleter<BIO_free_all>>;
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Deleter<X509_free>>;
using Extension = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION_free>>;

// Ten years of 365 days, 315360000 seconds, which also fits a 32-bit long.
constexpr long kValiditySeconds = 10L * 365 * 24 * 3600;

// The result is empty when the file cannot be opened, and CertificateUsable then reports no usable
// pair.
Bio OpenFile(const std::filesystem::path& path) {
  return Bio(BIO_new_file(path.c_str(), "r"));
}

bool AddExtension(X509* certificate, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // Issuer and subject are the same certificate because it signs itself. The value "hash" is
  // computed from the subject's public key, so the key must be set before that extension is added.
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  Extension extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
  // X509_add_ext stores a copy, so the extension is still freed here; -1 appends it at the end.
  return extension && X509_add_ext(certificate, extension.get(), -1) == 1;
}

}  // namespace

// Writes through a temporary file in the same directory and renames it over `path`, so a reader
// never sees half a file.
bool WriteAtomically(const std::filesystem::path& path, const std::string& text, mode_t mode,
                     std::string* error) {
  // rename works only within one file system, hence a file beside the target. A leftover from an
  // interrupted run is removed first, since O_EXCL would refuse to open it.
  const std::filesystem::path temporary = path.string() + ".tmp";
  ::unlink(temporary.c_str());
  // mode applies only to a newly created file, so O_EXCL also ensures that the key never sits in a
  // file with wider permissions.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) {
    *error = "cannot create " + temporary.string();
    return false;
  }
  std::size_t done = 0;
  // write may take fewer bytes than asked, so the loop goes on from done; an error leaves done
  // short and ok false.
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += std::size_t(n);
  }
  // The data is flushed before the rename, so that a crash does not leave the final name on
  // unwritten contents.
  const bool ok = done == text.size() && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

namespace {

std::string BioText(BIO* bio) {
  char* data = nullptr;
  // The data belongs to the BIO, so it is copied into a string.
  const long size = BIO_get_mem_data(bio, &data);
  return size > 0 ? std::string(data, std::size_t(size)) : "";
}

bool Generate(const std::filesystem::path& directory, std::string* error) {
  Key key(EVP_EC_gen("P-256"));
  Certificate certificate(X509_new());
  if (!key || !certificate) {
    *error = "cannot generate a key";
    return false;
  }
  X509* cert = certificate.get();
  unsigned char serial[16];
  RAND_bytes(serial, sizeof serial);
  serial[0] &= 0x7f;  // a positive serial number
  std::unique_ptr<BIGNUM, Deleter<BN_free>> serialNumber(BN_bin2bn(serial, sizeof serial, nullptr));
  // Versions count from zero: 2 means X.509 v3, which extensions require.
  X509_set_version(cert, 2);
  BN_to_ASN1_INTEGER(serialNumber.get(), X509_get_serialNumber(cert));
  // Backdated a little so a client whose clock is slightly behind still accepts it.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), kValiditySeconds);
  X509_set_pubkey(cert, key.get());
  // The name lies inside the certificate, so the entry changes it directly. Using it as issuer too
  // makes the certificate self-issued.
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
  X509_set_issuer_name(cert, name);
  // CA:TRUE and keyCertSign let the certificate act as its own authority, and CertificateUsable
  // later looks for the CA flag and the IP entry.
  const bool extended =
      AddExtension(cert, NID_basic_constraints, "critical,CA:TRUE") &&
      AddExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign") &&
      AddExtension(cert, NID_ext_key_usage, "serverAuth") &&
      AddExtension(cert, NID_subject_key_identifier, "hash") &&
      AddExtension(cert, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
  // Signing covers the fields set above, so it must come after them.
  if (!extended || X509_sign(cert, key.get(), EVP_sha256()) == 0) {
    *error = "cannot sign the certificate";
    return false;
  }
  // The null cipher below writes the key unencrypted, so the file mode is what limits who can read
  // it.
  Bio keyText(BIO_new(BIO_s_mem()));
  Bio certText(BIO_new(BIO_s_mem()));
  if (!keyText || !certText ||
      PEM_write_bio_PrivateKey(keyText.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) !=
          1 ||
      PEM_write_bio_X509(certText.get(), cert) != 1) {
    *error = "cannot encode the certificate";
    return false;
  }
  // The key goes first: a new certificate next to an old key would never load.
  return WriteAtomically(directory / kPrivateKeyFileName, BioText(keyText.get()), 0600, error) &&
         WriteAtomically(directory / kCertificateFileName, BioText(certText.get()), 0644, error);
}

}  // namespace

bool CertificateUsable(const std::filesystem::path& certificateFile,
                       const std::filesystem::path& privateKeyFile) {
  Bio certBio = OpenFile(certificateFile);
  Bio keyBio = OpenFile(privateKeyFile);
  if (!certBio || !keyBio) return false;
  Certificate certificate(PEM_read_bio_X509(certBio.get(), nullptr, nullptr, nullptr));
  Key key(PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr));
  if (!certificate || !key) return false;
  X509* cert = certificate.get();
  // Still valid for a day at least, so a long session does not outlive it.
  time_t tomorrow = time(nullptr) + 24 * 3600;
  // X509_cmp_time returns 0 on an error and the IP check can return negative values, so the
  // comparisons count errors as unusable.
  return X509_cmp_time(X509_get0_notAfter(cert), &tomorrow) > 0 &&
         X509_check_private_key(cert, key.get()) == 1 &&
         X509_check_ip_asc(cert, "127.0.0.1", 0) == 1 && X509_check_ca(cert) >= 1;
}

bool EnsureCertificate(const std::filesystem::path& directory, std::string* error) {
  std::error_code code;
  // An existing directory is not an error.
  std::filesystem::create_directories(directory, code);
  if (code) {
    *error = "cannot create " + directory.string() + ": " + code.message();
    return false;
  }
  if (CertificateUsable(directory / kCertificateFileName, directory / kPrivateKeyFileName)) {
    return true;
  }
  return Generate(directory, error);
}

}  // namespace local_services
