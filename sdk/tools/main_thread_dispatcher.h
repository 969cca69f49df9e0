// MainThreadDispatcher: runs what any thread hands it on the main thread, at the dispatcher's
// next frame and in the order handed; a routine is started on the dispatcher, whose object
// outlives scene loads. Nothing of the game hands it work; it is the SDK's offer to callers.
#pragma once

#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "engine/core/type_registration.h"

namespace Tolvenex {

class MainThreadDispatcher : public engine::Behaviour {
  ENGINE_TYPE(MainThreadDispatcher, engine::Behaviour)

 public:
  /// Main thread only: the held dispatcher, else one among the loaded objects, else a new one.
  static MainThreadDispatcher& Instance();
  /// Any thread.
  static void Enqueue(engine::Routine routine);
  static void Enqueue(std::function<void()> action);

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
};

// TolvenexTestSuite: the SDK's persistent object for its own test scenes; it holds nothing.
class TolvenexTestSuite : public engine::Behaviour {
  ENGINE_TYPE(TolvenexTestSuite, engine::Behaviour)

 public:
  /// The held one, else one among the loaded objects, else a new persistent object.
  static TolvenexTestSuite& Instance();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Tolvenex
