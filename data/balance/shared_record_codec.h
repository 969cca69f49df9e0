// SharedRecordCodec: the content and record JSON form of the balance's shared records (tables
// share one UpgradableValue, and building blocks hand out their entries by shared pointer). A
// record is its fields as an object; null is an empty pointer (a missing block).
#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "data/balance/building_balance.h"
#include "data/balance/element_balance.h"
#include "data/balance/upgradable_value.h"
#include "engine/core/json_utility.h"

namespace Data::balance {

template <class T>
struct SharedRecordCodec {
  static void Write(engine::JsonWriter& writer, const std::shared_ptr<T>& field) {
    if (!field) {
      writer.Null();
      return;
    }
    engine::JsonFieldCodec<T>::Write(writer, *field);
  }

  static bool Read(engine::JsonReader& reader, const nlohmann::json& value,
                   std::shared_ptr<T>& field) {
    if (value.is_null()) {
      if (reader.Applying()) field.reset();
      return true;
    }
    // Reads into a copy, so a pointer shared with other holders is never changed through here.
    T scratch = field ? *field : T{};
    if (!engine::JsonFieldCodec<T>::Read(reader, value, scratch)) return false;
    if (reader.Applying()) field = std::make_shared<T>(std::move(scratch));
    return true;
  }
};

}  // namespace Data::balance

template <>
struct engine::JsonFieldCodec<std::shared_ptr<Data::balance::UpgradableValue>>
    : Data::balance::SharedRecordCodec<Data::balance::UpgradableValue> {};
template <>
struct engine::JsonFieldCodec<std::shared_ptr<Data::balance::ElementBalance>>
    : Data::balance::SharedRecordCodec<Data::balance::ElementBalance> {};
template <>
struct engine::JsonFieldCodec<std::shared_ptr<Data::balance::BuildingBalance>>
    : Data::balance::SharedRecordCodec<Data::balance::BuildingBalance> {};
