// What a player would see, drawn offscreen (EGL surfaceless, Mesa's software rasteriser) from
// small scenes built in code, checked by pixels and regions with tolerances.
#include "engine/render/scene_renderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/render_settings.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/texture2d.h"
#include "engine/image/png_file.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/texture_cache.h"
#include "tests/support/engine_fixture.h"

namespace render_test {
namespace {

using engine::Camera;
using engine::CameraClearFlags;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Material;
using engine::Mesh;
using engine::Rgba8;
using engine::Shader;
using engine::Vector3;
using engine::Vector4;

// With the orthographic camera below, 100 pixels cover 10 units, so a world coordinate v lands at
// pixel 50 + 10 * v. The pixel positions in the orthographic tests follow from this and change
// with it.
constexpr int kSize = 100;

class SceneRender : public testing_support::EngineFixture {
 protected:
  SceneRender() {
    MainScene();
    std::string error;
    offscreen_ = engine::OffscreenRenderer::Create(kSize, kSize, &error);
    // A constructor cannot use the ASSERT macros, so a failed creation is only recorded here. That
    // is why each test opens with ASSERT_TRUE(offscreen_) before it touches the renderer.
    EXPECT_TRUE(offscreen_) << error;
    cube_ = Mesh::CreatePrimitive(engine::PrimitiveType::Cube);
    quad_ = Mesh::CreatePrimitive(engine::PrimitiveType::Quad);
  }

  /// A camera at (0, 0, -10) looking along +z, clearing to black.
  Camera& AddCamera(bool orthographic, const char* name = "Camera") {
    GameObject& go = GameObject::Create(name);
    go.transform().localPosition = {0, 0, -10};
    auto* camera = go.AddComponent<Camera>();
    camera->SetOrthographic(orthographic);
    camera->SetOrthographicSize(5);  // 10 units high: 10 pixels a unit
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Color::black);
    return *camera;
  }

  Shader& Find(const char* name) {
    Shader* shader = Shader::Find(name);
    EXPECT_NE(shader, nullptr) << name;
    return *shader;
  }

  Material& MakeMaterial(const char* shader, const Color& color) {
    // Materials are held by pointer so that the references handed out stay valid when the vector
    // grows. The vector follows creation order, which lets a test reach its materials by index.
    materials_.push_back(std::make_unique<Material>(&Find(shader)));
    materials_.back()->SetColor(color);
    return *materials_.back();
  }

  // `at` is the centre of the box and `size` its edge in units. The material may be null, which
  // one test uses on purpose. All boxes share cube_, and the upload and batching tests count on
  // that.
  engine::MeshRenderer& AddBox(const Vector3& at, float size, Material* material,
                               const char* name = "Box") {
    GameObject& go = GameObject::Create(name);
    go.transform().localPosition = at;
    go.transform().localScale = {size, size, size};
    go.AddComponent<engine::MeshFilter>()->SetSharedMesh(cube_.get());
    auto* renderer = go.AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(material);
    return *renderer;
  }

  /// A quad facing the camera, `size` units a side.
  engine::MeshRenderer& AddQuad(const Vector3& at, float size, Material* material) {
    engine::MeshRenderer& renderer = AddBox(at, size, material, "Quad");
    // Takes the object AddBox made and swaps its mesh, so position, scale and material work as
    // they do for boxes.
    renderer.gameObject().GetComponent<engine::MeshFilter>()->SetSharedMesh(quad_.get());
    return renderer;
  }

  /// 2 x 2 pixels, point sampled: red bottom-left, green bottom-right, blue top-left, yellow
  /// top-right.
  static std::unique_ptr<engine::Texture2D> FourColours() {
    auto texture = std::make_unique<engine::Texture2D>(2, 2);
    texture->SetName("FourColours");
    texture->SetFilterMode(engine::FilterMode::Point);
    texture->SetPixel(0, 0, {1, 0, 0, 1});
    texture->SetPixel(1, 0, {0, 1, 0, 1});
    texture->SetPixel(0, 1, {0, 0, 1, 1});
    texture->SetPixel(1, 1, {1, 1, 0, 1});
    // Pixel writes reach the renderer only after Apply; without it the texture would not show
    // these colours.
    texture->Apply();
    return texture;
  }

