#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/texture2d.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/shadow.h"
#include "engine/ui/ui_screen.h"
#include "tests/engine/ui/ui_test_support.h"

namespace ui_test {
namespace {

using engine::Color;
using engine::Color32;
using engine::Vector2;
using engine::ui::Image;
using engine::ui::RectTransform;

class GraphicTest : public testing_support::EngineFixture {
 protected:
  GraphicTest() {
    MainScene();
    engine::ui::UIScreen::SetSize({1000, 1000});
    canvas = MakeCanvas("Canvas").rectTransform();
    texture = std::make_unique<engine::Texture2D>(64, 32);
  }

  /// A sprite of 40 x 20 pixels at (8, 4) of the texture, with a border.
  engine::Sprite& MakeSprite(const engine::Vector4& border = {}) {
    // The list owns the sprite and the caller gets a reference to it, which stays valid when the
    // list grows because only the pointers move.
    sprites.push_back(
        engine::Sprite::Create(texture.get(), {8, 4, 40, 20}, {0.5f, 0.5f}, 100.0f, border));
    return *sprites.back();
  }

  Image& MakeImage(Vector2 size = {100, 100}) {
    // Both anchors are at the centre of the canvas, so the given size is the size of the rect.
    auto& rt = MakeRect("Image", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, size);
    return *rt.gameObject().AddComponent<Image>();
  }

