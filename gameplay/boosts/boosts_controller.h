// BoostsController: the registry and activation point of boosts. It loads every boost asset of
// Data/Boosts, counts uses per boost class and pledge in the stored preferences (so every asset
// of one class shares its cooldowns), answers whether a boost may be used again under its
// type's cooldown table, applies a boost when it is used, and re-checks cooldowns and timed
// boosts on delayed calls clamped to 0.5..15 seconds. Persistent across scene loads; a second
// Init does nothing.
//
// The boost and roulette windows, the reward swarm and game analytics belong to later layers:
// they are reached through the hooks below, which those layers set; an empty hook does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/content/boosts/boost.h"
#include "data/content/boosts/boost_type.h"
#include "data/progress/progress.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/math/vector2.h"
#include "foundation/init/i_init_indicator.h"
#include "foundation/pledge.h"
#include "foundation/singletons/singleton_behaviour.h"

namespace Data::Boosts {
class Roulette;
}

namespace Gameplay {

class BoostsController : public Tolvenex::Helpers::Singletons::SingletonBehaviour<BoostsController>,
                         public Common::IInitIndicator {
  ENGINE_TYPE(BoostsController, Tolvenex::Helpers::Singletons::SingletonBehaviour<BoostsController>)
 public:
  using Boost = Data::Boosts::Boost;
  using BoostType = Data::Boosts::BoostType;
  using Pledge = Common::Pledge;

  /// The cooldown tables of one boost type, in seconds, each read modulo its length.
  struct BoostTypeInfo {
    BoostType boostType = BoostType::IncomeRate;
    std::vector<int32_t> adsCooldowns;
    std::vector<int32_t> freeCooldowns;

    template <class V>
    void Fields(V& v) {
      v("boostType", boostType);
      v("adsCooldowns", adsCooldowns);
      v("freeCooldowns", freeCooldowns);
    }

    /// The entry at `index` modulo the table's length; 0 for an empty table.
    int32_t GetAdsCooldown(int32_t index) const { return Entry(adsCooldowns, index); }
    int32_t GetFreeCooldown(int32_t index) const { return Entry(freeCooldowns, index); }

   private:
    static int32_t Entry(const std::vector<int32_t>& table, int32_t index);
  };

  /// The uses of one boost asset, kept per boost class and pledge in the stored preferences.
  class UsageInfo {
   public:
    UsageInfo(BoostsController& controller, Boost& boost);

    /// Raised when a pledge becomes activatable (true) or stops being so (false).
    engine::TypedEvent<Pledge, bool> OnActivatable;

    Boost* GetBoost() const { return boost_.Get(); }
    int32_t GetCount(Pledge pledge) const;
    int32_t GetTime(Pledge pledge) const;
    bool IsUsed(Pledge pledge) const { return GetCount(pledge) > 0; }
    /// The last use plus the cooldown the use count selects (ads table for Ads, free table
    /// for every other pledge); the last use alone without a table for the boost's type.
    double GetNextTime(Pledge pledge) const;
    /// GetNextTime lies strictly before the synchronised time.
    bool IsActivatable(Pledge pledge) const;
    /// Raises OnActivatable for every pledge whose answer changed; true when all are.
    bool CheckActivatable();
    /// Counts one use with `pledge` at the synchronised time (whole seconds) and logs it.
    void Use(Pledge pledge);
    /// Forgets the last-use times of the boost's class; the counts stay.
    void ResetUsageTime();
    /// "BoostsController_<class>_<pledge>_Count" and "..._Time".
    std::string GetCountId(Pledge pledge) const;
    std::string GetTimeId(Pledge pledge) const;

   private:
    std::string Key(Pledge pledge, std::string_view suffix) const;

    BoostsController& controller_;
    engine::Ref<Boost> boost_;
    std::set<Pledge> wasActivatable_;
  };

  /// Where the reward swarm starts and what it shows.
  struct SwarmRequest {
    engine::Vector2 positionNormalized{0.5f, 0.5f};
    double amount = 0;
    bool big = false;
  };

  /// The boost window (any boost but a roulette) with a pre-chosen cause.
  inline static std::function<void(Boost& boost, Pledge preactivatedCause)> ShowBoostModal;
  /// The roulette window with a pre-chosen cause.
  inline static std::function<void(Data::Boosts::Roulette& boost, Pledge preactivatedCause)>
      ShowRouletteModal;
  /// The reward swarm of the pledge's currency.
  inline static std::function<void(Pledge swarm, const SwarmRequest& request)> SpawnSwarm;
  /// Game analytics: hard currency earned, with the item that earned it.
  inline static std::function<void(const std::string& item, int32_t amount)> LogHardEarning;

  /// The folder of the boost assets.
  static constexpr std::string_view boostsPath = "Data/Boosts";
  /// Every pledge in declaration order.
  static const std::vector<Pledge>& pledges();

  std::vector<BoostTypeInfo> boostTypes;

  template <class V>
  void Fields(V& v) {
    v("boostTypes", boostTypes);
  }

  engine::Event& OnInitialized() override { return onInitialized_; }

  /// Rebuilds the tables: cooldowns by type, the boost assets by name and a fresh usage record
  /// for each.
  void OnEnable() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

  /// Once per instance: follows the progress's timed boosts, checks them and the cooldowns,
  /// then reports initialised.
  void Init(Data::Progress* progress);

  /// The loaded boost assets, by name.
  std::vector<Boost*> All() const;
  bool TryGet(BoostType boostType, const BoostTypeInfo*& info) const;
  bool TryGet(const Boost* boost, UsageInfo*& info);
  bool TryGet(std::string_view name, Boost*& boost) const;
  /// The asset `name` as a T; false (and null) when missing or of another kind.
  template <class T>
  bool TryGet(std::string_view name, T*& result) const {
    Boost* boost = nullptr;
    result = TryGet(name, boost) ? dynamic_cast<T*>(boost) : nullptr;
    return result != nullptr;
  }

  /// Opens the roulette window for a roulette and the boost window for any other boost.
  static void Interact(Boost* boost, Pledge preactivatedCause);
  /// Uses `boost` with `cause`: counts the use, spends a token for Token, applies the boost by
  /// its kind, then re-checks the cooldowns. With Token and no token of the boost's type held
  /// nothing happens but an error line.
  void Activate(Boost* boost, Pledge cause);
  /// Re-reads the running timed boosts (which drops the expired ones).
  void CheckTemporals();
  /// Re-checks every usage record and schedules the next check at the earliest cooldown end.
  void CheckActivatables();
  /// Schedules CheckTemporals at the earliest expiry.
  void OnTemporalBoostsChanged(const Data::Progress::Boosts& boosts);

  /// Seconds until `due`, clamped to 0.5..15 in single precision.
  static float RecheckDelay(double due, double now);

 private:
  engine::Event onInitialized_;
  bool initialized_ = false;
  std::map<BoostType, BoostTypeInfo> typedBoostInfos_;
  std::map<uint64_t, std::unique_ptr<UsageInfo>> boostsUsage_;  ///< By boost object id.
  std::map<std::string, engine::Ref<Boost>, std::less<>> namedBoosts_;
};

}  // namespace Gameplay