  /// A particle system that only emits when told, drawn by a renderer in `mode`.
  engine::ParticleSystem& AddParticles(const Vector3& at, engine::ParticleSystemRenderMode mode,
                                       Material* material, const char* name = "Particles") {
    GameObject& go = GameObject::Create(name);
    go.transform().localPosition = at;
    auto* system = go.AddComponent<engine::ParticleSystem>();
    system->main().playOnAwake = false;
    system->main().keepExpired = true;
    // With emission and play on awake off, the particles in the system are those a test emits, so
    // counts can be exact.
    system->emission().enabled = false;
    auto* renderer = go.AddComponent<engine::ParticleSystemRenderer>();
    renderer->SetRenderMode(mode);
    renderer->SetMesh(cube_.get());
    renderer->SetSharedMaterial(material);
    return *system;
  }

  // Emits one particle that stands still and lives 100 seconds, so the picture does not hang on
  // timing. With local simulation `at` is relative to the system's object. A failed ASSERT here
  // leaves this helper, not the calling test.
  static void EmitAt(engine::ParticleSystem& system, const Vector3& at, const Vector3& size,
                     const Color& color) {
    engine::ParticleEmitParams params;
    params.position = at;
    params.velocity = Vector3::zero;
    params.startLifetime = 100.0f;
    params.startSize3D = size;
    params.startColor = color;
    ASSERT_EQ(system.Emit(params, 1), 1);
  }

  /// Connected regions (4-neighbours) of pixels brighter than black.
  static int Regions(const Image& image) {
    // Scans for a lit pixel not yet visited, counts a region and then floods it with an explicit
    // stack, marking all pixels connected to it. Shapes that touch only at a corner count as two,
    // because diagonals are not followed.
    const int w = image.width(), h = image.height();
    std::vector<char> seen(static_cast<size_t>(w) * h, 0);
    auto lit = [&](int x, int y) {
      const Rgba8& p = image.At(x, y);
      // The brightest channel decides, so a pure red or blue shape counts as much as a white one.
      // Values up to 30 pass as background.
      return std::max({p.r, p.g, p.b}) > 30;
    };
    int regions = 0;
    std::vector<std::pair<int, int>> stack;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (seen[y * w + x] || !lit(x, y)) continue;
        ++regions;
        stack.push_back({x, y});
        // Pixels are marked when pushed, not when popped, so none enters the stack twice.
        seen[y * w + x] = 1;
        while (!stack.empty()) {
          auto [cx, cy] = stack.back();
          stack.pop_back();
          for (auto [nx, ny] : {std::pair{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}}) {
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[ny * w + nx] || !lit(nx, ny))
              continue;
            seen[ny * w + nx] = 1;
            stack.push_back({nx, ny});
          }
        }
      }
    return regions;
  }

  /// Draws `frames` frames and reads back the last: state one frame leaves must not change the
  /// next (stats are the last frame's).
  Image Draw(int frames = 3) {
    for (int i = 0; i < frames; ++i)
      offscreen_->Render();
    Image image = offscreen_->Capture();
    if (const char* dir = std::getenv("TOWER_SCREENSHOT_DIR")) {
      const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      engine::PngFile::Write(std::filesystem::path(dir) / (name + ".png"), image, nullptr);
    }
    return image;
  }

  /// Pixel at x from the left and y from the BOTTOM (the engine's screen convention).
  static Rgba8 At(const Image& image, int x, int y) { return image.At(x, image.height() - 1 - y); }

  static void ExpectColor(const Rgba8& pixel, const Color& expected, int tolerance,
                          const std::string& where) {
    // Tolerances are in steps of 0 to 255: 0.5 becomes 127.5 and rounds to 128, and a tolerance of
    // 2 then accepts 126 to 130. Alpha is not compared.
    auto channel = [](float c) { return static_cast<int>(std::lround(c * 255.0f)); };
    EXPECT_NEAR(pixel.r, channel(expected.r), tolerance) << where;
    EXPECT_NEAR(pixel.g, channel(expected.g), tolerance) << where;
    EXPECT_NEAR(pixel.b, channel(expected.b), tolerance) << where;
  }

  // Counts the messages of one level that contain `part`. Checked after two draws, a count of 1
  // shows that a problem is logged once and not every frame.
  int Lines(engine::LogLevel level, const std::string& part) const {
    int n = 0;
    for (const std::string& line : log_.Texts(level))
      if (line.find(part) != std::string::npos) ++n;
    return n;
  }

  std::unique_ptr<engine::OffscreenRenderer> offscreen_;
  std::unique_ptr<Mesh> cube_;
  std::unique_ptr<Mesh> quad_;
  std::vector<std::unique_ptr<Material>> materials_;
};

