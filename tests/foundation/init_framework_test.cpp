#include "foundation/init/init_framework.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/type_registration.h"
#include "foundation/init/i_depend_on_init.h"
#include "foundation/init/i_init_indicator.h"
#include "foundation/init/nested_types_collection_extension.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace init_test {

using Common::InitFramework;

/// A scene-bound controller with a start-up step.
class Controller : public Tolvenex::Helpers::Singletons::SingletonBehaviour<Controller>,
                   public Common::IInitIndicator {
  ENGINE_TYPE(Controller, Tolvenex::Helpers::Singletons::SingletonBehaviour<Controller>)
 public:
  bool Destroyable() const override { return true; }
  engine::Event& OnInitialized() override { return onInitialized_; }

 private:
  // The event belongs to the instance, so its listeners vanish with the controller. A rebuilt
  // controller starts with an empty event, which is why waiting for later instances takes a new
  // hook on each one.
  engine::Event onInitialized_;
};

/// A data asset with a start-up step.
class Settings : public Tolvenex::Helpers::Singletons::SingletonScriptableObject<Settings>,
                 public Common::IInitIndicator {
  ENGINE_TYPE(Settings, Tolvenex::Helpers::Singletons::SingletonScriptableObject<Settings>)
 public:
  engine::Event& OnInitialized() override { return onInitialized_; }

 private:
  engine::Event onInitialized_;
};

/// Waits for both; notes every callback it gets.
class Dependant : public engine::Behaviour,
                  public Common::IDependOnInit<Controller>,
                  public Common::IDependOnInit<Settings> {
  ENGINE_TYPE(Dependant, engine::Behaviour)
 public:
  // Not owned, and Note dereferences it without a check. MakeDependant points it at the fixture's
  // journal before handing the dependant out.
  std::vector<std::string>* journal = nullptr;
  void Note(const std::string& what) const { journal->push_back(name() + ":" + what); }
};

}  // namespace init_test

// These names tie the classes to the JSON written by the fixture and also appear in the expected
// log lines, so renaming one means changing both. The registrations stand at global scope, hence
// the qualified type names.
ENGINE_REGISTER_TYPE(init_test::Controller, "InitTest.Controller")
ENGINE_REGISTER_TYPE(init_test::Settings, "InitTest.Settings")
ENGINE_REGISTER_TYPE(init_test::Dependant, "InitTest.Dependant")

namespace init_test {
namespace {

using engine::GameObject;
using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  // An ofstream does not create missing directories, so the parents have to exist before the file
  // is opened.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

class InitFrameworkTest : public testing_support::EngineFixture {
 protected:
  // The build list and the scene file are written before the engine starts on this root and reads
  // them. No settings asset is written here, so its absence is the default and a test that wants
  // it calls WriteSettings first. The check uses EXPECT because ASSERT returns from the function,
  // which a constructor does not allow.
  InitFrameworkTest() {
    WriteFile(content_ / "build.json", R"({"scenes": ["Scenes/Level"]})");
    WriteFile(content_ / "scenes" / "Level.json",
              R"({"objects": [{"name": "Controller",
                                "components": [{"type": "InitTest.Controller"}]}]})");
    std::filesystem::create_directories(content_ / "resources");
    ResetEngine(content_.Path());
    EXPECT_TRUE(Engine().scenes().LoadBuildList());
  }

  void WriteSettings() {
    WriteFile(content_ / "resources" / "InitTest" / "Settings.json",
              R"({"type": "InitTest.Settings"})");
  }
  /// A dependant on a persistent object, so scene loads keep it.
  Dependant& MakeDependant(const std::string& name) {
    GameObject& go = GameObject::Create(name);
    Engine().scenes().DontDestroyOnLoad(go);
    auto* d = go.AddComponent<Dependant>();
    d->journal = &journal_;
    return *d;
  }
  // Loading the level again destroys the controller of the previous load, so a reference from an
  // earlier call must not be used afterwards.
  Controller& LoadLevel() {
    EXPECT_TRUE(Engine().scenes().LoadScene("Level"));
    return *Controller::Instance();
  }
  // Hands over the entries gathered so far and leaves the journal empty, so that consecutive
  // checks do not see each other's callbacks.
  std::vector<std::string> Take() { return std::exchange(journal_, {}); }

  testing_support::TempDir content_;
  std::vector<std::string> journal_;
};

