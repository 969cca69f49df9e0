// A scene file using every graphics component, loaded strictly, with its assets referenced.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/mesh_renderer.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// An output stream does not create directories, so the parents come first. The temporary stream
// closes at the end of its statement, so the text is on disk before the engine looks for it.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

class GraphicsContent : public testing_support::EngineFixture {
 protected:
  // The order matters: the files must exist before the engine is pointed at the directory, and
  // strict mode must be on before the build list and the scene are loaded, or the test would run
  // under the lenient rules.
  GraphicsContent() {
    Write(dir_ / "build.json", R"({"scenes": ["Scenes/Game"]})");
    Write(dir_ / "scenes/Game.json", R"({"objects": [
      {"name": "Camera", "transform": {"localPosition": {"x": 0, "y": 2, "z": -10}},
       "components": [{"type": "Engine.Camera", "orthographic": true, "orthographicSize": 6,
                       "nearClipPlane": 1, "farClipPlane": 50, "depth": -1, "clearFlags": 2,
                       "backgroundColor": {"r": 0.1, "g": 0.2, "b": 0.3, "a": 1},
                       "rect": {"x": 0, "y": 0, "width": 1, "height": 0.5}}]},
      {"name": "Piece", "transform": {"localScale": {"x": 2, "y": 2, "z": 2}},
       "components": [{"type": "Engine.MeshFilter", "mesh": {"asset": "Meshes/Cube"}},
                      {"type": "Engine.MeshRenderer", "enabled": false, "sortingOrder": 3,
                       "materials": [{"asset": "Materials/Red"}]}]}
    ]})");
    Write(dir_ / "resources/Meshes/Cube.json", R"({"type": "Engine.Mesh", "primitive": "Cube"})");
    Write(dir_ / "resources/Shaders/Lit.json", R"({"type": "Engine.Shader",
      "properties": [{"name": "_Color", "type": 0}]})");
    Write(dir_ / "resources/Materials/Red.json", R"({"type": "Engine.Material",
      "shader": {"asset": "Shaders/Lit"},
      "properties": {"colors": {"_Color": {"r": 1, "g": 0, "b": 0, "a": 1}}}})");
    ResetEngine(dir_.Path());
    Engine().resources().SetStrict(true);
    EXPECT_TRUE(Engine().scenes().LoadBuildList());
  }
  testing_support::TempDir dir_;
};

TEST_F(GraphicsContent, CamerasAndRenderersLoadFromScenes) {
  ASSERT_TRUE(Engine().scenes().LoadScene("Game"));
  // The scene gives the camera object a name, a transform and the component, and nothing else
  // marks it as the main one.
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(camera->orthographic());
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 6.0f);
  EXPECT_FLOAT_EQ(camera->farClipPlane(), 50.0f);
  EXPECT_EQ(camera->clearFlags(), engine::CameraClearFlags::SolidColor);
  // The camera's rect has height 0.5, so 960 pixels is half of a target 1920 pixels high.
  EXPECT_EQ(camera->pixelHeight(), 960);

  auto* renderer = Engine().scenes().FindByPath("/Piece")->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_FALSE(renderer->enabled());
  EXPECT_EQ(renderer->sortingOrder(), 3);
  ASSERT_NE(renderer->sharedMaterial(), nullptr);
  EXPECT_EQ(renderer->sharedMaterial()->color(), engine::Color::red);
  // Comparing pointers checks that loading the same path again gives the mesh the scene already
  // refers to, not a second one.
  EXPECT_EQ(renderer->drawnMesh(), Engine().resources().Load<engine::Mesh>("Meshes/Cube"));
  // The unit cube is scaled by 2 on each axis. The renderer is disabled here, and its bounds are
  // still worked out.
  EXPECT_EQ(renderer->bounds().size(), engine::Vector3(2, 2, 2));
  // Loading can succeed and still log a problem, so the captured lines must all stay below Error.
  for (const auto& line : log_.Lines())
    EXPECT_LT(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace
