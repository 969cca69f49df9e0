#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/routine_scheduler_private.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "tests/engine/core/recorder.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace core_test {

/// A data asset with one field of each kind content uses.
class Settings : public engine::DataAsset {
  ENGINE_TYPE(Settings, engine::DataAsset)
 public:
  int32_t count = 0;
  std::string title;
  std::vector<float> weights;
  // Settings.json and Extra.json point at each other through this field, which gives the tests a
  // reference cycle.
  engine::Ref<Settings> next;
  engine::Ref<engine::Template> prefab;
  // Counts OnEnable calls, so a test can tell one enabling from several. It is left out of Fields
  // and so isn't content.
  int enables = 0;
  void OnEnable() override { ++enables; }
  // Visits the content fields under the keys they have in JSON. A key that isn't visited here is
  // an error in a file, as the "cnt" case below shows, so a new content field needs its line here.
  template <class V>
  void Fields(V& v) {
    v("count", count);
    v("title", title);
    v("weights", weights);
    v("next", next);
    v("prefab", prefab);
  }
};

namespace {

using engine::GameObject;
using ::testing::ElementsAre;

// The parent directories are made first because ofstream creates only the file itself. The
// temporary stream closes at the end of its statement, so the text can be read as soon as Write
// returns.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

class Content : public testing_support::EngineFixture {
 protected:
  Content() {
    Journal().clear();
    // The order gives the build indices: First is 0 and Second is 1. The tests also name the
    // scenes by shorter forms, "Second" or "Levels/Second".
    Write(dir_ / "build.json", R"({"scenes": ["Scenes/First", "Scenes/Levels/Second"]})");
    Write(dir_ / "scenes/First.json", R"({"objects": [
      {"name": "Keeper", "components": [{"type": "Test.Recorder", "label": "keeper"}]},
      {"name": "UI", "children": [{"name": "Menu", "children": [{"name": "Tabs",
        "components": [{"type": "Test.Recorder", "label": "tabs", "peer": {"ref": "/Keeper"}}]}]}]}
    ]})");
    Write(dir_ / "scenes/Levels/Second.json", R"({"objects": [
      {"name": "Castle", "components": [{"type": "Test.Recorder", "label": "castle"}]}
    ]})");
    // Settings.json lies beside a directory of the same name, so that "Data/Settings" means the
    // asset for Load and the folder for LoadAll. Infinity isn't standard JSON, but the reader has
    // to accept it.
    Write(dir_ / "resources/Data/Settings.json", R"({"type": "Test.Settings", "count": 3,
      "title": "main", "weights": [0.5, Infinity], "next": {"asset": "Data/Settings/Extra"},
      "prefab": {"asset": "UI/Button"}})");
    Write(dir_ / "resources/Data/Settings/Extra.json",
          R"({"type": "Test.Settings", "count": 7, "next": {"asset": "Data/Settings"}})");
    Write(dir_ / "resources/Data/Settings/Notes.txt", "plain text\n");
    // References here are relative: "." is the object that holds the component and "Icon" is its
    // child. First.json uses the absolute form, "/Keeper".
    Write(dir_ / "resources/UI/Button.json", R"({"name": "Button",
      "components": [{"type": "Test.Recorder", "label": "button",
        "onPoke": [{"target": {"ref": "."}, "method": "Say", "arg": "hello"},
                   {"target": {"ref": "Icon"}, "method": "Poke"}]}],
      "children": [{"name": "Icon", "components": [{"type": "Test.Recorder", "label": "icon"}]}]})");
    // The files must exist before this point, since the build list is read from the directory at
    // once.
    ResetEngine(dir_.Path());
    EXPECT_TRUE(Engine().scenes().LoadBuildList());
  }
  // Leaves the journal empty, so each expectation covers only the callbacks since the previous
  // take.
  std::vector<std::string> TakeJournal() { return std::exchange(Journal(), {}); }

  testing_support::TempDir dir_;
};

