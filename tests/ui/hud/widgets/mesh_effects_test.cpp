// The rounded rectangle's mesh and the gradient effect, read from the graphics' built meshes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/log/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_screen.h"
#include "engine/ui/vertex_helper.h"
#include "tests/engine/ui/ui_test_support.h"
#include "ui/hud/widgets/gradient.h"
#include "ui/hud/widgets/rounded_rect.h"

namespace {

using Common::UI::Gradient;
using Common::UI::RoundedRect;
using engine::Vector2;

class MeshEffects : public testing_support::EngineFixture {
 protected:
  MeshEffects() {
    MainScene();
    engine::ui::UIScreen::SetSize({1000, 1000});
    canvas = &ui_test::MakeCanvas("Canvas");
  }

  template <class T>
  T& Graphic(Vector2 size) {
    auto& rt =
        ui_test::MakeRect("Shape", canvas->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, size);
    return *rt.gameObject().AddComponent<T>();
  }

  const engine::ui::UIMesh& Built(engine::ui::Graphic& g) {
    engine::ui::Canvas::ForceUpdateCanvases();
    return g.mesh();
  }

  engine::ui::Canvas* canvas = nullptr;
};

TEST_F(MeshEffects, RoundedRectFitsTheRadiiToTheSideAndCountsSegments) {
  auto& shape = Graphic<RoundedRect>({100, 40});
  shape.SetRadius(30);
  const auto& mesh = Built(shape);
  EXPECT_EQ(shape.RadiusToSegmentsCount(20), 3) << "floor(sqrt(20) x 0.618034) + 1";
  // Each corner: hub, 4 arc points, 3 soft-edge points.
  ASSERT_EQ(mesh.vertices.size(), 4u * (2 * 3 + 2));
  // The right-top arc runs from its top point to its right point, radius 20 (fitted to 40).
  const auto at = [&](size_t i) {
    return Vector2(mesh.vertices[i].position.x, mesh.vertices[i].position.y);
  };
  EXPECT_TRUE(math_testing::Near(at(0), Vector2(30, 0), 1e-4f)) << "the hub: RT - (20, 20)";
  EXPECT_TRUE(math_testing::Near(at(1), Vector2(30, 20), 1e-4f));
  EXPECT_TRUE(math_testing::Near(at(4), Vector2(50, 0), 1e-4f));
  // Points between the ends lie one pixel inside, the soft ring outside and transparent.
  EXPECT_NEAR((at(2) - at(0)).magnitude(), 19.0f, 1e-4f);
  EXPECT_EQ(mesh.vertices[5].color.a, 0);
  EXPECT_NEAR((at(5) - at(0)).magnitude(), 20.0f / std::cos(3.14159265f / 12.0f), 1e-3f);
  EXPECT_EQ(mesh.vertices[1].color.a, 255);
  for (uint32_t index : mesh.indices)
    EXPECT_LT(index, mesh.vertices.size());
  // Inner quad and bands: 10 triangles; per corner 3 fan and 5 soft-edge triangles.
  EXPECT_EQ(mesh.indices.size(), 3u * (10 + 4 * (3 + 5)));
}

TEST_F(MeshEffects, RoundedRectCornersOfTheirOwnAndSharpCorners) {
  auto& shape = Graphic<RoundedRect>({200, 200});
  shape.smoothEdge = false;
  shape.SetRadius(20, 0, 0, 50);
  const auto& mesh = Built(shape);
  // Without the soft edge a corner adds segments + 2 vertices; a radius of 0 adds one.
  const int rt = shape.RadiusToSegmentsCount(20);
  const int rb = shape.RadiusToSegmentsCount(50);
  EXPECT_EQ(mesh.vertices.size(), static_cast<size_t>((rt + 2) + 1 + 1 + (rb + 2)));
  const engine::Vector3 lt = mesh.vertices[rt + 2].position;
  EXPECT_FLOAT_EQ(lt.x, -100.0f) << "the sharp left-top corner is the corner itself";
  EXPECT_FLOAT_EQ(lt.y, 100.0f);
  // With corners of their own the hub leans half a radius toward its corner.
  const engine::Vector3 hub = mesh.vertices[0].position;
  EXPECT_NEAR(hub.x, 80 + 10 * std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(hub.y, 80 + 10 * std::sqrt(0.5f), 1e-4f);
}

TEST_F(MeshEffects, RoundedRectSegmentsFollowTheCanvasScale) {
  canvas->SetScaleFactor(4.0f);
  auto& shape = Graphic<RoundedRect>({100, 40});
  shape.SetRadius(20);
  Built(shape);
  EXPECT_FLOAT_EQ(shape.unitsPerPixel, 0.25f);
  EXPECT_EQ(shape.RadiusToSegmentsCount(20),
            static_cast<int>(std::floor(std::sqrt(80.0f) * 0.618034f)) + 1);
}

engine::Gradient BlackToWhite() {
  engine::Gradient g;
  g.SetKeys({{engine::Color(0, 0, 0, 1), 0.0f}, {engine::Color(1, 1, 1, 1), 1.0f}},
            {{1.0f, 0.0f}, {1.0f, 1.0f}});
  return g;
}

TEST_F(MeshEffects, GradientStylesKeepEachVertexsAlpha) {
  struct Case {
    Gradient::Style style;
    uint8_t lowerLeft, upperRight, upperLeft;
  };
  // The image's quad: lower-left, upper-left, upper-right, lower-right.
  const Case cases[] = {
      {Gradient::Style::Horizontal, 0, 255, 0}, {Gradient::Style::Vertical, 0, 255, 255},
      {Gradient::Style::Diagonal, 0, 255, 128}, {Gradient::Style::Codiagonal, 128, 128, 0},
      {Gradient::Style::Radial, 255, 255, 255},
  };
  for (const Case& c : cases) {
    auto& image = Graphic<engine::ui::Image>({200, 100});
    image.SetColor(engine::Color(1, 1, 1, 128 / 255.0f));
    auto& effect = *image.gameObject().AddComponent<Gradient>();
    effect.style = c.style;
    effect.gradient = BlackToWhite();
    const auto& mesh = Built(image);
    ASSERT_FALSE(mesh.vertices.empty());
    const auto red = [&](Vector2 p) {
      for (const auto& v : mesh.vertices)
        if (std::abs(v.position.x - p.x) < 1e-3f && std::abs(v.position.y - p.y) < 1e-3f)
          return static_cast<int>(v.color.r);
      return -1;
    };
    SCOPED_TRACE(static_cast<int>(c.style));
    EXPECT_NEAR(red({-100, -50}), c.lowerLeft, 1);
    EXPECT_NEAR(red({100, 50}), c.upperRight, 1);
    EXPECT_NEAR(red({-100, 50}), c.upperLeft, 1);
    for (const auto& v : mesh.vertices)
      EXPECT_EQ(v.color.a, 128);
    engine::Object::DestroyImmediate(&image.gameObject());
  }
}

TEST_F(MeshEffects, GradientOfATinyMeshIsNormalisedByOneAndBadStylesAreRefused) {
  Gradient effect;
  std::vector<engine::ui::UIVertex> vertices(2);
  vertices[1].position = engine::Vector3(0.5f, 0.25f, 0);
  effect.UpdateBounds(vertices);
  EXPECT_TRUE(math_testing::Near(effect.normalizer, Vector2(1, 1), 0));
  effect.gradient = BlackToWhite();
  ASSERT_TRUE(effect.ModifyVerts(vertices));
  EXPECT_NEAR(vertices[1].color.r, 128, 1) << "half the range: the box is 0.5 across";

  effect.UpdateBounds({});
  EXPECT_TRUE(math_testing::Near(effect.max, Vector2(0, 0), 0));
  effect.style = static_cast<Gradient::Style>(9);
  EXPECT_FALSE(effect.ModifyVerts(vertices));
  EXPECT_TRUE(log_.Has(engine::LogLevel::Error, "Style = 9"));
}

}  // namespace