TEST_F(SceneRender, ABoxOfKnownColourLandsOnTheExpectedPixels) {
  ASSERT_TRUE(offscreen_);
  AddCamera(true);
  // 2 units wide at the centre: pixels 40..59 in both directions, 10 pixels a unit.
  AddBox({0, 0, 0}, 2.0f, &MakeMaterial("Unlit/Color", {0.2f, 0.6f, 1.0f, 1}));
  // 1 unit wide, its centre 3 units right and 2 up: pixels 75..84 by 65..74.
  AddBox({3, 2, 0}, 1.0f, &MakeMaterial("Unlit/Color", {1, 0.5f, 0, 1}));
  const Image image = Draw();
  struct Case {
    int x, y;
    Color color;
  };
  const Color blue{0.2f, 0.6f, 1.0f}, orange{1, 0.5f, 0}, black{0, 0, 0};
  // The samples sit a pixel or more to either side of each edge, such as 38 and 41 around the edge
  // at 40, so rounding at the edge itself cannot decide the result.
  const Case cases[] = {
      {50, 50, blue},  {41, 41, blue},  {58, 58, blue},   {38, 50, black},  {61, 50, black},
      {50, 38, black}, {50, 61, black}, {80, 70, orange}, {76, 66, orange}, {83, 73, orange},
      {73, 70, black}, {86, 70, black}, {80, 63, black},  {80, 76, black},  {5, 95, black},
  };
  for (const Case& c : cases)
    ExpectColor(At(image, c.x, c.y), c.color, 2, std::to_string(c.x) + "," + std::to_string(c.y));
}

TEST_F(SceneRender, FogDarkensFarObjectsTowardTheFogColour) {
  ASSERT_TRUE(offscreen_);
  AddCamera(false);
  engine::RenderSettings::SetFog(true);
  engine::RenderSettings::SetFogColor({0.1f, 0.1f, 0.2f, 1});
  engine::RenderSettings::SetFogStartDistance(5);
  engine::RenderSettings::SetFogEndDistance(45);
  const Color white{1, 1, 1, 1};
  // Front faces at distances 10 (kept 35/40) and 30 (kept 15/40) from the camera.
  AddBox({-2.5f, 0, 0.5f}, 1.0f, &MakeMaterial("Unlit/Color", white), "Near");
  AddBox({7.5f, 0, 20.5f}, 1.0f, &MakeMaterial("Unlit/Color", white), "Far");
  const Image image = Draw();
  // Linear fog between 5 and 45. At distance 10 the object keeps 35/40 = 0.875 of its colour, so
  // red is 0.1 + 0.9 * 0.875 = 0.8875; at distance 30 it keeps 0.375 and red falls to 0.4375.
  auto expected = [](float distance) {
    const float keep = std::clamp((45.0f - distance) / 40.0f, 0.0f, 1.0f);
    return Color(0.1f + 0.9f * keep, 0.1f + 0.9f * keep, 0.2f + 0.8f * keep);
  };
  // The near box at x = -2.5, depth 10: screen x = 50 + (-2.5 / 10) / tan(30°) * 50.
  const int nearX = static_cast<int>(std::lround(50 - 0.25f / std::tan(0.5236f) * 50));
  // The far box is at x = 7.5 and depth 30, which gives the same ratio of 0.25 as the near one.
  // The two centres therefore mirror each other, at pixels 28 and 72.
  const int farX = static_cast<int>(std::lround(50 + 0.25f / std::tan(0.5236f) * 50));
  ExpectColor(At(image, nearX, 50), expected(10), 3, "near");
  ExpectColor(At(image, farX, 50), expected(30), 3, "far");
  EXPECT_LT(At(image, farX, 50).r, At(image, nearX, 50).r);
  // Nothing is drawn at this pixel, so it must keep the black clear colour although the fog colour
  // is not black.
  ExpectColor(At(image, 50, 95), {0, 0, 0}, 1, "background is the camera's, not fogged");
}

