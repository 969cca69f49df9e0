// The UI as a player sees it: canvases drawn offscreen over the 3D, checked by pixels.
#include "engine/render/ui_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/image/png_file.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/support/engine_fixture.h"

namespace render_test {
namespace {

using engine::Color;
using engine::Image;
using engine::Rgba8;
using engine::Vector2;
using engine::ui::RectTransform;

class UiRender : public testing_support::EngineFixture {
 protected:
  void Open(int width, int height) {
    MainScene();
    std::string error;
    offscreen_ = engine::OffscreenRenderer::Create(width, height, &error);
    ASSERT_TRUE(offscreen_) << error;
  }

  /// One frame as the game loop runs it: the engine's step (which lays the canvases out), then
  /// the drawing, which changes nothing.
  Image Draw() {
    StepFrames(1);
    offscreen_->Render();
    Image image = offscreen_->Capture();
    if (const char* dir = std::getenv("TOWER_SCREENSHOT_DIR")) {
      const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      engine::PngFile::Write(std::filesystem::path(dir) / (name + ".png"), image, nullptr);
    }
    return image;
  }

  /// x from the left, y from the bottom.
  static Rgba8 At(const Image& image, int x, int y) { return image.At(x, image.height() - 1 - y); }
  static bool Near(const Rgba8& p, const Color& c, int tolerance = 6) {
    const auto ch = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
    return std::abs(p.r - ch(c.r)) <= tolerance && std::abs(p.g - ch(c.g)) <= tolerance &&
           std::abs(p.b - ch(c.b)) <= tolerance;
  }

  RectTransform& Rect(const std::string& name, RectTransform* parent, Vector2 size,
                      Vector2 position = {}) {
    auto& go = engine::GameObject::Create(name, parent ? &parent->transform() : nullptr);
    auto& rt = *go.AddComponent<RectTransform>();
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
  }
  engine::ui::Image& Fill(RectTransform& rt, const Color& color) {
    auto& image = *rt.gameObject().AddComponent<engine::ui::Image>();
    image.SetColor(color);
    return image;
  }
  RectTransform& Canvas() {
    auto& rt = Rect("Canvas", nullptr, {0, 0});
    rt.gameObject().AddComponent<engine::ui::Canvas>();
    return rt;
  }

