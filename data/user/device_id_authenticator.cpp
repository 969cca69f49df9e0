/*
 * Finds or creates the identifier of this install and signs in with it. The secure store is asked
 * first, then plain preferences, and only when both are blank is a new identifier generated;
 * whichever is found outside the secure store is written there before use.
 */
#include "data/user/device_id_authenticator.h"

#include <array>
#include <cstdint>
#include <random>

#include "engine/application/invariant_number.h"
#include "engine/io/prefs.h"
#include "engine/io/secure_store.h"
#include "engine/io/storage.h"

namespace User {

namespace {

std::string NewDeviceId() {
  std::random_device entropy;
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string id;
  for (int word = 0; word < 4; ++word) {
    const uint32_t bits = entropy();
    // Takes the highest four bits first and keeps leading zeros: 0x2A gives "0000002a". Four words
    // of eight digits thus make 32.
    for (int shift = 28; shift >= 0; shift -= 4)
      id += kDigits[(bits >> shift) & 0xF];
  }
  return id;
}

}  // namespace

std::string DeviceIdAuthenticator::DeviceId() {
  engine::SecureStore& secure = engine::Storage::Secure();
  if (const auto stored = secure.Get(kDeviceIdKey);
      stored && !engine::TrimAsciiWhiteSpace(*stored).empty())
    return *stored;
  // An install that kept the identifier in plain preferences keeps its account; the value
  // moves to the secure store.
  engine::Prefs& prefs = engine::Storage::Prefs();
  std::string id = prefs.GetString(kDeviceIdKey);
  if (engine::TrimAsciiWhiteSpace(id).empty()) id = NewDeviceId();
  secure.Set(kDeviceIdKey, id);
  // Deleted after the Set above; the other order would leave a moment with the identifier in
  // neither store.
  if (prefs.HasKey(kDeviceIdKey)) prefs.DeleteKey(kDeviceIdKey);
  return id;
}

engine::Task<std::optional<engine::GameSession>> DeviceIdAuthenticator::AuthenticateAsync(
    engine::GameServerClient& client) {
  const std::string deviceId = DeviceId();
  engine::GameSession session = co_await client.AuthenticateDeviceAsync(deviceId);
  co_return session;
}

}  // namespace User
