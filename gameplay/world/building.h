// Building: the root component of a building scene, named after its scene. It owns the pieces
// grouped per element in build order, counts the steps per element and in total, gives bought
// steps to the first vacant pieces of an element, writes the placed steps to the progress and
// raises the focus, completion and instancing events. Pieces of an element are filled strictly
// in sequence order; a later addition goes on where the previous one stopped.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/content/element.h"
#include "data/progress/progress.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object_id.h"
#include "engine/core/per_engine.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"
#include "engine/core/type_registration.h"
#include "engine/math/bounds.h"
#include "engine/math/vector3.h"
#include "foundation/init/i_depend_on_init.h"
#include "gameplay/pieces/buildable.h"

namespace Gameplay {

class ObscureController;

class Building : public engine::Behaviour, public Common::IDependOnInit<Data::Progress> {
  ENGINE_TYPE(Building, engine::Behaviour)
 public:
  /// One element's pieces in the order they are filled.
  class BuildableSequence {
   public:
    engine::Ref<Data::Element> element;
    std::vector<engine::Ref<Buildable>> sequence;

    template <class V>
    void Fields(V& v) {
      v("element", element);
      v("sequence", sequence);
    }

    Data::Element* Element() const { return element.Get(); }
    const std::vector<engine::Ref<Buildable>>& Sequence() const { return sequence; }
  };

  /// Raised once a building shows its saved steps (and has its decorations).
  inline static engine::PerEngineEvent<Building*> OnInstanced;
  /// Raised after every progress-changing addition that leaves a building complete.
  inline static engine::PerEngineEvent<Building*> OnComplete;
  /// Makes the decorations of a building whose definition has a template (installed by
  /// gameplay/decorations); without it no decorations are made.
  inline static engine::PerEngineHook<engine::Component*(Building&, engine::Template&)>
      CreateDecorations;

  /// The placement and bounds centre of the piece that took the last step of an addition.
  engine::TypedEvent<Buildable::PlacementType, engine::Vector3> OnFocus;
  std::vector<BuildableSequence> buildOrder;
  /// World-space box of the building; its centre follows MoveTo.
  engine::Bounds bounds;

  template <class V>
  void Fields(V& v) {
    v("buildOrder", buildOrder);
    v("bounds", bounds);
  }

  void Awake() override;
  void Start() override;

  int32_t Step() const { return step; }
  int32_t StepsCount() const { return stepsCount; }
  bool IsComplete() const { return step >= stepsCount; }
  /// Step / StepsCount; 1 for a building without steps.
  float CompleteProgress() const;
  /// The building's elements, in the order their pieces first appear in the build order.
  std::vector<Data::Element*> Elements() const;
  int32_t GetStep(const Data::Element* element) const;
  int32_t GetStepsCount(const Data::Element* element) const;
  const std::set<Data::Element*>& FocusedElements() const { return focusedElements; }
  engine::Component* Decorations() const { return decorations.Get(); }
  void SetDecorations(engine::Component* value) {
    decorations = engine::Ref<engine::Component>(value);
  }
  const engine::Bounds& Bounds() const { return bounds; }

  /// Gives up to `steps` steps to the element's vacant pieces; returns how many were placed.
  int32_t AddSteps(Data::Element* element, int32_t steps, bool animated, bool changeProgress);
  /// The same over the elements in order, until `steps` are placed; returns the total placed.
  int32_t AddSteps(int32_t steps, bool animated, bool changeProgress);
  /// Raises or lowers the element's steps; returns the change. Lowering writes nothing to the
  /// progress and raises no event.
  int32_t SetSteps(Data::Element* element, int32_t steps, bool animated, bool changeProgress);
  void SetFocused(Data::Element* element, bool isActive);

  bool TryGetVacantBuildable(const Data::Element* element, Buildable*& buildable);
  bool IsAnyVacantBuildables(const Data::Element* element);

  /// Where a vacancy search over an element's sequence stands.
  struct Cursor {
    size_t sequence = 0;  ///< Index in buildOrder.
    size_t position = 0;  ///< Index in that sequence.
  };
  bool TryGetEnumerator(const Data::Element* element, Cursor*& cursor);

  /// Moves the whole scene so that the bounds' anchor (yAnchor -1 bottom, 0 centre, +1 top, on
  /// the vertical centre line) lands on `worldPosition`.
  void MoveTo(const engine::Vector3& worldPosition, float yAnchor);

  /// Applies the saved steps: the newest owned building shows its own, older ones are complete.
  void OnProgress(Data::Progress* progress);
  void OnObscureModeChanged(bool isOn);
  /// Follows the controller's look-through switches; once per controller. A building subscribes
  /// to the controller there is when it awakes; the controller subscribes the buildings it
  /// hears of later.
  void ListenToObscureController(ObscureController& controller);

 private:
  /// Element → value, in insertion order (the building's element order).
  using ElementCounts = std::vector<std::pair<Data::Element*, int32_t>>;
  static int32_t* Find(ElementCounts& counts, const Data::Element* element);
  static int32_t Get(const ElementCounts& counts, const Data::Element* element);

  std::set<Data::Element*> focusedElements;
  engine::Ref<engine::Component> decorations;
  engine::ObjectId obscureController;
  int32_t step = 0;
  int32_t stepsCount = 0;
  ElementCounts elementSteps;
  ElementCounts elementStepsCounts;
  std::map<const Data::Element*, Cursor> vacantBuildables;
};

}  // namespace Gameplay