TEST_F(SceneRender, TheSkyRunsFromTheGroundColourAtTheBottomToTheSkyColourOnTop) {
  ASSERT_TRUE(offscreen_);
  Camera& camera = AddCamera(false);
  camera.SetClearFlags(CameraClearFlags::Skybox);
  Material& sky = MakeMaterial("Skybox/Gradient", Color::white);
  const Color ground{0.8f, 0.4f, 0.1f}, skyColor{0.1f, 0.3f, 0.9f};
  sky.SetColor("_Color1", ground);
  sky.SetColor("_Color2", skyColor);
  engine::RenderSettings::SetSkybox(&sky);
  // A box drawn by the mesh pass (which culls back faces) beside it, frame after frame.
  AddBox({3, 0, 0}, 1.0f, &MakeMaterial("Unlit/Color", Color::white));
  const Image image = Draw();
  ExpectColor(At(image, 50, 0), ground, 4, "bottom");
  ExpectColor(At(image, 10, 99), skyColor, 4, "top");
  ExpectColor(At(image, 50, 50), Color::Lerp(ground, skyColor, 0.5f), 4, "middle");
  // Without a skybox material the camera clears to its background colour.
  engine::RenderSettings::SetSkybox(nullptr);
  camera.SetBackgroundColor({0, 1, 0, 1});
  ExpectColor(At(Draw(), 50, 50), {0, 1, 0}, 1, "no skybox");
}

TEST_F(SceneRender, ASliceAtCutZeroShowsExactlyTheLowerHalf) {
  ASSERT_TRUE(offscreen_);
  AddCamera(true);
  Material& slice = MakeMaterial("Slice", {1, 1, 1, 1});
  slice.SetFloat("_Cut", 0.0f);
  slice.SetVector("_CutDirection", Vector4(0, 1, 0, 0));
  AddBox({0, 0, 0}, 4.0f, &slice);  // pixels 30..69 both ways
  const Image image = Draw();
  int lit = 0, dark = 0;
  for (int y = 30; y < 70; ++y)
    for (int x = 32; x < 68; ++x) {
      const bool shown = At(image, x, y).r > 20;
      // Rows 49 and 50 touch the cut at height 0 and are left unchecked, as rounding may put them
      // on either side.
      if (y < 49) {
        EXPECT_TRUE(shown) << x << "," << y;
      }
      if (y > 50) {
        EXPECT_FALSE(shown) << x << "," << y;
      }
      (shown ? lit : dark)++;
    }
  // One row of 36 pixels changing sides takes 36 from one count and adds it to the other, so the
  // difference moves by 72, which is the tolerance.
  EXPECT_NEAR(lit, dark, 36 * 2);  // the cut line itself may fall either way
  // Cutting along -y keeps the upper half instead.
  slice.SetVector("_CutDirection", Vector4(0, -1, 0, 0));
  const Image flipped = Draw();
  // The upper half was cut away in the first picture. Seeing it lit now also shows that a changed
  // property takes effect on a material that has already been drawn.
  EXPECT_GT(At(flipped, 50, 60).r, 20);
  EXPECT_LT(At(flipped, 50, 40).r, 20);
}

TEST_F(SceneRender, WhatCannotBeDrawnShowsInMagentaAndIsLoggedOnce) {
  ASSERT_TRUE(offscreen_);
  AddCamera(true);
  Shader unknown;
  // The shader object exists but names a program that does not, so the failure comes up when the
  // material is drawn and not when the shader is looked up.
  unknown.SetProgram("no-such-program");
  materials_.push_back(std::make_unique<Material>(&unknown));
  materials_.back()->SetName("Broken");
  AddBox({-2, 0, 0}, 2.0f, materials_.back().get());
  AddBox({2, 0, 0}, 2.0f, nullptr, "NoMaterial");
  // The first of two draws; the second must show magenta again without logging again.
  Draw();
  const Image image = Draw();
  ExpectColor(At(image, 30, 50), Color::magenta, 1, "unknown program");
  ExpectColor(At(image, 70, 50), Color::magenta, 1, "no material");
  EXPECT_EQ(Lines(engine::LogLevel::Error, "Material \"Broken\" cannot be drawn"), 1);
}

TEST_F(SceneRender, AMissingPropertyDrawsWithTheDefaultAndIsLoggedOncePerMaterial) {
  ASSERT_TRUE(offscreen_);
  AddCamera(true);
  Shader bare;  // declares nothing
  // The program is a real one that reads "_Color", but the shader declares no such property, so
  // the value has to come from the default.
  bare.SetProgram("unlit");
  for (const char* name : {"First", "Second"}) {
    materials_.push_back(std::make_unique<Material>(&bare));
    materials_.back()->SetName(name);
  }
  AddBox({-2, 0, 0}, 2.0f, materials_[0].get());
  AddBox({2, 0, 0}, 2.0f, materials_[1].get());
  Draw();
  const Image image = Draw();
  ExpectColor(At(image, 30, 50), Color::white, 1, "default colour");
  // Both materials share one shader, so a record kept per shader would lose the second warning.
  EXPECT_EQ(Lines(engine::LogLevel::Warning, "Material \"First\" has no property \"_Color\""), 1);
  EXPECT_EQ(Lines(engine::LogLevel::Warning, "Material \"Second\" has no property \"_Color\""), 1);
}