TEST_F(Content, SingleLoadDestroysOldScenesBeforeTheNewOneAwakesButKeepsPersistentObjects) {
  ASSERT_TRUE(Engine().scenes().LoadScene("First"));
  EXPECT_THAT(TakeJournal(),
              ElementsAre("keeper.Awake", "keeper.OnEnable", "tabs.Awake", "tabs.OnEnable"));
  GameObject* keeper = GameObject::Find("/Keeper");
  ASSERT_NE(keeper, nullptr);
  Engine().scenes().DontDestroyOnLoad(*keeper);
  // Held as a Ref rather than a pointer because the load below destroys this object, and the Ref
  // must then test false.
  engine::Ref<GameObject> tabs = GameObject::Find("/UI/Menu/Tabs");
  ASSERT_TRUE(tabs);
  // The file's "/Keeper" names a game object, but the field holds a component, so the reference
  // resolves to the Recorder on that object.
  EXPECT_EQ(tabs->GetComponent<Recorder>()->peer.Get(), keeper->GetComponent<Recorder>());

  // Requested inside a frame, the load happens after that frame's destruction phase.
  keeper->GetComponent<Recorder>()->onUpdate = [](Recorder& self) {
    engine::Engine::Current()->scenes().LoadScene("Levels/Second");
    // The keeper survives the load, so a hook left in place would request the scene again in its
    // next Update.
    self.onUpdate = nullptr;
  };
  StepFrames(1);
  // The keeper shows neither OnDisable nor a second Awake: it is carried over as it is. Both
  // destruction callbacks of tabs come before castle.Awake, and castle gets no Start in this
  // frame.
  EXPECT_THAT(TakeJournal(),
              ElementsAre("keeper.Start", "tabs.Start", "keeper.Update", "tabs.Update",
                          "keeper.LateUpdate", "tabs.LateUpdate", "tabs.OnDisable",
                          "tabs.OnDestroy", "castle.Awake", "castle.OnEnable"));
  EXPECT_FALSE(tabs);
  EXPECT_NE(GameObject::Find("/Keeper"), nullptr);
  EXPECT_EQ(Engine().scenes().activeScene()->path(), "Scenes/Levels/Second");
  EXPECT_EQ(Engine().scenes().activeScene()->buildIndex(), 1);
  // The persistent keeper is still alive, yet it adds no entry to the loaded scenes.
  EXPECT_EQ(Engine().scenes().loadedScenes().size(), 1u);
}

TEST_F(Content, AdditiveAsyncLoadReportsProgressAndAddsTheScene) {
  ASSERT_TRUE(Engine().scenes().LoadScene(0));
  TakeJournal();
  auto op = Engine().scenes().LoadSceneAsync("Second", engine::LoadSceneMode::Additive);
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->progress(), 0.0f);
  // The load is spread over two frames. After the first it has made progress but no object of the
  // scene can be found; after the second the objects exist and the operation is done.
  StepFrames(1);
  EXPECT_FALSE(op->isDone());
  EXPECT_GT(op->progress(), 0.0f);
  EXPECT_EQ(GameObject::Find("/Castle"), nullptr);
  StepFrames(1);
  ASSERT_TRUE(op->isDone());
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(op->scene()->name(), "Second");
  EXPECT_EQ(Engine().scenes().loadedScenes().size(), 2u);
  // An additive load doesn't change which scene is active.
  EXPECT_EQ(Engine().scenes().activeScene()->name(), "First");
  EXPECT_NE(GameObject::Find("/Castle"), nullptr);
  // Keeper and tabs from the first scene plus castle from the second make 3.
  EXPECT_EQ(Engine().scenes().FindObjectsOfType<Recorder>().size(), 3u);

  auto unload = Engine().scenes().UnloadSceneAsync(*op->scene());
  StepFrames(1);
  EXPECT_TRUE(unload->isDone());
  EXPECT_EQ(GameObject::Find("/Castle"), nullptr);
}

