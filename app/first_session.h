// FirstSession: plays a new player's first session through the interface alone. It looks at the
// screen the way a player does (what is shown where: windows, the tutorial's pointer and bubble,
// the menu's buttons) and answers only with pointer events into the engine's input: it follows
// the pointer, holds a buy button while a bubble asks for it, taps the tower when pointed at and
// closes what opens. Each milestone it reaches is reported to `onMilestone`, so that a test can
// look at the screen and the saved game there; a step that waits longer than `patience` game
// seconds logs "First session stuck: <what it waited for>" and ends the play.
//
// The session has two parts. The first builds the first building to its end and takes the next
// one from the collection popup; then the player leaves. Started again on a saved game that owns
// two buildings, the script plays the return: the offline income waiting in its window.
//
// The app runs it with --play (the `make play` target); the first-session test runs the same
// component on its manual clock.
#pragma once

#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "engine/core/type_registration.h"
#include "engine/math/vector2.h"

namespace app {

class FirstSession : public engine::Behaviour {
  ENGINE_TYPE(FirstSession, engine::Behaviour)

 public:
  /// Reached in order; a later part of the session starts after a restart.
  enum class Milestone {
    GameGoal = 1,
    HowToBuild = 2,
    HowToBuildMore = 3,
    HowToUpgrade = 4,
    /// A free decoration owned as the lesson points; the rating window that ends it is open.
    HowToDecorate = 5,
    /// The boosts panel with the time machine; its free use follows.
    HowToUseBoosters = 6,
    /// Every boost and the collection tab shown, the building three quarters built.
    BoostsRevealed = 7,
    /// Every element of the first building complete and its finale played; the collection
    /// popup offers the next building.
    BuildingCompleted = 8,
    /// The next building owned from the collection popup, its start bonus on screen.
    MillOwned = 9,
    /// Back after a while: the offline income's window, before it is claimed.
    OfflineIncome = 10,
  };

  /// Called when a milestone is reached, before the script goes on.
  std::function<void(Milestone milestone, const std::string& name)> onMilestone;
  /// Game seconds a single step may wait before the play is given up.
  float patience = 60.0f;

  void Start() override;
  /// Whether the play has ended (its part played, or given up).
  bool Done() const { return done_; }
  bool Stuck() const { return stuck_; }
  /// The last milestone reached, 0 before the first.
  int Reached() const { return reached_; }

  static std::string MilestoneName(Milestone milestone);

 private:
  engine::Routine Play();
  engine::Routine PlayFirstPart();
  engine::Routine PlayReturn();
  /// Builds until every element is complete, claiming each element's reward on the way.
  engine::Routine Complete(bool* ok);
  /// Waits for the button that `button` finds in a window that has settled (a claim, a close),
  /// reaches `milestone` and taps it.
  engine::Routine Answer(std::string what, engine::GameObject* (*button)(), Milestone milestone,
                         bool* ok);
  /// A one-finger drag over the game view, held still at its end.
  engine::Routine Drag(engine::Vector2 from, engine::Vector2 to);
  /// Moves the camera until the collection popup offers the next building in sight.
  engine::Routine LookForOffer(bool* ok);
  /// Taps a menu tab once no advert covers it.
  engine::Routine FollowTab(std::string_view tab, bool* ok);
  /// Waits until `ready` holds, tapping the tower whenever the tutorial points at it (always
  /// with `earn`); `held` false (logged) when it did not hold within `patience`.
  engine::Routine WaitFor(std::string what, std::function<bool()> ready, bool* held,
                          bool earn = false);
  engine::Routine TapAt(engine::Vector2 at);
  engine::Routine FollowPointer(std::string_view under, bool* done);
  /// Holds the best buy button until `done`, moving to the next one when it changes and earning
  /// on the tower when none can be bought.
  engine::Routine HoldUntil(std::function<bool()> done, bool* ok, float wait = 0.0f);
  /// Lifts the finger holding a buy button, if one does.
  void Release();
  void Reach(Milestone milestone);

  bool done_ = false;
  bool stuck_ = false;
  int reached_ = 0;
  int taps_ = 0;
  bool holding_ = false;
  engine::Vector2 holdAt_;
};

}  // namespace app