TEST_F(SceneRender, CamerasDrawByDepthEachInItsRect) {
  ASSERT_TRUE(offscreen_);
  // The later camera is created first, so drawing in order of creation would let the full-screen
  // blue cover the red and fail the test.
  Camera& late = AddCamera(true, "Late");
  late.SetDepth(1);
  late.SetBackgroundColor({1, 0, 0, 1});
  late.SetRect({0, 0, 0.5f, 1});  // the left half
  Camera& early = AddCamera(true, "Early");
  early.SetDepth(-1);
  early.SetBackgroundColor({0, 0, 1, 1});
  const Image image = Draw();
  EXPECT_EQ(offscreen_->stats().cameras, 2);
  // The later camera's clear stays inside its rect. If it cleared the whole target, the right half
  // would be red as well.
  ExpectColor(At(image, 20, 50), {1, 0, 0}, 1, "left: the later camera");
  ExpectColor(At(image, 80, 50), {0, 0, 1}, 1, "right: only the earlier one");
  // A disabled camera draws nothing.
  late.SetEnabled(false);
  // With the later camera off, its half shows what the earlier one had drawn there.
  ExpectColor(At(Draw(), 20, 50), {0, 0, 1}, 1, "late disabled");
}

TEST_F(SceneRender, MeshesUploadOnceAndAgainOnlyWhenChanged) {
  ASSERT_TRUE(offscreen_);
  AddCamera(true);
  Material& material = MakeMaterial("Unlit/Color", {1, 1, 1, 1});
  AddBox({-2, 0, 0}, 1.0f, &material);
  AddBox({2, 0, 0}, 1.0f, &material);
  Draw(1);
  EXPECT_EQ(offscreen_->stats().meshUploads, 1);  // one mesh shared by both
  Draw();
  EXPECT_EQ(offscreen_->stats().meshUploads, 0);
  std::vector<Vector3> moved = cube_->vertices();
  for (Vector3& v : moved)
    v = v * 2.0f;
  cube_->SetVertices(moved);
  const Image image = Draw(1);
  EXPECT_EQ(offscreen_->stats().meshUploads, 1);
  ExpectColor(At(image, 30 - 9, 50), Color::white, 1, "the new, larger box");
}

TEST_F(SceneRender, EqualDrawsBatchAndWhatTheCameraCannotSeeIsCulled) {
  ASSERT_TRUE(offscreen_);
  AddCamera(true);
  Material& material = MakeMaterial("Lit", {1, 1, 1, 1});
  engine::MaterialPropertyBlock red;
  red.SetColor("_Color", {1, 0, 0, 1});
  for (int i = 0; i < 8; ++i) {
    // The boxes stand one unit apart from x = -4 to 3, so box i is centred at pixel 10 + 10 * i
    // and the odd ones are red.
    auto& r = AddBox({-4.0f + static_cast<float>(i), 0, 0}, 0.5f, &material);
    if (i % 2) r.SetPropertyBlock(red);  // a colour-only block still batches
  }
  // The view spans -5 to 5, so a box at x = 100 must be counted as culled and not among the 8
  // renderers.
  AddBox({100, 0, 0}, 1.0f, &material, "FarAway");
  const Image image = Draw();
  EXPECT_EQ(offscreen_->stats().drawCalls, 1);
  EXPECT_EQ(offscreen_->stats().renderers, 8);
  EXPECT_EQ(offscreen_->stats().culled, 1);
  const Rgba8 plain = At(image, 10, 50), tinted = At(image, 20, 50);
  // Lit surfaces depend on the light, so only loose bounds are checked: the plain box has green in
  // it and the tinted one almost none.
  EXPECT_GT(plain.g, 60);
  EXPECT_GT(tinted.r, 60);
  EXPECT_LT(tinted.g, 10);
}

