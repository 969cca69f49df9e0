// MaterialPropertyBlock: property values a renderer draws with on top of its materials, without
// making a material of its own. A plain value: a renderer keeps a copy of the block it was given,
// so many renderers can share one block's values and later changes to the block reach a
// renderer only when it is set again.
#pragma once

#include <string_view>

#include "engine/graphics/material_properties.h"
#include "engine/graphics/shader.h"

namespace engine {

class MaterialPropertyBlock {
 public:
  bool isEmpty() const { return values_.empty(); }
  void Clear() { values_.Clear(); }

  void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
  void SetFloat(int nameID, float value) { values_.SetFloat(nameID, value); }
  void SetColor(std::string_view name, const Color& value) {
    SetColor(Shader::PropertyToID(name), value);
  }
  void SetColor(int nameID, const Color& value) { values_.SetColor(nameID, value); }
  void SetVector(std::string_view name, const Vector4& value) {
    SetVector(Shader::PropertyToID(name), value);
  }
  void SetVector(int nameID, const Vector4& value) { values_.SetVector(nameID, value); }
  void SetTexture(std::string_view name, Texture* texture) {
    SetTexture(Shader::PropertyToID(name), texture);
  }
  void SetTexture(int nameID, Texture* texture) { values_.SetTexture(nameID, texture); }

  /// Zero, clear or null when the block has no value of that name.
  float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
  float GetFloat(int nameID) const;
  Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
  Color GetColor(int nameID) const;
  Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
  Vector4 GetVector(int nameID) const;
  Texture* GetTexture(std::string_view name) const {
    return GetTexture(Shader::PropertyToID(name));
  }
  Texture* GetTexture(int nameID) const;
  bool HasFloat(int nameID) const { return values_.FindFloat(nameID) != nullptr; }
  bool HasVector(int nameID) const { return values_.FindVector(nameID) != nullptr; }
  bool HasColor(int nameID) const { return HasVector(nameID); }
  bool HasTexture(int nameID) const { return values_.FindTexture(nameID) != nullptr; }

  const MaterialProperties& values() const { return values_; }
  bool operator==(const MaterialPropertyBlock& other) const { return values_ == other.values_; }

 private:
  MaterialProperties values_;
};

}  // namespace engine