  std::unique_ptr<engine::OffscreenRenderer> offscreen_;
};

TEST_F(UiRender, MasksClipTheirDescendants) {
  Open(100, 100);
  RectTransform& canvas = Canvas();
  // Left: a stencil mask 20 x 20 whose own graphic is hidden, over a red child twice its size.
  RectTransform& masked = Rect("Mask", &canvas, {20, 20}, {-25, 0});
  Fill(masked, Color::white);
  masked.gameObject().AddComponent<engine::ui::Mask>()->SetShowMaskGraphic(false);
  Fill(Rect("Red", &masked, {40, 40}), Color::red);
  // Right: a rect mask 20 x 20 over a blue child twice its size.
  RectTransform& clipped = Rect("Clip", &canvas, {20, 20}, {25, 0});
  clipped.gameObject().AddComponent<engine::ui::RectMask2D>();
  Fill(Rect("Blue", &clipped, {40, 40}), Color::blue);
  // A child drawn outside any mask still shows whole.
  Fill(Rect("Green", &canvas, {10, 10}, {0, 40}), Color::green);

  const Image image = Draw();
  // The masks' centres are at (25, 50) and (75, 50) of the 100 x 100 screen.
  EXPECT_TRUE(Near(At(image, 25, 50), Color::red));
  EXPECT_TRUE(Near(At(image, 16, 50), Color::red));
  EXPECT_TRUE(Near(At(image, 12, 50), Color::black));  // the red child beyond the mask
  EXPECT_TRUE(Near(At(image, 25, 64), Color::black));
  EXPECT_TRUE(Near(At(image, 75, 50), Color::blue));
  EXPECT_TRUE(Near(At(image, 84, 50), Color::blue));
  EXPECT_TRUE(Near(At(image, 88, 50), Color::black));
  EXPECT_TRUE(Near(At(image, 75, 36), Color::black));
  EXPECT_TRUE(Near(At(image, 50, 90), Color::green));

  // Showing the mask's graphic draws it under its children.
  masked.gameObject().GetComponent<engine::ui::Mask>()->SetShowMaskGraphic(true);
  Rect("Hole", &masked, {40, 40});  // nothing drawn, nothing changes
  const Image again = Draw();
  EXPECT_TRUE(Near(At(again, 25, 50), Color::red));
}

// Pixels pay only for what their draw needs (a sample, a clip test), so one draw that holds
// graphics inside and outside a rect mask, textured or not, must still clip those inside.
TEST_F(UiRender, ADrawSharedByClippedAndUnclippedGraphicsClipsTheOnesInside) {
  Open(100, 100);
  RectTransform& canvas = Canvas();
  // Drawn first, outside any mask: the draw the clipped ones join.
  Fill(Rect("Green", &canvas, {10, 10}, {0, 40}), Color::green);
  auto& label = Rect("Label", &canvas, {60, 20}, {0, -38});
  auto* free = label.gameObject().AddComponent<engine::ui::Text>();
  free->SetText("Free");
  free->SetColor(Color::white);
  RectTransform& clipped = Rect("Clip", &canvas, {20, 20}, {25, 0});
  clipped.gameObject().AddComponent<engine::ui::RectMask2D>();
  Fill(Rect("Blue", &clipped, {40, 40}), Color::blue);
  auto& inside = Rect("Inside", &clipped, {80, 20});
  auto* wide = inside.gameObject().AddComponent<engine::ui::Text>();
  wide->SetText("WWWWWWWW");
  wide->SetColor(Color::white);

  const Image image = Draw();
  EXPECT_EQ(offscreen_->stats().uiDrawCalls, 2);  // the images, and the texts
  EXPECT_TRUE(Near(At(image, 50, 90), Color::green));
  EXPECT_TRUE(Near(At(image, 84, 50), Color::blue));
  // Beyond the clip neither the blue image nor the clipped text shows.
  for (int x : {62, 88, 95}) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(Near(At(image, x, 50), Color::black));
  }
  int labelPixels = 0;
  for (int x = 20; x < 80; ++x)
    for (int y = 2; y < 22; ++y)
      labelPixels += At(image, x, y).r > 128;
  EXPECT_GT(labelPixels, 20) << "the text outside the mask shows";
}

TEST_F(UiRender, CanvasesDrawBySortingOrderOverTheCamera) {
  Open(100, 100);
  auto& cameraObject = engine::GameObject::Create("Camera");
  auto* camera = cameraObject.AddComponent<engine::Camera>();
  camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
  camera->SetBackgroundColor(Color{0, 0, 1, 1});
  RectTransform& top = Canvas();
  top.gameObject().GetComponent<engine::ui::Canvas>()->SetSortingOrder(5);
  Fill(Rect("Top", &top, {20, 20}), Color::green);
  RectTransform& low = Canvas();
  Fill(Rect("Low", &low, {40, 40}), Color::red);
  const Image image = Draw();
  EXPECT_TRUE(Near(At(image, 50, 50), Color::green));
  EXPECT_TRUE(Near(At(image, 65, 50), Color::red));
  EXPECT_TRUE(Near(At(image, 90, 90), Color{0, 0, 1, 1}));
}

TEST_F(UiRender, EqualGraphicsShareADrawAndAnUnchangedFrameUploadsNothing) {
  Open(200, 200);
  RectTransform& canvas = Canvas();
  // Ten rows of an image and a label: two textures, interleaved but never overlapping.
  for (int i = 0; i < 10; ++i) {
    Fill(Rect("Icon" + std::to_string(i), &canvas, {16, 16}, {-80, -90.0f + i * 20}), Color::white);
    auto& label = Rect("Label" + std::to_string(i), &canvas, {120, 18}, {20, -90.0f + i * 20});
    label.gameObject().AddComponent<engine::ui::Text>()->SetText("Row " + std::to_string(i));
  }
  Draw();
  const engine::RenderStats first = offscreen_->stats();
  EXPECT_EQ(first.uiGraphics, 20);
  EXPECT_EQ(first.uiDrawCalls, 2);
  EXPECT_EQ(first.uiUploads, 1);
  Draw();
  EXPECT_EQ(offscreen_->stats().uiUploads, 0);
  EXPECT_EQ(offscreen_->stats().uiGraphicsPrepared, 0);
  EXPECT_EQ(offscreen_->stats().uiDrawCalls, 2);

  canvas.transform().GetChild(0).gameObject().GetComponent<engine::ui::Image>()->SetColor(
      Color::red);
  Draw();
  EXPECT_EQ(offscreen_->stats().uiGraphicsPrepared, 1);
  EXPECT_EQ(offscreen_->stats().uiUploads, 0);  // a new colour rewrites that image alone
  EXPECT_EQ(offscreen_->stats().uiPartialUploads, 1);

  // A longer label changes the buffer's layout: everything goes up again.
  canvas.transform().GetChild(1).gameObject().GetComponent<engine::ui::Text>()->SetText(
      "Row one hundred");
  Draw();
  EXPECT_EQ(offscreen_->stats().uiUploads, 1);
  EXPECT_EQ(offscreen_->stats().uiDrawCalls, 2);
}

TEST_F(UiRender, AGraphicAtAlphaZeroCostsNoDrawAndShowsAgainWhenItFadesIn) {
  Open(100, 100);
  RectTransform& canvas = Canvas();
  // A touch-only panel over the whole screen, and a red square that fades.
  Fill(Rect("TouchPanel", &canvas, {100, 100}), Color{1, 1, 1, 0}).SetRaycastTarget(true);
  engine::ui::Image& square = Fill(Rect("Square", &canvas, {20, 20}), Color::red);
  Draw();
  EXPECT_EQ(offscreen_->stats().uiGraphics, 1) << "the panel is not drawn";
  EXPECT_EQ(offscreen_->stats().uiDrawCalls, 1);

  square.SetColor(Color{1, 0, 0, 0});
  const Image faded = Draw();
  EXPECT_EQ(offscreen_->stats().uiDrawCalls, 0);
  EXPECT_TRUE(Near(At(faded, 50, 50), Color::black));

  square.SetColor(Color{1, 0, 0, 0.5f});
  const Image half = Draw();
  EXPECT_EQ(offscreen_->stats().uiDrawCalls, 1);
  EXPECT_TRUE(Near(At(half, 50, 50), Color{0.5f, 0, 0, 1}, 8));
}

TEST_F(UiRender, TheSampleScreenShowsItsPanelButtonBarAndText) {
  Open(540, 960);
  ASSERT_TRUE(Engine().scenes().LoadBuildList());
  ASSERT_TRUE(Engine().scenes().LoadScene("UISample"))
      << ::testing::PrintToString(log_.Texts(engine::LogLevel::Error));
  StepFrames(3);
  const Image image = Draw();
  EXPECT_GT(offscreen_->stats().uiGraphics, 20);
  // The scaler halves the 1080 x 1920 reference: the 920 x 1500 panel spans x 40..500 and y
  // 95..845 from the top; the button (280 x 70 on screen) is centred 75 above its bottom.
  const auto top = [&](int x, int y) { return image.At(x, y); };
  EXPECT_TRUE(Near(top(10, 480), Color{0.20f, 0.30f, 0.45f}, 4));     // background
  EXPECT_TRUE(Near(top(270, 400), Color{0.98f, 0.95f, 0.88f}, 10));   // panel
  EXPECT_TRUE(Near(top(145, 770), Color{0.30f, 0.69f, 0.31f}, 12));   // button
  EXPECT_TRUE(Near(top(80, 369), Color{0.36f, 0.72f, 0.33f}, 12));    // bar, filled part
  EXPECT_FALSE(Near(top(400, 369), Color{0.36f, 0.72f, 0.33f}, 40));  // bar beyond 65 %
  // The Russian subtitle's row holds many dark pixels of ink.
  int ink = 0;
  for (int x = 60; x < 480; ++x)
    for (int y = 198; y < 228; ++y) {
      const Rgba8 p = top(x, y);
      ink += p.r < 120 && p.g < 110;
    }
  EXPECT_GT(ink, 500);
}

}  // namespace
}  // namespace render_test
