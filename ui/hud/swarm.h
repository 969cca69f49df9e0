// Swarm: flying rewards. A swarm of small icons ("bees") bursts out from where a reward was
// earned and, pulled by a gravity that grows as they come closer, flies to the header's
// counter of the paid currency, while a label with the amount rises and fades at the start.
// Bees and labels are pooled clones placed by anchored position inside the swarm's own
// full-screen rectangle (their parent as large as it, anchors at its lower-left corner);
// positions are fractions of its size. One routine moves everything while anything lives.
// Persistent: it survives scene loads with its own canvas.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json_utility.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_registration.h"
#include "engine/math/gradient.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/events/typed_event.h"
#include "foundation/pledge.h"
#include "foundation/pool/pool.h"
#include "foundation/pool/poolable.h"
#include "foundation/pool/shared_pool_codec.h"
#include "foundation/singletons/singleton_behaviour.h"

namespace UI {

class Header;

/// A flying icon of a swarm.
class SwarmBee : public Common::Pool::Poolable<engine::ui::RectTransform> {
 public:
  engine::Vector2 targetPosition;
  engine::Vector2 velocity;
  engine::Vector2 projectionDirection;
  /// Set when the bee has nowhere to fly (no direction): collected in the next step.
  bool arrived = false;
  float Radius() const;
};

/// The bees of one kind.
class SwarmBeesPool : public Common::Pool::Pool<SwarmBee, engine::ui::RectTransform> {
 public:
  float randomness = 1.0f;
  template <class V>
  void Fields(V& v) {
    Pool::Fields(v);
    v("randomness", randomness);
  }
};

/// A floating reward label.
class SwarmLabel : public Common::Pool::Poolable<engine::ui::Text> {
 public:
  float time = 0.0f;
  engine::Vector2 velocity;
};

/// The floating labels.
class SwarmLabelsPool : public Common::Pool::Pool<SwarmLabel, engine::ui::Text> {
 public:
  engine::Vector2 initialVelocity;
  int32_t fontSize = 35;
  engine::Gradient colorEpicness;
  float duration = 1.0f;
  template <class V>
  void Fields(V& v) {
    Pool::Fields(v);
    v("initialVelocity", initialVelocity);
    v("fontSize", fontSize);
    v("colorEpicness", colorEpicness);
    v("duration", duration);
  }
};

class Swarm : public Tolvenex::Helpers::Singletons::SingletonBehaviour<Swarm> {
  ENGINE_TYPE(Swarm, Tolvenex::Helpers::Singletons::SingletonBehaviour<Swarm>)

 public:
  enum class TextStyle : int32_t { Default = 0, WithPostfixNotation = 1, Rounded = 2 };

  /// One swarm request.
  struct Description {
    /// The start is the first given of: normalised, screen pixels, world (through the main
    /// camera), else the screen centre. A missing target is negative infinity on both axes.
    Description(std::optional<engine::Vector2> positionNormalized,
                std::optional<engine::Vector2> screenPosition,
                std::optional<engine::Vector3> worldPosition,
                std::optional<engine::Vector2> targetPositionNormalized, double amount,
                bool big = false, engine::Vector2 labelShiftNormalized = {},
                int32_t labelAddSize = 0, float labelEpicness = 0.0f,
                TextStyle labelStyle = TextStyle::Default);

    /// Both target components strictly within -1000..1000.
    bool IsOverridingTargetPosition() const;

    engine::Vector2 positionNormalized;
    engine::Vector2 targetPositionNormalized;
    double amount = 0.0;
    double countAmountOverride = 0.0;
    bool big = false;
    engine::Vector2 labelShiftNormalized;
    int32_t labelAddSize = 0;
    float labelEpicness = 0.0f;
    TextStyle labelStyle = TextStyle::Default;
  };

  using Bee = SwarmBee;
  using BeesPool = SwarmBeesPool;
  using Label = SwarmLabel;
  using LabelsPool = SwarmLabelsPool;

  static constexpr double smoothSmallThreshold = 4.0;
  static constexpr double smoothBigThreshold = 7.0;

  /// The bees counted for `requested`: below the threshold its whole part, above it growing
  /// with the logarithm, at most `max`.
  static int32_t SmoothSmall(double requested, int32_t max);
  static int32_t SmoothBig(double requested, int32_t max);

  /// Where the header is, for flights without a target of their own. The UI controller,
  /// which holds the header, answers; without an answer the bees fly across the centre.
  inline static std::function<Header*()> GetHeader;

  Tolvenex::Helpers::Events::TypedEvent<Common::Pledge> OnSpawnPledge;
  Tolvenex::Helpers::Events::TypedEvent<Common::Pledge> OnDespawnPledge;
  float gravity = 250.0f;
  int32_t swarmSmallCountMax = 25;
  int32_t swarmBigCountMax = 250;
  float maxVelocity = 1750.0f;
  std::vector<std::shared_ptr<BeesPool>> swarms;
  std::shared_ptr<LabelsPool> labels;

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("gravity", gravity);
    v("swarmSmallCountMax", swarmSmallCountMax);
    v("swarmBigCountMax", swarmBigCountMax);
    v("maxVelocity", maxVelocity);
    v("swarms", swarms);
    v("labels", labels);
  }

  void Spawn(Common::Pledge swarmId, Description desc);
  /// False when nothing started (an amount below 1 or not finite, no pool of that name).
  bool Spawn(std::string_view swarmName, const Description& desc);
  void SpawnLabel(std::string_view text, const Description& desc);

  /// Whether the per-frame routine runs (bees or labels alive).
  bool IsFlying() const { return flying_; }
  /// Active bees over every pool.
  int32_t ActiveBeesCount() const;

  void Awake() override;
  void OnDisable() override { flying_ = false; }

 private:
  int32_t GetCount(const Description& desc) const;
  engine::Vector2 Size() const;
  void InitBee(Bee& bee, int32_t index, const BeesPool& pool, const Description& desc);
  void InitLabel(Label& label, engine::Vector2 position, int32_t addSize, std::string text,
                 float epicness);
  static std::string LabelText(const Description& desc);
  void Launch();
  engine::Routine SwarmRoutine();

  std::map<std::string, BeesPool*, std::less<>> namedSwarms;
  engine::Ref<engine::ui::RectTransform> rectTransform;
  bool flying_ = false;
  std::vector<Bee*> collected_;
  std::vector<Label*> collectedLabels_;
};

}  // namespace UI

/// The pools are read from their fields into fresh ones.
template <>
struct engine::JsonFieldCodec<std::shared_ptr<UI::Swarm::BeesPool>>
    : Common::Pool::SharedPoolCodec<UI::Swarm::BeesPool> {};
template <>
struct engine::JsonFieldCodec<std::shared_ptr<UI::Swarm::LabelsPool>>
    : Common::Pool::SharedPoolCodec<UI::Swarm::LabelsPool> {};