  RectTransform* canvas = nullptr;
  std::unique_ptr<engine::Texture2D> texture;
  // Declared after the texture and so destroyed before it, since the sprites were created with a
  // plain pointer to it.
  std::vector<std::unique_ptr<engine::Sprite>> sprites;
};

TEST_F(GraphicTest, RebuildsOnceInTheCanvasUpdateAfterChanges) {
  Image& image = MakeImage();
  engine::ui::Canvas::ForceUpdateCanvases();
  const uint64_t built = image.meshVersion();
  ASSERT_GT(built, 0u);
  EXPECT_EQ(image.mesh().vertices.size(), 4u);  // a quad of the rect
  // The rect is centred on its pivot: 100 x 100 runs from -50 to 50.
  EXPECT_EQ(image.mesh().vertices[0].position, (engine::Vector3{-50, -50, 0}));

  image.SetColor(Color{1, 0, 0, 1});
  image.SetFillAmount(0.5f);
  EXPECT_EQ(image.meshVersion(), built);  // nothing until the canvas update
  engine::ui::Canvas::ForceUpdateCanvases();
  // Two setters were called, but they share one rebuild.
  EXPECT_EQ(image.meshVersion(), built + 1);
  EXPECT_EQ(image.mesh().vertices[0].color, (Color32{255, 0, 0, 255}));
  engine::ui::Canvas::ForceUpdateCanvases();
  EXPECT_EQ(image.meshVersion(), built + 1);  // nothing changed since

  image.rectTransform()->SetSizeDelta({200, 100});
  engine::ui::Canvas::ForceUpdateCanvases();
  EXPECT_EQ(image.meshVersion(), built + 2);
  // The width of 200 moves the left edge to -100; the height did not change.
  EXPECT_EQ(image.mesh().vertices[0].position, (engine::Vector3{-100, -50, 0}));
}

TEST_F(GraphicTest, ImageUsesTheSpriteRectAndSizes) {
  Image& image = MakeImage({10, 10});
  engine::Sprite& sprite = MakeSprite({5, 2, 5, 2});
  image.SetSprite(&sprite);
  EXPECT_EQ(image.mainTexture(), texture.get());
  EXPECT_FLOAT_EQ(image.preferredWidth(), 40.0f);
  EXPECT_FLOAT_EQ(image.preferredHeight(), 20.0f);
  image.SetType(Image::Type::Sliced);
  // Left and right borders make 5 + 5 = 10, bottom and top 2 + 2 = 4.
  EXPECT_FLOAT_EQ(image.preferredWidth(), 10.0f);  // the borders alone
  EXPECT_FLOAT_EQ(image.preferredHeight(), 4.0f);

  image.SetType(Image::Type::Simple);
  // The type is set back to Simple first; the native size is then the sprite's own 40 x 20.
  image.SetNativeSize();
  EXPECT_EQ(image.rectTransform()->rect().size(), (Vector2{40, 20}));
  engine::ui::Canvas::ForceUpdateCanvases();
  const auto& v = image.mesh().vertices;
  ASSERT_EQ(v.size(), 4u);
  // The first vertex has the sprite's lower-left corner, pixel (8, 4), divided by the texture
  // size.
  EXPECT_FLOAT_EQ(v[0].uv0.x, 8.0f / 64.0f);
  EXPECT_FLOAT_EQ(v[0].uv0.y, 4.0f / 32.0f);
  // The third vertex has the opposite corner: 8 + 40 = 48 and 4 + 20 = 24.
  EXPECT_FLOAT_EQ(v[2].uv0.x, 48.0f / 64.0f);
  EXPECT_FLOAT_EQ(v[2].uv0.y, 24.0f / 32.0f);

  // A sprite of 200 pixels per unit is half as big on a canvas of 100.
  sprites.push_back(engine::Sprite::Create(texture.get(), {0, 0, 40, 20}, {0.5f, 0.5f}, 200.0f));
  image.SetSprite(sprites.back().get());
  // 40 pixels x 100 / 200 = 20.
  EXPECT_FLOAT_EQ(image.preferredWidth(), 20.0f);
}

TEST_F(GraphicTest, FilledImageFillsByItsAmount) {
  Image& image = MakeImage({100, 20});
  image.SetType(Image::Type::Filled);
  image.SetFillMethod(Image::FillMethod::Horizontal);
  image.SetFillAmount(0.25f);
  engine::ui::Canvas::ForceUpdateCanvases();
  ASSERT_EQ(image.mesh().vertices.size(), 4u);
  // The fill starts at the left edge, -50, and a quarter of the width of 100 brings it to -25.
  EXPECT_FLOAT_EQ(image.mesh().vertices[2].position.x, -25.0f);
  image.SetFillAmount(7.0f);
  // Amounts above 1 are limited to 1.
  EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f);
  image.SetFillAmount(0.0f);
  engine::ui::Canvas::ForceUpdateCanvases();
  // An amount of zero gives no vertices at all, not a quad without width.
  EXPECT_TRUE(image.mesh().vertices.empty());
}

TEST_F(GraphicTest, ShadowAndOutlineDrawCopiesBehindTheGraphic) {
  Image& image = MakeImage({10, 10});
  auto& shadow = *image.gameObject().AddComponent<engine::ui::Shadow>();
  shadow.SetEffectDistance({2, -3});
  shadow.SetEffectColor(Color{0, 0, 0, 0.5f});
  image.SetColor(Color{1, 1, 1, 0.5f});
  engine::ui::Canvas::ForceUpdateCanvases();
  const auto& v = image.mesh().vertices;
  // The effect turns the quad of 4 vertices into triangles of 6 and puts the shadow's 6 in front
  // of them, so the graphic is drawn last and on top.
  ASSERT_EQ(v.size(), 12u);  // two triangles, then the same two
  // The corner (-5, -5) moved by the distance (2, -3) is (-3, -8).
  EXPECT_EQ(v[0].position, (engine::Vector3{-5 + 2, -5 - 3, 0}));
  EXPECT_EQ(v[0].color, (Color32{0, 0, 0, 64}));  // 128 x 128 / 255, the graphic's alpha
  EXPECT_EQ(v[6].position, (engine::Vector3{-5, -5, 0}));
  EXPECT_EQ(v[6].color, (Color32{255, 255, 255, 128}));

  shadow.SetEnabled(false);
  engine::ui::Canvas::ForceUpdateCanvases();
  // Switching the effect off causes a rebuild too and brings back the plain quad.
  EXPECT_EQ(image.mesh().vertices.size(), 4u);

  auto& outline = *image.gameObject().AddComponent<engine::ui::Outline>();
  outline.SetEffectDistance({1, 1});
  outline.SetUseGraphicAlpha(false);
  engine::ui::Canvas::ForceUpdateCanvases();
  // Four shifted copies and the graphic itself, 6 vertices each, make 30.
  ASSERT_EQ(image.mesh().vertices.size(), 6u * 5);
  // The copies come in the order (+1, +1), (+1, -1), (-1, +1), (-1, -1), each added to the corner
  // (-5, -5).
  EXPECT_EQ(image.mesh().vertices[0].position, (engine::Vector3{-4, -4, 0}));
  EXPECT_EQ(image.mesh().vertices[6].position, (engine::Vector3{-4, -6, 0}));
  EXPECT_EQ(image.mesh().vertices[12].position, (engine::Vector3{-6, -4, 0}));
  EXPECT_EQ(image.mesh().vertices[18].position, (engine::Vector3{-6, -6, 0}));
  // Multiplied by the graphic's alpha it would be 64, as for the shadow above.
  EXPECT_EQ(image.mesh().vertices[0].color.a, 128);  // its own alpha, not the graphic's
  // The graphic's own triangles start after the four copies, at 4 x 6 = 24, and are not shifted.
  EXPECT_EQ(image.mesh().vertices[24].position, (engine::Vector3{-5, -5, 0}));
}

TEST_F(GraphicTest, CrossFadeTintsOverTimeWithoutRebuilding) {
  Image& image = MakeImage();
  engine::ui::Canvas::ForceUpdateCanvases();
  const uint64_t built = image.meshVersion();
  image.CrossFadeColor(Color{0, 0, 0, 1}, 0.5f, true, true);
  // The fade starts from white, and nothing changes before the first frame.
  EXPECT_EQ(image.crossFadeColor(), Color::white);
  RunFor(0.25);
  // Half of the 0.5 s has passed, so red is halfway from 1 to 0; the tolerance allows for the
  // length of a frame.
  EXPECT_NEAR(image.crossFadeColor().r, 0.5f, 0.05f);
  RunFor(0.5);
  // 0.75 s in all is past the end, and the fade stays at its target.
  EXPECT_EQ(image.crossFadeColor(), (Color{0, 0, 0, 1}));
  // A duration of zero needs no frame to take effect.
  image.CrossFadeAlpha(0.25f, 0.0f, true);
  EXPECT_EQ(image.crossFadeColor(), (Color{0, 0, 0, 0.25f}));  // at once, colour kept
  // The tint is kept apart from the vertex colours, so none of the fades caused a rebuild.
  EXPECT_EQ(image.meshVersion(), built);
}

TEST_F(GraphicTest, ButtonTintsItsTargetGraphic) {
  Image& image = MakeImage();
  auto& button = *image.gameObject().AddComponent<engine::ui::Button>();
  button.SetTargetGraphic(&image);
  button.SetInteractable(false);
  // The tint is a fade over time, so frames must pass before it reaches the disabled colour.
  StepFrames(30);
  EXPECT_EQ(image.crossFadeColor(), button.colors().disabledColor);
}

TEST_F(GraphicTest, RawImageShowsItsUvRect) {
  auto& rt = MakeRect("Raw", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10});
  auto& raw = *rt.gameObject().AddComponent<engine::ui::RawImage>();
  raw.SetTexture(texture.get());
  // Starts at u = 0.5 and is 2 wide and 1 high, so the texture is shown twice across.
  raw.SetUvRect({0.5f, 0, 2, 1});
  raw.SetNativeSize();
  // The native size follows the uv rect: 64 x 2 = 128 and 32 x 1 = 32.
  EXPECT_EQ(rt.rect().size(), (Vector2{128, 32}));
  engine::ui::Canvas::ForceUpdateCanvases();
  ASSERT_EQ(raw.mesh().vertices.size(), 4u);
  // The far corner is the start plus the size: 0.5 + 2 = 2.5 and 0 + 1 = 1.
  EXPECT_EQ(raw.mesh().vertices[2].uv0, (engine::Vector4{2.5f, 1, 0, 0}));
  EXPECT_EQ(raw.mainTexture(), texture.get());
}

