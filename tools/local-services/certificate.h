// The game server's TLS identity: a self-signed EC P-256 certificate for localhost and 127.0.0.1
// that is its own CA, so a client can trust the certificate file itself. Existing files are kept
// while they are valid, match each other and cover 127.0.0.1; otherwise both are replaced.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace local_services {

inline constexpr const char* kCertificateFileName = "cert.pem";
inline constexpr const char* kPrivateKeyFileName = "key.pem";

/// Writes through a temporary file in the same directory and renames it over `path`, so a
/// reader never sees half a file; the file gets `mode`.
bool WriteAtomically(const std::filesystem::path& path, const std::string& text, mode_t mode,
                     std::string* error);

/// Makes sure `directory` holds a usable cert.pem and key.pem (key mode 0600, both written
/// atomically); false with a message when they can neither be used nor generated.
bool EnsureCertificate(const std::filesystem::path& directory, std::string* error);
/// True when the pair is unexpired, matches, and covers 127.0.0.1.
bool CertificateUsable(const std::filesystem::path& certificateFile,
                       const std::filesystem::path& privateKeyFile);

}  // namespace local_services