// The first report sets the initialized state and logs at Info; the second leaves the state alone
// and logs a warning instead. Both raise the event, so the listener counts 2.
TEST_F(InitFrameworkTest, ReportsAreLoggedOnceAsNewAndRaisedEveryTime) {
  Controller& controller = LoadLevel();
  int raised = 0;
  controller.OnInitialized().AddListener([&] { ++raised; });
  EXPECT_FALSE(InitFramework::IsInitialized(controller));

  InitFramework::SetInitialized(controller);
  EXPECT_TRUE(InitFramework::IsInitialized(controller));
  InitFramework::SetInitialized(controller);
  EXPECT_EQ(raised, 2);
  EXPECT_TRUE(log_.Has(LogLevel::Info, "InitTest.Controller is initialized"));
  EXPECT_THAT(log_.Texts(LogLevel::Warning),
              ElementsAre("InitTest.Controller is initialized again"));
}

TEST_F(InitFrameworkTest, RegisteredBeforeTheReportRunsOnEveryReportInRegistrationOrder) {
  Controller& controller = LoadLevel();
  Dependant& a = MakeDependant("a");
  Dependant& b = MakeDependant("b");
  InitFramework::AfterInit<Controller>(a, [&] { a.Note("ready"); });
  InitFramework::AfterInit<Controller>(b, [&] { b.Note("ready"); });
  EXPECT_THAT(Take(), IsEmpty());

  InitFramework::SetInitialized(controller);
  InitFramework::SetInitialized(controller);
  EXPECT_THAT(Take(), ElementsAre("a:ready", "b:ready", "a:ready", "b:ready"));
}

