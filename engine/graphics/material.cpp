/*
 * Answers property reads in layers: a value stored in `values_` wins, then the default the shader
 * declares, then a fixed fallback such as zero or clear. Textures, offsets and scales skip the
 * shader layer and go straight to the fallback. The shader may be null, so reads that use it test
 * it first. Setters write and then step `version_`, even when the new value equals the old one, so
 * a reader can detect a change by comparing numbers alone.
 */
#include "engine/graphics/material.h"

ENGINE_REGISTER_TYPE(engine::Material, "Engine.Material")

namespace engine {

int Material::ColorID() {
  // The name is looked up on the first call only; later calls return the stored id.
  static const int id = Shader::PropertyToID("_Color");
  return id;
}

int Material::MainTexID() {
  static const int id = Shader::PropertyToID("_MainTex");
  return id;
}

Material::Material(Shader* shader) : shader_(shader) {}

// `version_` is not copied: the new material starts again at 1, so versions compare only within
// one material. The base is default-constructed, which is why the name is set separately.
Material::Material(const Material& source)
    : DataAsset(),
      shader_(source.shader_),
      renderQueue_(source.renderQueue_),
      values_(source.values_) {
  SetName(source.name());
}

void Material::SetShader(Shader* shader) {
  shader_ = shader;
  ++version_;
}

bool Material::HasProperty(int nameID) const {
  const Shader* s = shader();
  return s && s->HasProperty(nameID);
}

void Material::SetFloat(int nameID, float value) {
  values_.SetFloat(nameID, value);
  ++version_;
}

float Material::GetFloat(int nameID) const {
  if (const float* f = values_.FindFloat(nameID)) return *f;
  if (const Shader* s = shader())
    if (const ShaderProperty* p = s->FindProperty(nameID)) return p->defaultFloat;
  return 0.0f;
}

void Material::SetColor(int nameID, const Color& value) {
  values_.SetColor(nameID, value);
  ++version_;
}

Color Material::GetColor(int nameID) const {
  if (const Vector4* v = values_.FindVector(nameID)) return Color(*v);
  if (const Shader* s = shader()) {
    if (const ShaderProperty* p = s->FindProperty(nameID)) {
      // Colours and vectors share one store, but a shader default sits in the field of its
      // declared type, so the type decides which field to convert.
      return p->type == ShaderPropertyType::Vector ? Color(p->defaultVector) : p->defaultColor;
    }
  }
  return Color::clear;
}

void Material::SetVector(int nameID, const Vector4& value) {
  values_.SetVector(nameID, value);
  ++version_;
}

Vector4 Material::GetVector(int nameID) const {
  if (const Vector4* v = values_.FindVector(nameID)) return *v;
  if (const Shader* s = shader()) {
    if (const ShaderProperty* p = s->FindProperty(nameID)) {
      return p->type == ShaderPropertyType::Color ? static_cast<Vector4>(p->defaultColor)
                                                  : p->defaultVector;
    }
  }
  return Vector4::zero;
}

void Material::SetTexture(int nameID, Texture* texture) {
  values_.SetTexture(nameID, texture);
  ++version_;
}

Texture* Material::GetTexture(int nameID) const {
  const TextureSlot* slot = values_.FindTexture(nameID);
  return slot ? slot->texture.Get() : nullptr;
}

void Material::SetTextureOffset(int nameID, const Vector2& offset) {
  values_.SetTextureOffset(nameID, offset);
  ++version_;
}

Vector2 Material::GetTextureOffset(int nameID) const {
  const TextureSlot* slot = values_.FindTexture(nameID);
  return slot ? slot->offset : Vector2{0.0f, 0.0f};
}

void Material::SetTextureScale(int nameID, const Vector2& scale) {
  values_.SetTextureScale(nameID, scale);
  ++version_;
}

Vector2 Material::GetTextureScale(int nameID) const {
  const TextureSlot* slot = values_.FindTexture(nameID);
  // Without a slot the scale is one, not zero, which leaves texture coordinates unchanged when
  // multiplied.
  return slot ? slot->scale : Vector2{1.0f, 1.0f};
}

void Material::CopyPropertiesFromMaterial(const Material& source) {
  if (&source == this) return;
  values_ = source.values_;
  renderQueue_ = source.renderQueue_;
  ++version_;
}

int32_t Material::renderQueue() const {
  // Zero counts as the material's own queue; a negative value defers to the shader, and without a
  // shader the result is Geometry.
  if (renderQueue_ >= 0) return renderQueue_;
  const Shader* s = shader();
  return s ? s->renderQueue() : RenderQueue::Geometry;
}

void Material::SetRenderQueue(int32_t queue) {
  renderQueue_ = queue;
  ++version_;
}

}  // namespace engine
