// Shader: a named drawing program as data: the properties it declares (with their defaults) and
// how it blends. Nothing here draws; the render back-end maps `program` to a program of its own
// ("lit", "unlit", "slice", "sky", "particles"). Shaders are assets under Shaders/ in the
// resources; a shader's name is its path below that folder ("Lit", "Unlit/Transparent").
//
// Property names map to ids for the life of the process (PropertyToID); materials and property
// blocks key their values by id, so the same name always finds the same slot.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/data_asset.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/shader_property.h"

namespace engine {

/// Stored as its integer in content.
enum class BlendMode : int32_t {
  Opaque = 0,
  Alpha = 1,     ///< source alpha over the destination
  Additive = 2,  ///< added to the destination, weighted by source alpha
};

/// Where a shader draws in the frame unless a material overrides it; lower draws first.
namespace RenderQueue {
inline constexpr int32_t Background = 1000;
inline constexpr int32_t Geometry = 2000;
inline constexpr int32_t AlphaTest = 2450;
inline constexpr int32_t Transparent = 3000;
inline constexpr int32_t Overlay = 4000;
}  // namespace RenderQueue

class Shader : public DataAsset {
  ENGINE_TYPE(Shader, DataAsset)

 public:
  Shader() = default;

  /// The shader asset "Shaders/<name>" of the running engine's resources, or null (logged as a
  /// warning) when there is none.
  static Shader* Find(std::string_view name);
  /// The id of a property name; equal names give equal ids for the whole run. Never 0 or less.
  static int PropertyToID(std::string_view name);
  /// The name of an id PropertyToID gave; empty for any other value.
  static const std::string& IDToProperty(int id);

  /// The back-end program that draws with it.
  const std::string& program() const { return program_; }
  void SetProgram(std::string program) { program_ = std::move(program); }
  int32_t renderQueue() const { return renderQueue_; }
  void SetRenderQueue(int32_t queue) { renderQueue_ = queue; }
  BlendMode blend() const { return blend_; }
  void SetBlend(BlendMode blend) { blend_ = blend; }
  bool zWrite() const { return zWrite_; }
  void SetZWrite(bool zWrite) { zWrite_ = zWrite; }

  const std::vector<ShaderProperty>& properties() const { return properties_; }
  /// Declares a property (tests and shaders made in code); replaces one of the same name.
  void AddProperty(ShaderProperty property);
  int GetPropertyCount() const { return static_cast<int>(properties_.size()); }
  /// The declaration of a property, or null when the shader does not declare it.
  const ShaderProperty* FindProperty(int nameID) const;
  const ShaderProperty* FindProperty(std::string_view name) const;
  bool HasProperty(int nameID) const { return FindProperty(nameID) != nullptr; }

  template <class V>
  void Fields(V& v) {
    v("program", program_);
    v("renderQueue", renderQueue_);
    v("blend", blend_);
    v("zWrite", zWrite_);
    v("properties", properties_);
  }

  void Awake() override;

 private:
  void IndexProperties();

  std::string program_ = "lit";
  int32_t renderQueue_ = RenderQueue::Geometry;
  BlendMode blend_ = BlendMode::Opaque;
  bool zWrite_ = true;
  std::vector<ShaderProperty> properties_;
  std::vector<int> propertyIds_;  // parallel to properties_
};

}  // namespace engine