// A rect moved by its anchors and offsets, as a tab strip or a resizable panel moves its parts:
// every graphic drawn in it or below it is rebuilt to its new rect by the next canvas update.
TEST_F(GraphicTest, MovingARectByAnchorsAndOffsetsRebuildsTheMeshesInIt) {
  auto& strip = MakeRect("Strip", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 100});
  auto& tab = MakeRect("Tab", &strip, {0, 0}, {0.25f, 1});
  tab.SetOffsetMin({0, 0});
  tab.SetOffsetMax({0, 0});
  Image& face = *tab.gameObject().AddComponent<Image>();
  auto& fill = MakeRect("Fill", &tab, {0, 0}, {1, 1}, {-10, -10});
  Image& inner = *fill.gameObject().AddComponent<Image>();
  auto& icon = MakeRect("Icon", &tab, {0, 0.5f}, {0, 0.5f}, {40, 40}, {30, 0});
  Image& glyph = *icon.gameObject().AddComponent<Image>();
  StepFrames(1);
  const auto bounds = [](const Image& image) {
    const auto& v = image.mesh().vertices;
    engine::Rect r = engine::Rect::MinMaxRect(v[0].position.x, v[0].position.y, v[2].position.x,
                                              v[2].position.y);
    return r;
  };
  struct Step {
    Vector2 anchorMin, anchorMax, offsetMin, offsetMax;
  };
  const Step steps[] = {
      {{0.25f, 0}, {0.75f, 1}, {0, 0}, {0, 0}},
      {{0.3f, 0}, {0.8f, 1}, {4, 2}, {-4, -2}},
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {-30, -50}, {30, 50}},
      {{0, 0}, {1, 1}, {0, 0}, {0, 0}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.anchorMin.x);
    tab.SetAnchorMin(step.anchorMin);
    tab.SetAnchorMax(step.anchorMax);
    tab.SetOffsetMin(step.offsetMin);
    tab.SetOffsetMax(step.offsetMax);
    StepFrames(1);
    for (const Image* image : {&face, &inner, &glyph}) {
      const engine::Rect want = image->rectTransform()->rect();
      const engine::Rect got = bounds(*image);
      EXPECT_EQ(got.position(), want.position()) << image->gameObject().name();
      EXPECT_EQ(got.size(), want.size()) << image->gameObject().name();
    }
  }
}

}  // namespace
}  // namespace ui_test