TEST_F(SceneRender, TransparentThingsBlendOverWhatIsBehindThem) {
  ASSERT_TRUE(offscreen_);
  AddCamera(true);
  AddBox({0, 0, 5}, 4.0f, &MakeMaterial("Unlit/Color", {0, 0, 1, 1}), "Back");
  AddBox({0, 0, 0}, 2.0f, &MakeMaterial("Unlit/Transparent", {1, 0, 0, 0.5f}), "Glass");
  const Image image = Draw();
  // One layer at alpha 0.5 gives half red and half blue. If the rear faces of the glass cube were
  // blended as well, red would rise to 0.75.
  ExpectColor(At(image, 50, 50), {0.5f, 0, 0.5f}, 3, "red half over blue");
  // Pixel 35 lies inside the back box, 30 to 69, but outside the glass, 40 to 59.
  ExpectColor(At(image, 35, 50), {0, 0, 1}, 1, "blue alone");
}

TEST_F(SceneRender, ATexturedQuadShowsTheTexturesColoursInTheirRegions) {
  ASSERT_TRUE(offscreen_);
  AddCamera(true);
  auto texture = FourColours();
  Material& material = MakeMaterial("Unlit/Color", {1, 1, 1, 1});
  material.SetMainTexture(texture.get());
  AddQuad({0, 0, 0}, 6.0f, &material);  // pixels 20..79 both ways; each texel 30 pixels
  const Color red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1}, yellow{1, 1, 0}, black{0, 0, 0};
  struct Case {
    int x, y;
    Color color;
  };
  // The texels meet at pixel 50, so samples at 45 and 55 show that point sampling keeps the border
  // sharp, with no mixing between neighbours.
  const Case plain[] = {
      {25, 25, red},  {45, 45, red},    {55, 25, green},  {74, 45, green}, {25, 55, blue},
      {45, 74, blue}, {55, 55, yellow}, {74, 74, yellow}, {10, 50, black}, {50, 90, black},
  };
  Image image = Draw();
  for (const Case& c : plain)
    ExpectColor(At(image, c.x, c.y), c.color, 2, std::to_string(c.x) + "," + std::to_string(c.y));

  // Offset and scale pick the top-right texel for the whole quad; the tint multiplies it.
  material.SetMainTextureScale({0.5f, 0.5f});
  // Coordinates from 0 to 1 become 0.5 to 1 in both directions, which stays within the top-right
  // texel.
  material.SetMainTextureOffset({0.5f, 0.5f});
  // Yellow (1, 1, 0) times this tint is (1, 0.5, 0). The tint's blue has no effect because the
  // texel has none.
  material.SetColor({1, 0.5f, 1, 1});
  image = Draw();
  for (auto [x, y] : {std::pair{25, 25}, {74, 25}, {25, 74}, {74, 74}, {50, 50}})
    ExpectColor(At(image, x, y), {1, 0.5f, 0}, 2, "offset " + std::to_string(x));

  // The lit program samples it too: the top-right texel stays the brightest yellow-ish.
  material.SetShader(&Find("Lit"));
  image = Draw();
  const Rgba8 lit = At(image, 50, 50);
  EXPECT_GT(lit.r, 60);
  // The texel holds no blue, so blue near zero shows that the lit program used the texture; an
  // unsampled white would leave blue in the result.
  EXPECT_LT(lit.b, 10);
}

TEST_F(SceneRender, TexturesUploadOnceAndAgainOnlyWhenApplied) {
  ASSERT_TRUE(offscreen_);
  AddCamera(true);
  auto texture = FourColours();
  Material& material = MakeMaterial("Unlit/Color", {1, 1, 1, 1});
  material.SetMainTexture(texture.get());
  AddQuad({-2.5f, 0, 0}, 4.0f, &material);
  AddQuad({2.5f, 0, 0}, 4.0f, &material);
  Draw(1);
  EXPECT_EQ(offscreen_->stats().textureUploads, 1);  // one texture shared by both
  Draw();
  EXPECT_EQ(offscreen_->stats().textureUploads, 0);
  texture->SetPixel(0, 0, {1, 1, 1, 1});
  Draw();
  EXPECT_EQ(offscreen_->stats().textureUploads, 0) << "nothing is published before Apply";
  texture->Apply();
  const Image image = Draw(1);
  EXPECT_EQ(offscreen_->stats().textureUploads, 1);
  ExpectColor(At(image, 12, 40), Color::white, 2, "the applied pixel");
  // The cache is the one the UI pass draws with: the same texture, no new upload.
  engine::TextureCache& cache = offscreen_->renderer().textures();
  EXPECT_NE(cache.Get(texture.get()), cache.Get(engine::TextureCache::Builtin::Magenta));
  EXPECT_EQ(cache.TakeUploadCount(), 0);
}

