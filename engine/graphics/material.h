// Material: a shader and the values of its properties. A property the material has not set
// reads the shader's default (then zero, white or no texture). Values may be set for names the
// shader does not declare; they are kept and read back, but HasProperty answers for the
// shader's declarations only.
//
// Materials are assets ({"type": "Engine.Material", "shader": {"asset": "Shaders/Lit"},
// "properties": {...}}, see material_properties.h) or made in code; a renderer's `material`
// is a copy made for that renderer. `version` moves on at every change, for the back-end.
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/data_asset.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/material_properties.h"
#include "engine/graphics/shader.h"

namespace engine {

class Material : public DataAsset {
  ENGINE_TYPE(Material, DataAsset)

 public:
  Material() = default;
  explicit Material(Shader* shader);
  /// A copy of the shader, the values, the render queue and the name.
  explicit Material(const Material& source);

  Shader* shader() const { return shader_.Get(); }
  /// Keeps every value set so far.
  void SetShader(Shader* shader);

  /// "_Color".
  Color color() const { return GetColor(ColorID()); }
  void SetColor(const Color& value) { SetColor(ColorID(), value); }
  /// "_MainTex".
  Texture* mainTexture() const { return GetTexture(MainTexID()); }
  void SetMainTexture(Texture* texture) { SetTexture(MainTexID(), texture); }
  Vector2 mainTextureOffset() const { return GetTextureOffset(MainTexID()); }
  void SetMainTextureOffset(const Vector2& offset) { SetTextureOffset(MainTexID(), offset); }
  Vector2 mainTextureScale() const { return GetTextureScale(MainTexID()); }
  void SetMainTextureScale(const Vector2& scale) { SetTextureScale(MainTexID(), scale); }

  /// Declared by the shader.
  bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }
  bool HasProperty(int nameID) const;

  void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
  void SetFloat(int nameID, float value);
  float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
  float GetFloat(int nameID) const;
  void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
  int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
  void SetColor(std::string_view name, const Color& value) {
    SetColor(Shader::PropertyToID(name), value);
  }
  void SetColor(int nameID, const Color& value);
  Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
  Color GetColor(int nameID) const;
  void SetVector(std::string_view name, const Vector4& value) {
    SetVector(Shader::PropertyToID(name), value);
  }
  void SetVector(int nameID, const Vector4& value);
  Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
  Vector4 GetVector(int nameID) const;
  void SetTexture(std::string_view name, Texture* texture) {
    SetTexture(Shader::PropertyToID(name), texture);
  }
  void SetTexture(int nameID, Texture* texture);
  Texture* GetTexture(std::string_view name) const {
    return GetTexture(Shader::PropertyToID(name));
  }
  Texture* GetTexture(int nameID) const;
  void SetTextureOffset(std::string_view name, const Vector2& offset) {
    SetTextureOffset(Shader::PropertyToID(name), offset);
  }
  void SetTextureOffset(int nameID, const Vector2& offset);
  Vector2 GetTextureOffset(std::string_view name) const {
    return GetTextureOffset(Shader::PropertyToID(name));
  }
  Vector2 GetTextureOffset(int nameID) const;
  void SetTextureScale(std::string_view name, const Vector2& scale) {
    SetTextureScale(Shader::PropertyToID(name), scale);
  }
  void SetTextureScale(int nameID, const Vector2& scale);
  Vector2 GetTextureScale(std::string_view name) const {
    return GetTextureScale(Shader::PropertyToID(name));
  }
  Vector2 GetTextureScale(int nameID) const;

  /// Takes every value of `source` (the shader stays).
  void CopyPropertiesFromMaterial(const Material& source);

  /// The material's own queue, or the shader's when it has none (-1).
  int32_t renderQueue() const;
  void SetRenderQueue(int32_t queue);

  /// The values set on the material (not the shader's defaults).
  const MaterialProperties& values() const { return values_; }
  uint64_t version() const { return version_; }

  template <class V>
  void Fields(V& v) {
    v("shader", shader_);
    v("renderQueue", renderQueue_);
    v("properties", values_);
  }

  static int ColorID();
  static int MainTexID();

 private:
  Ref<Shader> shader_;
  int32_t renderQueue_ = -1;
  MaterialProperties values_;
  uint64_t version_ = 1;
};

}  // namespace engine
