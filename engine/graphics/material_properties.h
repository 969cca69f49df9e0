// MaterialProperties: the values of named shader properties, keyed by property id
// (Shader::PropertyToID): floats, vectors (colours are vectors r, g, b, a) and textures with
// their offset and scale. The storage shared by Material and MaterialPropertyBlock; lookups are
// linear, as a material holds a handful of properties.
//
// In content: {"colors": {"_Color": {"r": 1, ...}}, "floats": {"_Cut": 0},
//              "vectors": {"_CutDirection": {"x": 0, "y": 1, "z": 0, "w": 0}},
//              "textures": {"_MainTex": {"texture": {"asset": "Textures/Bricks"},
//                                        "offset": {"x": 0, "y": 0}, "scale": {"x": 1, "y": 1}}}}
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/content_codecs.h"
#include "engine/core/json_reader.h"
#include "engine/core/json_writer.h"
#include "engine/core/ref.h"
#include "engine/graphics/texture.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector4.h"

namespace engine {

struct TextureSlot {
  Ref<Texture> texture;
  Vector2 offset{0.0f, 0.0f};
  Vector2 scale{1.0f, 1.0f};

  template <class V>
  void Fields(V& v) {
    v("texture", texture);
    v("offset", offset);
    v("scale", scale);
  }
};

class MaterialProperties {
 public:
  void SetFloat(int id, float value) { Put(floats_, id, value); }
  void SetVector(int id, const Vector4& value) { Put(vectors_, id, value); }
  void SetColor(int id, const Color& value) { Put(vectors_, id, static_cast<Vector4>(value)); }
  /// Keeps the slot's offset and scale when it exists already.
  void SetTexture(int id, Texture* texture) { Slot(id).texture = texture; }
  void SetTextureOffset(int id, const Vector2& offset) { Slot(id).offset = offset; }
  void SetTextureScale(int id, const Vector2& scale) { Slot(id).scale = scale; }

  const float* FindFloat(int id) const { return Find(floats_, id); }
  const Vector4* FindVector(int id) const { return Find(vectors_, id); }
  const TextureSlot* FindTexture(int id) const { return Find(textures_, id); }

  bool empty() const { return floats_.empty() && vectors_.empty() && textures_.empty(); }
  void Clear() {
    floats_.clear();
    vectors_.clear();
    textures_.clear();
  }
  /// Every value of `other` replaces or joins this one's.
  void MergeFrom(const MaterialProperties& other);

  const std::vector<std::pair<int, float>>& floats() const { return floats_; }
  const std::vector<std::pair<int, Vector4>>& vectors() const { return vectors_; }
  const std::vector<std::pair<int, TextureSlot>>& textures() const { return textures_; }

  bool operator==(const MaterialProperties& other) const;

 private:
  template <class T>
  static void Put(std::vector<std::pair<int, T>>& list, int id, const T& value) {
    for (auto& [key, stored] : list) {
      if (key == id) {
        stored = value;
        return;
      }
    }
    list.emplace_back(id, value);
  }
  template <class T>
  static const T* Find(const std::vector<std::pair<int, T>>& list, int id) {
    for (const auto& [key, stored] : list)
      if (key == id) return &stored;
    return nullptr;
  }
  TextureSlot& Slot(int id);

  std::vector<std::pair<int, float>> floats_;
  std::vector<std::pair<int, Vector4>> vectors_;
  std::vector<std::pair<int, TextureSlot>> textures_;
};

template <>
struct JsonFieldCodec<MaterialProperties> {
  static void Write(JsonWriter& writer, const MaterialProperties& field);
  static bool Read(JsonReader& reader, const nlohmann::json& value, MaterialProperties& field);
};

}  // namespace engine
