// SharedPoolCodec: the content form of a pool held by shared pointer. A pool is read from its
// fields into a fresh one (pools own their clones and are never copied); null is none.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/json_utility.h"

namespace Common::Pool {

template <class P>
struct SharedPoolCodec {
  static void Write(engine::JsonWriter& writer, const std::shared_ptr<P>& field) {
    if (!field) {
      writer.Null();
      return;
    }
    engine::JsonFieldCodec<P>::Write(writer, *field);
  }
  static bool Read(engine::JsonReader& reader, const nlohmann::json& value,
                   std::shared_ptr<P>& field) {
    if (value.is_null()) {
      if (reader.Applying()) field.reset();
      return true;
    }
    auto read = std::make_shared<P>();
    if (!engine::JsonFieldCodec<P>::Read(reader, value, *read)) return false;
    if (reader.Applying()) field = std::move(read);
    return true;
  }
};

}  // namespace Common::Pool
