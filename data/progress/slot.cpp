#include "data/progress/slot.h"

#include "engine/core/json_text.h"

namespace Data::progress {

namespace {
// Bits past the eighth do not exist in the byte; modulo 32 keeps the shift defined.
uint32_t Mask(int32_t bitIndex) {
  return 1u << (static_cast<uint32_t>(bitIndex) % 32u);
}
}  // namespace

void Slot::SetDirty(int32_t bitIndex) {
  dirtyBits = static_cast<uint8_t>(dirtyBits | Mask(bitIndex));
}

void Slot::UnsetDirty(int32_t bitIndex) {
  dirtyBits = static_cast<uint8_t>(dirtyBits & ~Mask(bitIndex));
}

bool Slot::FromJson(std::string_view text, std::string& error) {
  nlohmann::json document;
  if (!engine::JsonText::Parse(text, document, &error)) return false;
  return FromDocument(document, error);
}

bool Slot::IsDirty(int32_t bitIndex) const {
  return (dirtyBits & Mask(bitIndex)) != 0;
}

}  // namespace Data::progress
