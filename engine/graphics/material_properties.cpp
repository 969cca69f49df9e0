/*
 * Keeps property values in three small lists of id and value pairs, and moves them to and from
 * JSON. Writes go through Put or Slot, which search before appending, so an id occurs at most once
 * in a list; comparison relies on that. Reading collects everything in a temporary object and
 * replaces the target only in the reader's assigning pass, so a failed read leaves the target as
 * it was.
 */
#include "engine/graphics/material_properties.h"

#include "engine/core/json_utility.h"
#include "engine/graphics/shader.h"

namespace engine {

// Finds the slot of `id` or appends one with no texture, offset 0 and scale 1. The reference
// points into the vector, so it must be used before another slot is added.
TextureSlot& MaterialProperties::Slot(int id) {
  for (auto& [key, slot] : textures_)
    if (key == id) return slot;
  textures_.emplace_back(id, TextureSlot{});
  return textures_.back().second;
}

void MaterialProperties::MergeFrom(const MaterialProperties& other) {
  for (const auto& [id, value] : other.floats_)
    Put(floats_, id, value);
  for (const auto& [id, value] : other.vectors_)
    Put(vectors_, id, value);
  // The whole slot is replaced, so the other's offset and scale come along with its texture, even
  // where they are still the defaults.
  for (const auto& [id, value] : other.textures_)
    Slot(id) = value;
}

bool MaterialProperties::operator==(const MaterialProperties& other) const {
  // Order does not matter: {1: a, 2: b} equals {2: b, 1: a}. Equal sizes and unique ids mean that
  // finding each entry of `a` in `b` is enough, with no second search the other way.
  auto sameSet = [](const auto& a, const auto& b, auto equal) {
    if (a.size() != b.size()) return false;
    for (const auto& [id, value] : a) {
      const auto* found = Find(b, id);
      if (!found || !equal(value, *found)) return false;
    }
    return true;
  };
  return sameSet(floats_, other.floats_, [](float x, float y) { return x == y; }) &&
         sameSet(vectors_, other.vectors_,
                 [](const Vector4& x, const Vector4& y) {
                   return x.x == y.x && x.y == y.y && x.z == y.z && x.w == y.w;
                 }) &&
         sameSet(textures_, other.textures_, [](const TextureSlot& x, const TextureSlot& y) {
           // Textures are compared by the id of the reference, not by their contents.
           return x.texture.id() == y.texture.id() && x.offset.x == y.offset.x &&
                  x.offset.y == y.offset.y && x.scale.x == y.scale.x && x.scale.y == y.scale.y;
         });
}

namespace {

// Reads {"name": value, ...} into `store(id, value)` in the assigning pass; every value is
// checked in the first.
template <class T, class Store>
bool ReadNamed(JsonReader& reader, const nlohmann::json& value, Store&& store) {
  if (!value.is_object()) return reader.Fail("expected object of property names");
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (it.key().empty()) return reader.Fail("a property name is empty");
    T scratch{};
    if (!reader.ReadMember(it.key(), it.value(), scratch)) return false;
    if (reader.Applying()) store(Shader::PropertyToID(it.key()), scratch);
  }
  return true;
}

}  // namespace

// Colours come out under "vectors", since the store does not remember which vectors were set as
// colours. A `_Color` set to opaque red is written with x 1, y 0, z 0, w 1, and Read takes it back
// to the same stored value.
void JsonFieldCodec<MaterialProperties>::Write(JsonWriter& writer,
                                               const MaterialProperties& field) {
  writer.BeginObject();
  writer.Key("floats");
  writer.BeginObject();
  for (const auto& [id, value] : field.floats()) {
    writer.Key(Shader::IDToProperty(id));
    JsonFieldCodec<float>::Write(writer, value);
  }
  writer.EndObject();
  writer.Key("vectors");
  writer.BeginObject();
  for (const auto& [id, value] : field.vectors()) {
    writer.Key(Shader::IDToProperty(id));
    JsonFieldCodec<Vector4>::Write(writer, value);
  }
  writer.EndObject();
  writer.Key("textures");
  writer.BeginObject();
  for (const auto& [id, value] : field.textures()) {
    writer.Key(Shader::IDToProperty(id));
    JsonFieldCodec<TextureSlot>::Write(writer, value);
  }
  writer.EndObject();
  writer.EndObject();
}

bool JsonFieldCodec<MaterialProperties>::Read(JsonReader& reader, const nlohmann::json& value,
                                              MaterialProperties& field) {
  if (!value.is_object()) return reader.Fail("expected object");
  // Starts empty, so names absent from the JSON are dropped from the field when it is replaced,
  // not merged with its earlier values.
  MaterialProperties read;
  // nlohmann::json visits object keys in sorted order, so "colors" comes before "vectors", and a
  // name given in both ends with the vector's value.
  for (auto it = value.begin(); it != value.end(); ++it) {
    const std::string& section = it.key();
    bool ok = true;
    if (section == "colors") {
      ok = ReadNamed<Color>(reader, it.value(),
                            [&](int id, const Color& c) { read.SetColor(id, c); });
    } else if (section == "vectors") {
      ok = ReadNamed<Vector4>(reader, it.value(),
                              [&](int id, const Vector4& v) { read.SetVector(id, v); });
    } else if (section == "floats") {
      ok = ReadNamed<float>(reader, it.value(), [&](int id, float f) { read.SetFloat(id, f); });
    } else if (section == "textures") {
      ok = ReadNamed<TextureSlot>(reader, it.value(), [&](int id, const TextureSlot& t) {
        // The first call creates the slot with default offset and scale; the next two then fill in
        // those that were read.
        read.SetTexture(id, t.texture.Get());
        read.SetTextureOffset(id, t.offset);
        read.SetTextureScale(id, t.scale);
      });
    } else if (reader.Strict()) {
      return reader.Fail("unknown member \"" + section +
                         "\" (expected colors, vectors, floats or textures)");
    }
    if (!ok) return false;
  }
  if (reader.Applying()) field = std::move(read);
  return true;
}

}  // namespace engine
