#include "tools/local-services/signing_keys.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tools/local-services/certificate.h"
#include "tools/local-services/crypto.h"

namespace local_services {
namespace {

constexpr const char* kSessionMember = "encryption_key";
constexpr const char* kRefreshMember = "refresh_encryption_key";

std::string NewKey() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string key;
  for (const unsigned char byte : RandomBytes(32)) {
    key.push_back(kHex[byte >> 4]);
    key.push_back(kHex[byte & 15]);
  }
  return key;
}

}  // namespace

bool ResolveSigningKeys(Options& options, std::string* error) {
  if (!options.encryptionKey.empty() && !options.refreshEncryptionKey.empty()) return true;
  nlohmann::json kept = nlohmann::json::object();
  if (!options.signingKeysFile.empty()) {
    std::ifstream in(options.signingKeysFile);
    if (in) {
      std::stringstream text;
      text << in.rdbuf();
      kept = nlohmann::json::parse(text.str(), nullptr, false);
      if (!kept.is_object() || !kept.value(kSessionMember, nlohmann::json()).is_string() ||
          !kept.value(kRefreshMember, nlohmann::json()).is_string()) {
        *error = options.signingKeysFile.string() + " does not hold the two signing keys";
        return false;
      }
    }
  }
  if (!kept.contains(kSessionMember)) {
    kept = {{kSessionMember, NewKey()}, {kRefreshMember, NewKey()}};
    if (!options.signingKeysFile.empty() &&
        !WriteAtomically(options.signingKeysFile, kept.dump() + "\n", 0600, error))
      return false;
  }
  if (options.encryptionKey.empty()) options.encryptionKey = kept[kSessionMember];
  if (options.refreshEncryptionKey.empty()) options.refreshEncryptionKey = kept[kRefreshMember];
  return true;
}

}  // namespace local_services
