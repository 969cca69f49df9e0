/*
 * Runs singleton behaviours and singleton data assets through the engine to pin how an instance is
 * found, made, kept and dropped. Small probe types are registered under dotted names, and those
 * names serve both as the type in the JSON the tests write and, with slashes, as the path a
 * singleton loads from. The fixtures write content into a temporary folder, reset the engine onto
 * it and read the singletons, then check the held instance, its scene, the log and the recorded
 * change events. The held instance and its event are static per type, so the tests drain recorded
 * events before the step they measure.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/core/type_registration.h"
#include "foundation/coroutine_behaviour.h"
#include "foundation/singletons/coroutine_behaviour.h"
#include "foundation/singletons/singleton_behaviour.h"
#include "foundation/singletons/singleton_scriptable_object.h"
#include "foundation/singletons/wait_for.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace singleton_test {

using Tolvenex::Helpers::Singletons::SingletonBehaviour;
using Tolvenex::Helpers::Singletons::SingletonScriptableObject;

// Keeps the inherited Destroyable, so an instance moves to the persistent scene. The label tells
// which template or scene a copy came from.
class Persistent : public SingletonBehaviour<Persistent> {
  ENGINE_TYPE(Persistent, SingletonBehaviour<Persistent>)
 public:
  std::string label;
  template <class V>
  void Fields(V& v) {
    v("label", label);
  }
};

// The counterpart of Persistent: answering true here keeps the instance in its own scene and under
// its own parent, and lets it go when that scene is replaced.
class SceneBound : public SingletonBehaviour<SceneBound> {
  ENGINE_TYPE(SceneBound, SingletonBehaviour<SceneBound>)
 public:
  bool Destroyable() const override { return true; }
};

/// Never created by the tests: what quitting must not bring into being.
class NeverMade : public SingletonBehaviour<NeverMade> {
  ENGINE_TYPE(NeverMade, SingletonBehaviour<NeverMade>)
};

/// Abstract, so the engine cannot add it.
class Unaddable : public SingletonBehaviour<Unaddable> {
  ENGINE_TYPE(Unaddable, SingletonBehaviour<Unaddable>)
 public:
  virtual void Required() = 0;
};

class Table : public SingletonScriptableObject<Table> {
  ENGINE_TYPE(Table, SingletonScriptableObject<Table>)
 public:
  // Zero until loaded, so a value such as 7 in a test can only have come from the written asset.
  int32_t value = 0;
  template <class V>
  void Fields(V& v) {
    v("value", value);
  }
};

/// Reads singletons from its quit and destruction callbacks.
class QuitProbe : public engine::Behaviour {
  ENGINE_TYPE(QuitProbe, engine::Behaviour)
 public:
  // Each default is the opposite of what the quit test expects to see. Look fills the fields by
  // position, so their order must match its braces.
  struct Seen {
    bool neverMade = true;
    bool table = true;
    bool persistent = false;
  };
  // Static because the probe itself is destroyed while quitting and the test reads the records
  // afterwards. It also outlives a test, so it has to be cleared before use.
  inline static std::vector<Seen> seen;
  void OnApplicationQuit() override { Look(); }
  void OnDestroy() override { Look(); }

 private:
  // Reads through Instance() and not IsInstanced(), since only the former would search, load or
  // create if quitting did not forbid it.
  static void Look() {
    seen.push_back({NeverMade::Instance() != nullptr, Table::Instance() != nullptr,
                    Persistent::Instance() != nullptr});
  }
};

}  // namespace singleton_test

// These names tie the types to the JSON below: "SingletonTest.Table" is the type written in an
// asset, and its file is resources/SingletonTest/Table.json. Renaming one means changing the JSON
// and the expected paths too.
ENGINE_REGISTER_TYPE(singleton_test::Persistent, "SingletonTest.Persistent")
ENGINE_REGISTER_TYPE(singleton_test::SceneBound, "SingletonTest.SceneBound")
ENGINE_REGISTER_TYPE(singleton_test::NeverMade, "SingletonTest.NeverMade")
ENGINE_REGISTER_TYPE(singleton_test::Unaddable, "SingletonTest.Unaddable")
ENGINE_REGISTER_TYPE(singleton_test::Table, "SingletonTest.Table")
ENGINE_REGISTER_TYPE(singleton_test::QuitProbe, "SingletonTest.QuitProbe")

namespace singleton_test {
namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Ref;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  // Names may contain slashes, so the folders between the content root and the file have to exist
  // before the stream opens.
  std::filesystem::create_directories(path.parent_path());
  // The stream is a temporary, so the file is flushed and closed by the end of this statement and
  // can be read straight after.
  std::ofstream(path) << text;
}

/// Records every OnInstanceChanged of a singleton type as the object's id (null as 0).
template <class T>
class InstanceEvents {
 public:
  InstanceEvents() {
    // The event is static and the listener captures this, so the recorder must stay at one address
    // and remove its token before it dies.
    token_ = SingletonBehaviour<T>::OnInstanceChanged.AddListener(
        [this](T* value) { seen_.push_back(value ? value->GetInstanceID() : 0); });
  }
  ~InstanceEvents() { SingletonBehaviour<T>::OnInstanceChanged.RemoveListener(token_); }
  // Hands over the ids and leaves the list empty, so each expectation covers only what was raised
  // since the last call.
  std::vector<uint64_t> Take() { return std::exchange(seen_, {}); }

 private:
  engine::ListenerToken token_;
  std::vector<uint64_t> seen_;
};

class Singletons : public testing_support::EngineFixture {
 protected:
  // Members are built before this body runs, so the folder exists and both recorders are listening
  // by the time the engine is reset.
  Singletons() { UseContent(); }

  /// A fresh content root holding only what the test writes.
  void UseContent() {
    std::filesystem::create_directories(content_ / "resources");
    // The reset comes after the folder is made and before the main scene is requested, because
    // that scene must belong to the new engine. Calling this again later is fine: existing folders
    // and files are left as they are.
    ResetEngine(content_.Path());
    MainScene();
  }
  // Takes the path without root or extension, the same form AssetPath() returns:
  // "SingletonTest/Table" becomes resources/SingletonTest/Table.json.
  void WriteResource(const std::string& path, const std::string& json) {
    WriteFile(content_ / "resources" / (path + ".json"), json);
  }
  void WriteScene(const std::string& name, const std::string& json) {
    WriteFile(content_ / "scenes" / (name + ".json"), json);
  }
  // Inside the fixtures this method hides the class of the same name, which is why the tests spell
  // the type as singleton_test::Persistent.
  engine::Scene& Persistent() { return Engine().scenes().persistentScene(); }

  testing_support::TempDir content_;
  InstanceEvents<singleton_test::Persistent> persistentEvents_;
  InstanceEvents<singleton_test::SceneBound> sceneBoundEvents_;
};

TEST_F(Singletons, AssetPathIsTheDottedNameWithSlashes) {
  // A name without a dot has nothing to replace and comes back unchanged.
  engine::TypeInfo bare;
  bare.fullName = "Bare";
  EXPECT_EQ(Tolvenex::Helpers::Singletons::AssetPathOf(bare), "Bare");
  EXPECT_EQ(singleton_test::Persistent::AssetPath(), "SingletonTest/Persistent");
  EXPECT_EQ(Table::AssetPath(), "SingletonTest/Table");
  EXPECT_EQ(Common::CoroutineBehaviour::AssetPath(), "Common/CoroutineBehaviour");
  EXPECT_EQ(Tolvenex::Helpers::Utils::CoroutineBehaviour::AssetPath(),
            "Tolvenex/Helpers/Utils/CoroutineBehaviour");
}

TEST_F(Singletons, ReaderFindsAnUnheldComponentInTheScene) {
  GameObject& go = GameObject::Create("Placed");
  auto* placed = go.AddComponent<singleton_test::Persistent>();
  EXPECT_THAT(persistentEvents_.Take(), ElementsAre(placed->GetInstanceID()));
  // Lets go of the component without destroying it, so the next read has to search the scene. The
  // event this raises is drained on the next line.
  singleton_test::Persistent::SetInstance(nullptr);
  persistentEvents_.Take();
  log_.Clear();

  EXPECT_EQ(singleton_test::Persistent::Instance(), placed);
  EXPECT_THAT(persistentEvents_.Take(), ElementsAre(placed->GetInstanceID()));
  // The object was created as "Placed"; by now it carries the type's name. The empty log shows
  // that the component was found, as making one or meeting a duplicate would have logged a line.
  EXPECT_EQ(go.name(), "Persistent");
  EXPECT_THAT(log_.Lines(), IsEmpty());
  // Held now: further reads neither search nor raise.
  EXPECT_EQ(singleton_test::Persistent::Instance(), placed);
  EXPECT_THAT(persistentEvents_.Take(), IsEmpty());
}

struct MadeCase {
  const char* name;
  bool withTemplate;
  const char* logLine;
  const char* label;
  // Makes GoogleTest print the case's name in place of the struct's raw bytes.
  friend void PrintTo(const MadeCase& c, std::ostream* os) { *os << c.name; }
};

class SingletonsMade : public Singletons, public ::testing::WithParamInterface<MadeCase> {};

// Both ways of making an instance must end alike: same events, object name and scene. Only the log
// line and the label tell them apart. The template names its object "FromContent" to show that the
// name from content gives way to the type's name.
TEST_P(SingletonsMade, ReaderClonesTheTemplateElseCreatesFromScratch) {
  const MadeCase& c = GetParam();
  if (c.withTemplate)
    WriteResource("SingletonTest/Persistent", R"({"name": "FromContent", "components": [
        {"type": "SingletonTest.Persistent", "label": "content"}]})");

  auto* made = singleton_test::Persistent::Instance();
  ASSERT_NE(made, nullptr);
  // Null from the search, then the creation handler's and the reader's assignments.
  const uint64_t id = made->GetInstanceID();
  EXPECT_THAT(persistentEvents_.Take(), ElementsAre(0u, id, id));
  EXPECT_TRUE(log_.Has(LogLevel::Info, c.logLine));
  EXPECT_EQ(made->label, c.label);
  EXPECT_EQ(made->gameObject().name(), "Persistent");
  EXPECT_EQ(made->gameObject().scene(), &Persistent());
  EXPECT_TRUE(singleton_test::Persistent::IsInstanced());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SingletonsMade,
    ::testing::Values(MadeCase{"Template", true, "Persistent instanced from resource.", "content"},
                      MadeCase{"Scratch", false, "Persistent instanced from scratch.", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// No template is written, so the object is made from scratch, and Destroyable keeps it out of the
// persistent scene.
TEST_F(Singletons, SceneBoundFromScratchStaysInTheActiveScene) {
  auto* made = SceneBound::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().scene(), Engine().scenes().activeScene());
  EXPECT_TRUE(log_.Has(LogLevel::Info, "SceneBound instanced from scratch."));
}

TEST_F(Singletons, TypeThatCannotBeAddedLeavesNoInstance) {
  // The engine cannot construct an abstract type, so the reader reports an error and returns null,
  // holding nothing.
  EXPECT_EQ(Unaddable::Instance(), nullptr);
  EXPECT_TRUE(log_.Has(LogLevel::Error, "Unaddable cannot be instanced."));
  EXPECT_FALSE(Unaddable::IsInstanced());
}

TEST_F(Singletons, IsInstancedNeverCreatesAndTurnsFalseOnDestruction) {
  EXPECT_FALSE(singleton_test::Persistent::IsInstanced());
  EXPECT_THAT(persistentEvents_.Take(), IsEmpty());
  // An empty persistent scene shows that asking did not quietly build an object there.
  EXPECT_EQ(Persistent().rootCount(), 0u);

  auto* made = singleton_test::Persistent::Instance();
  persistentEvents_.Take();
  engine::Object::Destroy(&made->gameObject());
  // No frame is stepped in between: the held instance is cleared as part of Destroy, and a single
  // null event reports it.
  EXPECT_FALSE(singleton_test::Persistent::IsInstanced());
  EXPECT_THAT(persistentEvents_.Take(), ElementsAre(0u));
}

TEST_F(Singletons, DuplicateDestroysItsOwnObjectAndLeavesTheHeldOne) {
  auto* held = singleton_test::Persistent::Instance();
  persistentEvents_.Take();
  Ref<GameObject> second;
  // Makes the duplicate in the middle of a frame, as game code would, instead of between frames.
  Engine().AddFrameHook([&] {
    // The hook may run again on a later frame; the remembered id keeps it from making a further
    // object.
    if (second.id()) return;
    GameObject& go = GameObject::Create("Second");
    second = go;
    go.AddComponent<singleton_test::Persistent>();
  });
  // This one step both runs the hook and completes the destruction, after which the reference
  // compares equal to null.
  StepFrames(1);
  EXPECT_EQ(second, nullptr);
  EXPECT_TRUE(log_.Has(LogLevel::Warning, "Persistent instance duplication."));
  EXPECT_EQ(singleton_test::Persistent::Instance(), held);
  // The duplicate never becomes the held instance, so listeners hear neither of its arrival nor of
  // its end.
  EXPECT_THAT(persistentEvents_.Take(), IsEmpty());
}

struct ChildCase {
  const char* name;
  bool persistent;
  friend void PrintTo(const ChildCase& c, std::ostream* os) { *os << c.name; }
};

class SingletonsChild : public Singletons, public ::testing::WithParamInterface<ChildCase> {};

TEST_P(SingletonsChild, PersistentOneLeavesItsParentForThePersistentRoot) {
  GameObject& parent = GameObject::Create("Parent");
  GameObject& child = GameObject::Create("Child", &parent.transform());
  if (GetParam().persistent) {
    // Adding the component to an active object runs its creation handler at once, so the new
    // parent and scene can be checked without stepping a frame.
    child.AddComponent<singleton_test::Persistent>();
    EXPECT_EQ(child.parent(), nullptr);
    EXPECT_EQ(child.scene(), &Persistent());
  } else {
    child.AddComponent<SceneBound>();
    EXPECT_EQ(child.parent(), &parent);
    EXPECT_EQ(child.scene(), &MainScene());
  }
}

INSTANTIATE_TEST_SUITE_P(Lifetimes, SingletonsChild,
                         ::testing::Values(ChildCase{"Persistent", true},
                                           ChildCase{"SceneBound", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two scenes with the same objects, so that loading the second brings a copy of each singleton the
// first one already made.
class SingletonsAcrossLoads : public Singletons {
 protected:
  SingletonsAcrossLoads() {
    WriteFile(content_ / "build.json", R"({"scenes": ["Scenes/First", "Scenes/Second"]})");
    // The percent sign is a placeholder for the scene's name. A keeper labelled "First" after the
    // second load is therefore the original and not the new copy. Sibling must stay after Host, as
    // the sibling test depends on that order.
    const std::string objects = R"({"objects": [
        {"name": "Keeper", "components": [{"type": "SingletonTest.Persistent", "label": "%"}]},
        {"name": "Local", "components": [{"type": "SingletonTest.SceneBound"}]},
        {"name": "Holder", "children": [
            {"name": "Host", "components": [{"type": "Common.CoroutineBehaviour"}]},
            {"name": "Sibling"}]}]})";
    for (const char* name : {"First", "Second"}) {
      std::string scene = objects;
      scene.replace(scene.find('%'), 1, name);
      WriteScene(name, scene);
    }
    // The engine is reset again so that it starts with the build list and both scenes in place.
    // LoadBuildList must come after this, since the reset replaces the engine it fills.
    UseContent();
    EXPECT_TRUE(Engine().scenes().LoadBuildList());
  }
};

TEST_F(SingletonsAcrossLoads, PersistentSurvivesASingleLoadAndItsCopyDestroysItself) {
  ASSERT_TRUE(Engine().scenes().LoadScene("First"));
  auto* keeper = singleton_test::Persistent::Instance();
  auto* local = SceneBound::Instance();
  ASSERT_NE(keeper, nullptr);
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(keeper->label, "First");
  persistentEvents_.Take();
  sceneBoundEvents_.Take();
  // The id is copied because the next load destroys this object, and its pointer must not be used
  // after that.
  const uint64_t firstLocal = local->GetInstanceID();

  ASSERT_TRUE(Engine().scenes().LoadScene("Second"));
  EXPECT_EQ(singleton_test::Persistent::Instance(), keeper);
  EXPECT_EQ(keeper->label, "First");
  EXPECT_EQ(Engine().scenes().FindObjectsOfType<singleton_test::Persistent>().size(), 1u);
  // Keeper and Host each meet an instance that survived from the first scene. The warnings follow
  // the order of the objects in the JSON.
  EXPECT_THAT(
      log_.Texts(LogLevel::Warning),
      ElementsAre("Persistent instance duplication.", "CoroutineBehaviour instance duplication."));
  EXPECT_THAT(persistentEvents_.Take(), IsEmpty());
  StepFrames(1);
  EXPECT_EQ(Engine().scenes().FindObjectsOfType<singleton_test::Persistent>(true).size(), 1u);

  auto* secondLocal = SceneBound::Instance();
  ASSERT_NE(secondLocal, nullptr);
  EXPECT_NE(secondLocal->GetInstanceID(), firstLocal);
  // Null marks the first scene's instance going away, then the second scene's copy takes its
  // place.
  EXPECT_THAT(sceneBoundEvents_.Take(), ElementsAre(0u, secondLocal->GetInstanceID()));
}

// Off until the engine's activation of a parent's children survives a child that moves to
// another parent from its own Awake: today the next sibling is skipped and stays inactive.
TEST_F(SingletonsAcrossLoads, PersistentChildLeavingItsParentKeepsSiblingsActive) {
  ASSERT_TRUE(Engine().scenes().LoadScene("First"));
  EXPECT_EQ(Common::CoroutineBehaviour::Instance()->gameObject().scene(), &Persistent());
  GameObject* sibling = GameObject::Find("/Holder/Sibling");
  ASSERT_NE(sibling, nullptr);
  EXPECT_TRUE(sibling->activeInHierarchy());

  // This time Host is a duplicate that gets destroyed, where in the first scene it moved away. Its
  // sibling must end up active in both cases.
  ASSERT_TRUE(Engine().scenes().LoadScene("Second"));
  sibling = GameObject::Find("/Holder/Sibling");
  ASSERT_NE(sibling, nullptr);
  EXPECT_TRUE(sibling->activeInHierarchy());
}

TEST_F(SingletonsAcrossLoads, HeldBeforeItsCreationHandlerStillBecomesPersistent) {
  ASSERT_TRUE(Engine().scenes().LoadScene("First"));
  // Frees the slot, so that the object made below is the only candidate and not a duplicate.
  engine::Object::Destroy(&singleton_test::Persistent::Instance()->gameObject());
  GameObject& parent = GameObject::Create("Parent");
  GameObject& go = GameObject::Create("Early", &parent.transform());
  // Inactive before the component is added, so the creation handler waits until SetActive(true).
  // That leaves room to hold the instance first.
  go.SetActive(false);
  auto* early = go.AddComponent<singleton_test::Persistent>();
  singleton_test::Persistent::SetInstance(early);
  // The handler now finds its own component already held. It must not take itself for a duplicate,
  // and must still leave the parent for the persistent scene.
  go.SetActive(true);
  EXPECT_FALSE(log_.HasPart(LogLevel::Warning, "duplication"));
  EXPECT_EQ(go.scene(), &Persistent());

  ASSERT_TRUE(Engine().scenes().LoadScene("Second"));
  EXPECT_EQ(singleton_test::Persistent::Instance(), early);
}

TEST_F(Singletons, DuringQuitNothingIsFoundLoadedOrCreated) {
  // Both assets exist and could be loaded, so a null seen by the probe comes from quitting and not
  // from a missing file.
  WriteResource("SingletonTest/Table", R"({"type": "SingletonTest.Table", "value": 3})");
  WriteResource("SingletonTest/NeverMade", R"({"name": "X", "components": [
      {"type": "SingletonTest.NeverMade"}]})");
  QuitProbe::seen.clear();
  auto* keeper = singleton_test::Persistent::Instance();
  ASSERT_NE(keeper, nullptr);
  GameObject::Create("Probe").AddComponent<QuitProbe>();
  log_.Clear();

  Engine().Quit();
  ASSERT_EQ(QuitProbe::seen.size(), 2u);  // quit callback, then destruction
  for (const auto& seen : QuitProbe::seen) {
    EXPECT_FALSE(seen.neverMade);
    EXPECT_FALSE(seen.table);
  }
  // Only the first record is checked for this field: by the time the probe is destroyed the keeper
  // may be gone already.
  EXPECT_TRUE(QuitProbe::seen[0].persistent);
  // Reads refused while quitting stay silent, unlike a read of a missing asset, which logs an
  // error.
  EXPECT_THAT(log_.Lines(), IsEmpty());
  EXPECT_FALSE(NeverMade::IsInstanced());
  EXPECT_FALSE(Table::IsInstanced());
}

TEST_F(Singletons, DataAssetLoadsOnceAndIsHeld) {
  WriteResource("SingletonTest/Table", R"({"type": "SingletonTest.Table", "value": 7})");
  EXPECT_FALSE(Table::IsInstanced());
  Table* table = Table::Instance();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->value, 7);
  EXPECT_TRUE(Table::IsInstanced());
  // The same pointer comes back, so the second read used the held asset and did not load another.
  EXPECT_EQ(Table::Instance(), table);
}

// A failed load is not remembered: every read tries again and logs again, so two reads give two
// errors.
TEST_F(Singletons, MissingDataAssetIsLoggedOnEveryRead) {
  EXPECT_EQ(Table::Instance(), nullptr);
  EXPECT_EQ(Table::Instance(), nullptr);
  EXPECT_THAT(log_.Texts(LogLevel::Error),
              ElementsAre("Table cannot be instanced.", "Table cannot be instanced."));
  EXPECT_FALSE(Table::IsInstanced());
}

TEST_F(Singletons, RoutineHostsRunSharedWaitsAndAreCreatedPersistent) {
  using Tolvenex::Helpers::WaitFor;
  std::vector<std::string> steps;
  // The coroutine uses its captures through this lambda object, so both the lambda and steps must
  // outlive it. It finishes before the test ends.
  auto routine = [&]() -> engine::Routine {
    steps.push_back("start");
    co_await WaitFor::EndOfFrame;
    steps.push_back("end of frame");
    co_await WaitFor::PhysicsStep;
    steps.push_back("physics");
    co_await WaitFor::Second;
    steps.push_back("second");
  };
  // Run carries the routine to its first wait at once, which is why "start" is there before any
  // frame.
  EXPECT_TRUE(Tolvenex::Helpers::Utils::CoroutineBehaviour::Run(routine()));
  EXPECT_TRUE(log_.Has(LogLevel::Info, "CoroutineBehaviour instanced from scratch."));
  EXPECT_EQ(Tolvenex::Helpers::Utils::CoroutineBehaviour::Instance()->gameObject().scene(),
            &Persistent());
  EXPECT_THAT(steps, ElementsAre("start"));
  StepFrames(1, 0.01);
  EXPECT_THAT(steps, ElementsAre("start", "end of frame"));
  StepFrames(1, 0.02);
  EXPECT_THAT(steps, ElementsAre("start", "end of frame", "physics"));
  // Nine tenths of a second is too short for the one-second wait; the next 0.2 brings it to about
  // 1.1 and lets it finish.
  RunFor(0.9, 0.1);
  EXPECT_EQ(steps.size(), 3u);
  RunFor(0.2, 0.1);
  EXPECT_EQ(steps.back(), "second");

  auto* host = Common::CoroutineBehaviour::Instance();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->gameObject().scene(), &Persistent());
  // Two unrelated types share this class name in different namespaces and each holds its own
  // instance. The cast gives the pointers a common base to compare through.
  EXPECT_NE(static_cast<engine::Object*>(host),
            Tolvenex::Helpers::Utils::CoroutineBehaviour::Instance());
}

}  // namespace
}  // namespace singleton_test