TEST_F(Content, RoutinesAwaitAsyncLoads) {
  GameObject& host = GameObject::Create("Host");
  auto* r = host.AddComponent<Recorder>();
  bool loaded = false;
  // The closure is a temporary that dies at the end of this statement, while the coroutine goes on
  // running over later frames. It therefore captures nothing and takes the flag as a parameter,
  // because parameters are kept in the coroutine's own frame and captures are not.
  r->StartCoroutine([](bool& done) -> engine::Routine {
    auto op = engine::Engine::Current()->scenes().LoadSceneAsync("Second",
                                                                 engine::LoadSceneMode::Additive);
    co_await *op;
    done = op->scene() != nullptr;
  }(loaded));
  EXPECT_TRUE(RunUntil([&] { return loaded; }, 1.0));
}

TEST_F(Content, FindByPathSeesOnlyActiveObjects) {
  ASSERT_TRUE(Engine().scenes().LoadScene("First"));
  GameObject* menu = GameObject::Find("/UI/Menu");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->Path(), "/UI/Menu");
  menu->SetActive(false);
  // Tabs itself was not switched off; an inactive ancestor is enough to hide it from Find.
  EXPECT_EQ(GameObject::Find("/UI/Menu/Tabs"), nullptr);
  EXPECT_EQ(GameObject::Find("/Nope"), nullptr);
  EXPECT_EQ(Engine().scenes().FindObjectOfType<Recorder>()->label, "keeper");
}

TEST_F(Content, DataAssetsLoadOnceWithReferencesCyclesAndAreEnabled) {
  auto& res = Engine().resources();
  auto* settings = res.Load<Settings>("Data/Settings");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->count, 3);
  EXPECT_EQ(settings->title, "main");
  ASSERT_EQ(settings->weights.size(), 2u);
  EXPECT_TRUE(std::isinf(settings->weights[1]));
  ASSERT_TRUE(settings->next);
  EXPECT_EQ(settings->next->count, 7);
  // Pointer equality shows that the cycle ends at the first instance. Loading a second copy would
  // give equal values at another address, or never end.
  EXPECT_EQ(settings->next->next.Get(), settings);
  EXPECT_EQ(settings->enables, 1);
  // A leading slash names the same asset, and a repeated load returns the object already loaded.
  EXPECT_EQ(res.Load<Settings>("/Data/Settings"), settings);
  EXPECT_EQ(settings->resourcePath(), "Data/Settings");

  // Only the folder's contents count: Settings.json lies outside it and Notes.txt isn't a
  // Settings, so Extra is all that remains.
  const auto all = res.LoadAll<Settings>("Data/Settings");
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0]->name(), "Extra");
  EXPECT_EQ(res.Load<engine::TextAsset>("Data/Settings/Notes")->text(), "plain text\n");
  EXPECT_EQ(res.Load<Settings>("Data/Settings/Notes"), nullptr);  // wrong type
  EXPECT_EQ(res.Load<Settings>("Data/Missing"), nullptr);
}

TEST_F(Content, AMissingResourceIsRememberedUntilTheContentChanges) {
  auto& res = Engine().resources();
  EXPECT_EQ(res.Load<Settings>("Data/Late"), nullptr);
  // Written after the miss: the content counts as fixed for the run, so the disk is not asked.
  Write(dir_ / "resources/Data/Late.json", R"({"type": "Test.Settings", "count": 5})");
  EXPECT_EQ(res.Load<Settings>("Data/Late"), nullptr);
  EXPECT_EQ(res.Load<Settings>("/Data/Late/"), nullptr);
  res.ContentChanged();
  auto* late = res.Load<Settings>("Data/Late");
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->count, 5);
  // An asset added in code under a missing path is found.
  EXPECT_EQ(res.Load<Settings>("Data/Made"), nullptr);
  auto made = std::make_unique<Settings>();
  made->count = 9;
  res.Add("Data/Made", std::move(made));
  ASSERT_NE(res.Load<Settings>("Data/Made"), nullptr);
  EXPECT_EQ(res.Load<Settings>("Data/Made")->count, 9);
}