TEST_F(SceneRender, ATextureThatCannotBeSampledShowsInMagentaLoggedOnce) {
  ASSERT_TRUE(offscreen_);
  AddCamera(true);
  engine::Texture2D empty;  // as a texture whose image failed to decode stays
  empty.SetName("Empty");
  Material& emptyUser = MakeMaterial("Unlit/Color", {1, 1, 1, 1});
  emptyUser.SetMainTexture(&empty);
  AddQuad({-2.5f, 0, 0}, 4.0f, &emptyUser);
  auto gone = FourColours();
  Material& goneUser = MakeMaterial("Unlit/Color", {1, 1, 1, 1});
  goneUser.SetName("GoneUser");
  goneUser.SetMainTexture(gone.get());
  AddQuad({2.5f, 0, 0}, 4.0f, &goneUser);
  // The material still refers to the texture when it is freed. Drawing must notice that and show
  // magenta instead of reading it.
  gone.reset();
  Draw();
  const Image image = Draw();
  ExpectColor(At(image, 25, 50), Color::magenta, 1, "empty texture");
  ExpectColor(At(image, 75, 50), Color::magenta, 1, "freed texture");
  EXPECT_EQ(Lines(engine::LogLevel::Error, "The texture \"Empty\" has no pixels"), 1);
  // This message names the material, since a freed texture can no longer be asked for its name.
  EXPECT_EQ(Lines(engine::LogLevel::Error, "Material \"GoneUser\" samples a texture that no"), 1);
  // A material that sets only offset and scale samples the shader's default (white).
  Material& plain = MakeMaterial("Unlit/Color", {0, 1, 0, 1});
  plain.SetMainTextureOffset({0.25f, 0});
  // The quad covers pixels 40 to 59 by 75 to 94, above the other two, so the sample at (50, 85)
  // sees nothing but this material.
  AddQuad({0, 3.5f, 0}, 2.0f, &plain);
  ExpectColor(At(Draw(), 50, 85), {0, 1, 0}, 1, "default texture");
}

TEST_F(SceneRender, AParticleSystemOfEightBricksShowsEightBoxes) {
  ASSERT_TRUE(offscreen_);
  AddCamera(true);
  Material& material = MakeMaterial("Lit", {1, 1, 1, 1});
  // Local simulation: the bricks sit around their object, which stands 1 unit left.
  engine::ParticleSystem& bricks =
      AddParticles({-1, 0, 0}, engine::ParticleSystemRenderMode::Mesh, &material);
  for (int i = 0; i < 8; ++i) {
    // Local x runs over -2, 0, 2 and 4 in two rows at -1.5 and 1.5. Bricks 1 unit wide leave gaps
    // of at least 1 unit, which keeps the eight regions apart.
    const float x = -2.0f + 2.0f * static_cast<float>(i % 4), y = i < 4 ? -1.5f : 1.5f;
    // Each brick gets its own hue at full value. The first has hue 0, a pale red, which the
    // comparison of red with blue below relies on.
    EmitAt(bricks, {x, y, 0}, {1, 1, 1}, Color::HSVToRGB(static_cast<float>(i) / 8, 0.7f, 1));
  }
  Image image = Draw();
  EXPECT_EQ(Regions(image), 8);
  EXPECT_EQ(offscreen_->stats().drawCalls, 1);
  EXPECT_EQ(offscreen_->stats().particleSystems, 1);
  EXPECT_EQ(offscreen_->stats().instances, 8);
  // The first brick at (-3, -1.5) in the world: pixels 15..24 by 30..39, in its own colour.
  const Rgba8 first = At(image, 20, 35);
  EXPECT_GT(first.r, first.b + 30);
  ExpectColor(At(image, 27, 35), {0, 0, 0}, 1, "between bricks");

  // Moving the object moves its locally simulated bricks; sizes are per particle.
  bricks.transform().localPosition = {1, 0, 0};
  std::vector<engine::Particle> held(8);
  ASSERT_EQ(bricks.GetParticles(held), 8);
  // The first brick now reaches from -2.75 to -0.25 in height, so pixel row 46, dark before, is
  // lit. It still ends below the upper row, which starts at 1, so the regions stay at eight.
  held[0].startSize3D = {1, 2.5f, 1};
  bricks.SetParticles(held, 8);
  image = Draw();
  EXPECT_EQ(Regions(image), 8);
  EXPECT_GT(std::max({At(image, 40, 35).r, At(image, 40, 35).g}), 30) << "moved right by 2";
  EXPECT_GT(std::max({At(image, 40, 46).r, At(image, 40, 46).g}), 30) << "the taller brick";
  ExpectColor(At(image, 20, 35), {0, 0, 0}, 1, "where it was");
}

