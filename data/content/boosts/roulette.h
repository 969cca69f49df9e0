// Roulette: a spin that wins one of its prizes, each with probability weight / total weight. A
// roulette holds at least one prize and no negative weight: content that breaks either rule
// fails to load, naming the member, so the boosts controller never sees it.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/content/boosts/boost.h"
#include "data/content/boosts/random_source.h"
#include "engine/core/json_reader.h"
#include "engine/core/json_utility.h"
#include "engine/core/json_writer.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"

namespace Data::Boosts {

class Roulette : public Boost {
  ENGINE_TYPE(Roulette, Boost)
 public:
  /// One prize: the boost won and its weight.
  struct Prize {
    int32_t outcomesCount = 1;
    engine::Ref<::Data::Boosts::Boost> boost;

    template <class V>
    void Fields(V& v) {
      v("outcomesCount", outcomesCount);
      v("boost", boost);
    }

    int32_t OutcomesCount() const { return outcomesCount; }
    ::Data::Boosts::Boost* Boost() const { return boost.Get(); }
  };

  std::vector<Prize> prizes;
  std::vector<std::string> onRollingClips;       ///< Clip resource paths.
  std::vector<std::string> onPrizeShakingClips;  ///< Clip resource paths.

  template <class V>
  void Fields(V& v) {
    Boost::Fields(v);
    v("prizes", prizes);
    v("onRollingClips", onRollingClips);
    v("onPrizeShakingClips", onPrizeShakingClips);
  }

  const std::vector<Prize>& Prizes() const { return prizes; }
  const std::vector<std::string>& RollingClips() const { return onRollingClips; }
  const std::vector<std::string>& OnPrizeShakingClips() const { return onPrizeShakingClips; }

  BoostType Type() const override { return BoostType::Roulette; }

  /// Draws r below the total weight and walks the prizes, taking the one r falls in; sets
  /// `index` to its place. With a total weight of 0 it logs "This should not happen" and takes a
  /// uniformly drawn prize. Without prizes it logs an error, sets `index` to -1 and returns an
  /// empty prize.
  Prize Roll(int32_t& index, RandomSource& random) const;
  /// Roll with the shared source.
  Prize Roll(int32_t& index) const;

  /// Logs a roulette made without prizes (content with none never loads).
  void Awake() override;
};

}  // namespace Data::Boosts

namespace engine {

/// The prizes of a roulette read as any list, except that an empty list or a negative weight
/// fails the read.
template <>
struct JsonFieldCodec<std::vector<Data::Boosts::Roulette::Prize>> {
  using Prize = Data::Boosts::Roulette::Prize;

  static void Write(JsonWriter& writer, const std::vector<Prize>& field) {
    writer.BeginArray();
    for (const Prize& prize : field)
      JsonFieldCodec<Prize>::Write(writer, prize);
    writer.EndArray();
  }

  static bool Read(JsonReader& reader, const nlohmann::json& value, std::vector<Prize>& field) {
    if (!value.is_array()) return reader.Fail("expected list");
    if (value.empty()) return reader.Fail("a roulette needs at least one prize");
    std::vector<Prize> list;
    list.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
      Prize prize{};
      if (!reader.ReadElement(i, value[i], prize)) return false;
      if (!reader.Applying()) {
        const auto weight = value[i].find("outcomesCount");
        if (weight != value[i].end() && weight->is_number_integer() && weight->get<int64_t>() < 0)
          return reader.Fail("prize " + std::to_string(i) + " has a negative outcomesCount");
      }
      list.push_back(std::move(prize));
    }
    if (reader.Applying()) field = std::move(list);
    return true;
  }
};

}  // namespace engine