TEST_F(Content, TemplatesInstantiateWithContentBoundListeners) {
  MainScene();
  auto* settings = Engine().resources().Load<Settings>("Data/Settings");
  ASSERT_TRUE(settings && settings->prefab);
  auto* button = engine::Instantiate<Recorder>(*settings->prefab);
  ASSERT_NE(button, nullptr);
  // Drops what instantiation recorded, so that the comparison below sees only the effects of
  // Invoke.
  TakeJournal();
  int codeCalls = 0;
  button->onPoke.AddListener([&] {
    ++codeCalls;
    Journal().push_back("code");
  });
  button->onPoke.Invoke();
  EXPECT_THAT(TakeJournal(), ElementsAre("button.Say hello", "icon.Poke", "code"));
  // A second instance is independent of the first.
  auto* second = engine::Instantiate<Recorder>(*settings->prefab);
  ASSERT_NE(second, nullptr);
  // The code listener added to the first instance must not show up here, while both onPoke entries
  // of Button.json are bound anew for each instance.
  EXPECT_EQ(second->onPoke.listenerCount(), 0u);
  EXPECT_EQ(second->onPoke.contentListenerCount(), 2u);
}

struct BadContentCase {
  const char* name;
  // Either a template or a Settings asset; the test finds out which by trying.
  const char* text;
  const char* expectedPart;
};

class BadContent : public Content, public ::testing::WithParamInterface<BadContentCase> {};

// The text is tried as a template first, and as a Settings asset only if that gives null. A fault
// may show while loading or while instantiating: the test accepts either, as long as no object
// comes out and the errors name the cause.
TEST_P(BadContent, FailsWithFileObjectAndMemberAndBuildsNothing) {
  const auto& c = GetParam();
  Write(dir_ / "resources/Bad.json", c.text);
  Engine().resources().SetStrict(true);
  const size_t before = engine::ObjectTable::LiveCount();
  auto* templ = Engine().resources().Load<engine::Template>("Bad");
  GameObject* built = templ ? engine::Instantiate(*templ) : nullptr;
  auto* asset = templ ? nullptr : Engine().resources().Load<Settings>("Bad");
  EXPECT_EQ(built, nullptr);
  EXPECT_EQ(asset, nullptr);
  // The cause and the file name are looked up separately, so they may stand in different error
  // lines.
  EXPECT_TRUE(log_.HasPart(engine::LogLevel::Error, c.expectedPart)) << c.name;
  EXPECT_TRUE(log_.HasPart(engine::LogLevel::Error, "Bad.json")) << c.name;
  // Only the template asset itself may remain.
  EXPECT_LE(engine::ObjectTable::LiveCount(), before + 1) << c.name;
}

// The case names contain spaces, which googletest doesn't allow in test names, so they are only
// printed on failure and the tests are numbered instead. Misspelt keys such as "lable" and "cnt"
// are the point of their cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadContent,
    ::testing::Values(
        BadContentCase{"unknown type", R"({"name": "X", "components": [{"type": "Nope"}]})",
                       "unknown type \"Nope\""},
        BadContentCase{"unknown field",
                       R"({"name": "X", "components": [{"type": "Test.Recorder", "lable": 1}]})",
                       "lable"},
        BadContentCase{"wrong type",
                       R"({"name": "X", "components": [{"type": "Test.Recorder", "label": 1}]})",
                       "label"},
        BadContentCase{"dangling ref",
                       R"({"name": "X", "components": [{"type": "Test.Recorder",
                           "peer": {"ref": "Ghost"}}]})",
                       "no object at \"Ghost\""},
        BadContentCase{"unknown method",
                       R"({"name": "X", "components": [{"type": "Test.Recorder",
                           "onPoke": [{"target": {"ref": "."}, "method": "Fly"}]}]})",
                       "no method \"Fly\""},
        BadContentCase{"unknown object key", R"({"name": "X", "colour": 3})", "colour"},
        BadContentCase{"asset with unknown field", R"({"type": "Test.Settings", "cnt": 3})", "cnt"},
        BadContentCase{"truncated", R"({"type": "Test.Settings", "count": )", "Bad"}));

}  // namespace
}  // namespace core_test

// Ties the class to the "type" value that the JSON above uses.
ENGINE_REGISTER_TYPE(core_test::Settings, "Test.Settings")
