/*
 * Reads values back from the block's own store alone, with no shader to ask for defaults, so a
 * fallback result looks the same as a stored zero, clear or null; the Has methods tell them apart.
 */
#include "engine/graphics/material_property_block.h"

namespace engine {

float MaterialPropertyBlock::GetFloat(int nameID) const {
  const float* f = values_.FindFloat(nameID);
  return f ? *f : 0.0f;
}

Color MaterialPropertyBlock::GetColor(int nameID) const {
  const Vector4* v = values_.FindVector(nameID);
  return v ? Color(*v) : Color::clear;
}

Vector4 MaterialPropertyBlock::GetVector(int nameID) const {
  const Vector4* v = values_.FindVector(nameID);
  return v ? *v : Vector4::zero;
}

Texture* MaterialPropertyBlock::GetTexture(int nameID) const {
  const TextureSlot* slot = values_.FindTexture(nameID);
  return slot ? slot->texture.Get() : nullptr;
}

}  // namespace engine