// When the singleton has already reported, AfterInit runs the callback before it returns and
// leaves no listener behind. That is why the second report adds nothing, unlike for a callback
// registered before the first one.
TEST_F(InitFrameworkTest, RegisteredAfterTheReportRunsOnceAtOnce) {
  Controller& controller = LoadLevel();
  InitFramework::SetInitialized(controller);
  Dependant& a = MakeDependant("a");
  InitFramework::AfterInit<Controller>(a, [&] { a.Note("ready"); });
  EXPECT_THAT(Take(), ElementsAre("a:ready"));
  InitFramework::SetInitialized(controller);
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(InitFrameworkTest, CallbackWithTheSingletonReadsItWhenItRuns) {
  Dependant& a = MakeDependant("a");
  Controller* seen = nullptr;
  // No controller exists yet at this point, so the pointer cannot be captured at registration and
  // has to be looked up when the report comes. Wrapping the lambda in this std::function type
  // selects the form that receives the singleton.
  InitFramework::AfterInit<Controller>(
      a, std::function<void(Controller*)>([&](Controller* c) { seen = c; }));
  Controller& controller = LoadLevel();
  InitFramework::SetInitialized(controller);
  EXPECT_EQ(seen, &controller);
}

TEST_F(InitFrameworkTest, DestroyedDependantIsNeverCalled) {
  Controller& controller = LoadLevel();
  Dependant& a = MakeDependant("a");
  // The callback writes to the fixture's journal and not through the dependant, so a wrong call
  // would be recorded without touching the destroyed object.
  InitFramework::AfterInit<Controller>(a, [&] { journal_.push_back("called"); });
  engine::Object::Destroy(&a.gameObject());
  InitFramework::SetInitialized(controller);
  EXPECT_THAT(Take(), IsEmpty());
}

struct RebuildCase {
  const char* name;
  // Passed on to AfterInit: true hooks the first instance that appears and no later one, false
  // hooks each new instance.
  bool onlyOneInstance;
  // Journal expected after the second controller reports, and again after the third.
  std::vector<std::string> afterSecondReport;
  // Found by GoogleTest through argument-dependent lookup, so a failing case prints its name
  // instead of raw bytes.
  friend void PrintTo(const RebuildCase& c, std::ostream* os) { *os << c.name; }
};

class InitFrameworkRebuild : public InitFrameworkTest,
                             public ::testing::WithParamInterface<RebuildCase> {};

TEST_P(InitFrameworkRebuild, WaitingForAnInstanceHooksTheFirstOrEveryOne) {
  Dependant& a = MakeDependant("a");
  InitFramework::AfterInit<Controller>(
      a, [&] { a.Note("ready"); }, GetParam().onlyOneInstance);
  // The reader found nothing: the waiting listener stays.
  Controller::SetInstance(nullptr);

  Controller& first = LoadLevel();
  // Copied now because the next load destroys the first controller, after which its id could no
  // longer be read.
  const engine::ObjectId firstId = first.id();
  InitFramework::SetInitialized(first);
  EXPECT_THAT(Take(), ElementsAre("a:ready"));

  // The reload destroys the scene-bound controller and builds a new one, which reports anew
  // (possibly at the same address: identity is the engine id).
  Controller& second = LoadLevel();
  ASSERT_NE(second.id(), firstId);
  EXPECT_FALSE(InitFramework::IsInitialized(second));
  InitFramework::SetInitialized(second);
  EXPECT_EQ(Take(), GetParam().afterSecondReport);

  // A third one made by the reader is announced twice but hooked once.
  engine::Object::Destroy(&second.gameObject());
  Controller* third = Controller::Instance();
  ASSERT_NE(third, nullptr);
  InitFramework::SetInitialized(*third);
  // With every instance hooked this is exactly one entry; a hook for each of the two announcements
  // would give a:ready twice.
  EXPECT_EQ(Take(), GetParam().afterSecondReport);
}

INSTANTIATE_TEST_SUITE_P(Instances, InitFrameworkRebuild,
                         ::testing::Values(RebuildCase{"OnlyOne", true, {}},
                                           RebuildCase{"Every", false, {"a:ready"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InitFrameworkTest, DataAssetDependantsRunBeforeAndAfterTheReport) {
  WriteSettings();
  Dependant& a = MakeDependant("a");
  Dependant& b = MakeDependant("b");
  // Registering loads the asset itself, as the next check shows, but loading is not reporting, so
  // the callback still waits. The dependant that registers after the report runs at once and is
  // not kept, so the last report reaches just the first one.
  InitFramework::AfterInit<Settings>(a, [&] { a.Note("ready"); });
  EXPECT_TRUE(Settings::IsInstanced());
  EXPECT_THAT(Take(), IsEmpty());

  InitFramework::SetInitialized(*Settings::Instance());
  EXPECT_THAT(Take(), ElementsAre("a:ready"));
  InitFramework::AfterInit<Settings>(b, std::function<void(Settings*)>([&](Settings* s) {
                                       b.Note(s == Settings::Instance() ? "asset" : "other");
                                     }));
  EXPECT_THAT(Take(), ElementsAre("b:asset"));
  InitFramework::SetInitialized(*Settings::Instance());
  EXPECT_THAT(Take(), ElementsAre("a:ready"));
}

// A missing asset is treated as final: the callback is dropped with an error. A missing
// scene-bound controller is different, because a later scene load may still bring one, so there
// the callback stays waiting.
TEST_F(InitFrameworkTest, MissingDataAssetLogsAnErrorAndRegistersNothing) {
  Dependant& a = MakeDependant("a");
  InitFramework::AfterInit<Settings>(a, [&] { a.Note("ready"); });
  EXPECT_THAT(log_.Texts(LogLevel::Error),
              ElementsAre("Settings cannot be instanced.",
                          "InitTest.Settings is missing, so what waits for its initialization "
                          "never runs."));
  EXPECT_THAT(Take(), IsEmpty());
}

// Nested strategy objects, as their owners hold them.
struct Strategy {
  // Makes the type polymorphic, so that an owner may delete a derived strategy through a pointer
  // to Strategy.
  virtual ~Strategy() = default;
  std::string name;
};
struct Special : Strategy {};
struct Unrelated {};

class BaseOwner : public Common::INestedTypeInstancesCollection<Strategy> {
 public:
  std::vector<Strategy*> Collection() const override { return collected; }
  // Appends whatever it is given, null and repeated pointers included, so the tests see exactly
  // what was passed and in which order. The pointers are not owned.
  void AddNestedTypeInstance(Strategy* instance) override { collected.push_back(instance); }
  template <class V>
  void NestedFields(V& v) {
    v.NonPublic("inherited", inherited_);
  }
  std::vector<Strategy*> collected;

 protected:
  Strategy inherited_;
};

// Its fields cover the ways a strategy can be held: unique, shared and raw pointers and a plain
// value, plus an integer and an unrelated pointer that must be skipped. The list hides the one in
// BaseOwner, so the inherited field is not visited. Whether a field counts as public is decided by
// the visitor call used for it, not by its C++ access; here all members are public so that the
// test can reach them.
class Owner final : public BaseOwner {
 public:
  template <class V>
  void NestedFields(V& v) {
    v.NonPublic("special", special_);
    v.NonPublic("count", count_);
    v.NonPublic("byValue", byValue_);
    v.NonPublic("empty", empty_);
    v.NonPublic("unrelated", unrelated_);
    v.Public("shared", shared);
    v.NonPublic("pointer", pointer_);
  }
  std::shared_ptr<Strategy> shared = std::make_shared<Strategy>();

  std::unique_ptr<Special> special_ = std::make_unique<Special>();
  int count_ = 0;
  Strategy byValue_;
  // Null, yet it is expected in the collection as a null entry, so users of the collection have to
  // allow for null.
  std::unique_ptr<Strategy> empty_;
  std::shared_ptr<Unrelated> unrelated_ = std::make_shared<Unrelated>();
  // Points at the value field, so the same object is expected twice when both fields match:
  // duplicates are not removed.
  Strategy* pointer_ = &byValue_;
};

/// Declares no list of its own, so it has no fields of its own to collect.
class ListlessOwner final : public BaseOwner {};

struct CollectCase {
  const char* name;
  Common::BindingFlags flags;
  std::vector<const char*> expected;  // field names in order
  friend void PrintTo(const CollectCase& c, std::ostream* os) { *os << c.name; }
};

class NestedTypes : public ::testing::TestWithParam<CollectCase> {};

TEST_P(NestedTypes, OwnFieldsOfTheNestedTypeAreCollectedInDeclarationOrder) {
  Owner owner;
  // Turns field names into the addresses they stand for, so the cases can be written as names. A
  // misspelt name makes at() throw instead of being ignored.
  const std::map<std::string, Strategy*> fields = {{"special", owner.special_.get()},
                                                   {"byValue", &owner.byValue_},
                                                   {"empty", nullptr},
                                                   {"shared", owner.shared.get()},
                                                   {"pointer", owner.pointer_}};
  Common::NestedTypesCollectionExtension::CollectNestedTypes<Strategy>(owner, GetParam().flags);
  std::vector<Strategy*> expected;
  for (const char* name : GetParam().expected)
    expected.push_back(fields.at(name));
  EXPECT_EQ(owner.Collection(), expected);
}

// With both flags the shared field sits between the empty one and the pointer, which shows a
// single pass in listing order and not one pass per access kind.
INSTANTIATE_TEST_SUITE_P(
    Flags, NestedTypes,
    ::testing::Values(CollectCase{"NonPublic",
                                  Common::BindingFlags::NonPublic,
                                  {"special", "byValue", "empty", "pointer"}},
                      CollectCase{"Public", Common::BindingFlags::Public, {"shared"}},
                      CollectCase{"All",
                                  Common::BindingFlags::Public | Common::BindingFlags::NonPublic,
                                  {"special", "byValue", "empty", "shared", "pointer"}},
                      CollectCase{"None", Common::BindingFlags::None, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The owner inherits a usable list from its base, and even with all flags set that list must not
// count as its own.
TEST(NestedTypesInherited, AnOwnerWithoutItsOwnListCollectsNothing) {
  ListlessOwner owner;
  Common::NestedTypesCollectionExtension::CollectNestedTypes<Strategy>(owner,
                                                                       Common::BindingFlags::All);
  EXPECT_THAT(owner.Collection(), IsEmpty());
}

}  // namespace
}  // namespace init_test