TEST_F(SceneRender, ParticlesDrawPerRenderModeAndAreCulledByTheirBounds) {
  ASSERT_TRUE(offscreen_);
  AddCamera(true);
  Material& unlit = MakeMaterial("Unlit/Color", {1, 1, 1, 1});
  // Camera-facing squares in the unlit colour of each particle times the material's.
  engine::ParticleSystem& squares =
      AddParticles({0, 0, 0}, engine::ParticleSystemRenderMode::Billboard, &unlit, "Squares");
  // Turned by 90 degrees, a flat shape that followed its object would be seen edge on and the
  // corners below would be black.
  squares.transform().localRotation = engine::Quaternion::Euler(0, 90, 30);
  EmitAt(squares, {0, 0, 0}, {2, 2, 2}, {0, 1, 0.5f, 1});
  engine::ParticleSystem& far =
      AddParticles({60, 0, 0}, engine::ParticleSystemRenderMode::Mesh, &unlit, "FarAway");
  EmitAt(far, {0, 0, 0}, {1, 1, 1}, Color::white);
  engine::ParticleSystem& hidden =
      AddParticles({3, 3, 0}, engine::ParticleSystemRenderMode::None, &unlit, "Hidden");
  EmitAt(hidden, {0, 0, 0}, {1, 1, 1}, Color::white);
  Image image = Draw();
  // A 2 x 2 square facing the camera, however its object turns: pixels 40..59.
  ExpectColor(At(image, 42, 42), {0, 1, 0.5f}, 2, "square corner");
  ExpectColor(At(image, 57, 57), {0, 1, 0.5f}, 2, "square corner");
  ExpectColor(At(image, 37, 50), {0, 0, 0}, 1, "outside the square");
  ExpectColor(At(image, 80, 80), {0, 0, 0}, 1, "render mode none");
  // The system far to the right is the one culled. The hidden one counts neither as culled nor as
  // drawn, which leaves the squares as the one particle system.
  EXPECT_EQ(offscreen_->stats().culled, 1);
  EXPECT_EQ(offscreen_->stats().particleSystems, 1);
  // A property block's colour tints a system; a disabled renderer draws nothing.
  engine::MaterialPropertyBlock block;
  block.SetColor("_Color", {1, 0, 0, 1});
  squares.gameObject().GetComponent<engine::ParticleSystemRenderer>()->SetPropertyBlock(block);
  // The block's colour multiplies the particle's: (0, 1, 0.5) times (1, 0, 0) is black. If it
  // replaced the colour, the square would be red.
  ExpectColor(At(Draw(), 50, 50), {0, 0, 0}, 1, "green times red");
  block.SetColor("_Color", {1, 1, 1, 1});
  squares.gameObject().GetComponent<engine::ParticleSystemRenderer>()->SetPropertyBlock(block);
  ExpectColor(At(Draw(), 50, 50), {0, 1, 0.5f}, 2, "white block");
  squares.gameObject().GetComponent<engine::ParticleSystemRenderer>()->SetEnabled(false);
  image = Draw();
  ExpectColor(At(image, 50, 50), {0, 0, 0}, 1, "disabled");
  // With the squares disabled, one system out of view and one in mode None, nothing is left to
  // draw.
  EXPECT_EQ(offscreen_->stats().drawCalls, 0);
}

TEST_F(SceneRender, ParticlesWithAMaterialThatCannotDrawThemShowInMagenta) {
  ASSERT_TRUE(offscreen_);
  AddCamera(true);
  // The same shader draws an ordinary box in the slice test above, so what fails here is its use
  // on particles and not the shader as such.
  Material& slice = MakeMaterial("Slice", {1, 1, 1, 1});
  slice.SetName("SliceOnParticles");
  engine::ParticleSystem& system =
      AddParticles({0, 0, 0}, engine::ParticleSystemRenderMode::Mesh, &slice);
  EmitAt(system, {0, 0, 0}, {2, 2, 2}, Color::white);
  // Drawn twice so that the single log line below also covers a repeated failure.
  Draw();
  ExpectColor(At(Draw(), 50, 50), Color::magenta, 1, "slice on particles");
  EXPECT_EQ(Lines(engine::LogLevel::Error, "Material \"SliceOnParticles\" cannot be drawn"), 1);
}

}  // namespace
}  // namespace render_test
