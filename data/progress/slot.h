// Slot: the unit of saving, one JSON document with its save version and one dirty bit per
// save destination (bit 0 local, bit 1 remote). Bit positions are taken modulo 32 and only
// the low 8 exist, so no index can shift out of range.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace Data::progress {

class Slot {
 public:
  /// The save version fresh slots take unless the owner says otherwise.
  static constexpr int32_t kCurrentVersion = 6;
  static constexpr uint8_t kAllDestinations = 255;

  int32_t version = kCurrentVersion;
  uint8_t dirtyBits = 0;

  virtual ~Slot() = default;

  template <class V>
  void Fields(V& v) {
    v("version", version);
  }

  void SetDirty() { dirtyBits = kAllDestinations; }
  void SetDirty(int32_t bitIndex);
  void UnsetDirty(int32_t bitIndex);
  bool IsDirty(int32_t bitIndex) const;

  /// The slot's JSON text, pretty-printed or compact.
  virtual std::string ToJson(bool prettyPrint) = 0;
  /// Replaces the slot from `text`; on failure the slot is unchanged and `error` is set.
  virtual bool FromJson(std::string_view text, std::string& error);
  /// As FromJson, from a document already parsed (the parse may run on a worker; this runs
  /// where the slot lives, as it may resolve engine objects).
  virtual bool FromDocument(const nlohmann::json& document, std::string& error) = 0;
  std::string ToString() { return ToJson(true); }
  virtual bool IsInitial() const = 0;

 protected:
  Slot() = default;
  Slot(const Slot&) = default;
  Slot& operator=(const Slot&) = default;
};

}  // namespace Data::progress
