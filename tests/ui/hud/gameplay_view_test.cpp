// The gesture layer driven the way a player reaches it: raw pointer events into the engine's
// input, turned into UI events by the event system.
#include "ui/hud/gameplay_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/graphics/camera.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/support/engine_fixture.h"

namespace ui_hud_test {
namespace {

using engine::Vector2;
using engine::Vector3;
using UI::GameplayView;

class GameplayViewTest : public testing_support::EngineFixture {
 protected:
  GameplayViewTest() {
    MainScene();
    engine::GameObject::Create("EventSystem").AddComponent<engine::ui::EventSystem>();
    engine::GameObject& rig = engine::GameObject::Create("Rig");
    engine::GameObject& eye = engine::GameObject::Create("Camera", &rig.transform());
    view_ = eye.AddComponent<engine::Camera>();
    view_->SetOrthographic(true);
    view_->SetFarClipPlane(50.0f);
    camera_ = rig.AddComponent<Gameplay::GameplayCamera>();
    camera_->camera = engine::Ref<engine::Camera>(view_);
    camera_->verticalRange = {-100.0f, 100.0f};
    camera_->SetSizeRange({0.01f, 100.0f});
    camera_->SetSize(4.0f);
    auto& canvas = ui_test::MakeCanvas("UI");
    canvas.gameObject().AddComponent<engine::ui::GraphicRaycaster>();
    auto& panel = ui_test::MakeRect("GameplayView",
                                    canvas.gameObject().GetComponent<engine::ui::RectTransform>(),
                                    {0, 0}, {1, 1}, {0, 0});
    panel.gameObject().AddComponent<engine::ui::Image>()->SetColor({1, 1, 1, 0});
    gesture_ = panel.gameObject().AddComponent<GameplayView>();
    gesture_->camera = engine::Ref<Gameplay::GameplayCamera>(camera_);
    gesture_->OnTap().AddListener([this](Vector2 at) { taps_.push_back(at); });
    StepFrames(1);
  }

  engine::InputState& In() { return *engine::Input::State(); }
  /// Moves fingers to the given positions over `frames` frames, in even steps.
  void MoveFingers(const std::vector<std::pair<int, std::pair<Vector2, Vector2>>>& paths,
                   int frames) {
    for (int f = 1; f <= frames; ++f) {
      const float t = static_cast<float>(f) / frames;
      for (const auto& [id, path] : paths)
        In().PointerMove(id, path.first + (path.second - path.first) * t);
      StepFrames(1);
    }
  }

  engine::Camera* view_ = nullptr;
  Gameplay::GameplayCamera* camera_ = nullptr;
  GameplayView* gesture_ = nullptr;
  std::vector<Vector2> taps_;
};

TEST(GameplayViewGesture, MeasuresCentreRadiusAndAngleOfTheFingers) {
  constexpr float kMin = 1.0f / 4096.0f;
  struct Case {
    std::map<int32_t, Vector3> fingers;
    Vector3 center;
    float radius;
    float angle;
  };
  const Case cases[] = {
      {{}, {0, 0, 0}, kMin, 0.0f},
      {{{3, {0.2f, 0.4f, 0.3f}}}, {0.2f, 0.4f, 0.3f}, kMin, 0.0f},
      // Two fingers: the angle of the vector from the first finger (lowest id) to the second.
      {{{0, {0.2f, 0.5f, 0.3f}}, {1, {0.6f, 0.5f, 0.3f}}},
       {0.4f, 0.5f, 0.3f},
       (kMin + 0.4f) / 2,
       0.0f},
      {{{0, {0.6f, 0.5f, 0.3f}}, {1, {0.2f, 0.5f, 0.3f}}},
       {0.4f, 0.5f, 0.3f},
       (kMin + 0.4f) / 2,
       180.0f},
      {{{0, {0.5f, 0.2f, 0.1f}}, {1, {0.5f, 0.6f, 0.5f}}},
       {0.5f, 0.4f, 0.3f},
       (kMin + 0.4f) / 2,
       90.0f},
  };
  for (const Case& c : cases) {
    const GameplayView::Gesture g = GameplayView::GetGesture(c.fingers);
    EXPECT_NEAR(g.center.x, c.center.x, 1e-6f);
    EXPECT_NEAR(g.center.y, c.center.y, 1e-6f);
    EXPECT_NEAR(g.center.z, c.center.z, 1e-6f);
    EXPECT_NEAR(g.radius, c.radius, 1e-6f);
    EXPECT_NEAR(g.angle, c.angle, 1e-4f);
  }
  // Unified coordinates measure both axes in screen widths.
  const Vector3 unified = GameplayView::UnifyTouchPosition({540, 960});
  EXPECT_NEAR(unified.x, 0.5f, 1e-6f);
  EXPECT_NEAR(unified.y, 960.0f / 1080.0f, 1e-6f);
  EXPECT_NEAR(unified.z, 0.5f, 1e-6f);
}

TEST_F(GameplayViewTest, AShortPressIsATapAndAHeldPressIsNot) {
  const float rotation = camera_->Rotation();
  In().PointerDown(0, {540, 900});
  StepFrames(5);
  In().PointerUp(0, {540, 900});
  StepFrames(1);
  ASSERT_EQ(taps_.size(), 1u);
  EXPECT_EQ(taps_[0], Vector2(540, 900));
  EXPECT_EQ(camera_->Rotation(), rotation);

  In().PointerDown(0, {540, 900});
  StepFrames(30);  // half a second, held still
  EXPECT_TRUE(gesture_->IsDrag());
  In().PointerUp(0, {540, 900});
  StepFrames(1);
  EXPECT_EQ(taps_.size(), 1u);
  EXPECT_EQ(camera_->RotationSpeed(), 0.0f);
  EXPECT_TRUE(gesture_->Fingers().empty());
}

TEST_F(GameplayViewTest, OneFingerTurnsAndSlidesButNeverZooms) {
  const float rotation = camera_->Rotation();
  const float size = camera_->Size();
  In().PointerDown(0, {540, 900});
  StepFrames(1);
  // The drag begins past the threshold (the first step of 18 pixels) and is measured from
  // there: 90 pixels more, a twelfth of the width, turn 10 degrees at 120 degrees per width.
  MoveFingers({{0, {{540, 900}, {648, 900}}}}, 6);
  EXPECT_TRUE(gesture_->IsDrag());
  EXPECT_NEAR(engine::Mathf::DeltaAngle(rotation, camera_->Rotation()), 10.0f, 1e-3f);
  EXPECT_FLOAT_EQ(camera_->Size(), size);
  const float height = camera_->VerticalPosition();
  MoveFingers({{0, {{648, 900}, {648, 1100}}}}, 4);
  EXPECT_LT(camera_->VerticalPosition(), height) << "dragging up lowers the camera";
  EXPECT_FLOAT_EQ(camera_->Size(), size);
  In().PointerUp(0, {648, 1100});
  StepFrames(1);
  EXPECT_TRUE(taps_.empty());
}

TEST_F(GameplayViewTest, TwoFingersPinchAndTwistAndASecondFingerDoesNotMakeTheCameraJump) {
  In().PointerDown(0, {440, 900});
  StepFrames(1);
  MoveFingers({{0, {{440, 900}, {460, 900}}}}, 3);
  ASSERT_TRUE(gesture_->IsDrag());
  const float rotation = camera_->Rotation();
  const float height = camera_->VerticalPosition();
  const float size = camera_->Size();
  In().PointerDown(1, {660, 900});
  StepFrames(20);  // the drag comes back past 0.25 s with a fresh capture
  EXPECT_TRUE(gesture_->IsDrag());
  EXPECT_FLOAT_EQ(camera_->Rotation(), rotation);
  EXPECT_FLOAT_EQ(camera_->VerticalPosition(), height);
  EXPECT_FLOAT_EQ(camera_->Size(), size);

  // The second finger begins its drag (a new start); spreading both fingers to twice their
  // distance from the centre from there halves the size.
  MoveFingers({{0, {{460, 900}, {448, 900}}}, {1, {{660, 900}, {672, 900}}}}, 1);
  EXPECT_NEAR(camera_->Size(), size, size * 1e-5f);
  MoveFingers({{0, {{448, 900}, {336, 900}}}, {1, {{672, 900}, {784, 900}}}}, 5);
  EXPECT_NEAR(camera_->Size(), size / 2, size * 1e-3f);
  EXPECT_NEAR(engine::Mathf::DeltaAngle(rotation, camera_->Rotation()), 0.0f, 1e-3f);

  // A quarter turn of the pair about its centre turns the camera a quarter turn.
  MoveFingers({{0, {{336, 900}, {560, 676}}}, {1, {{784, 900}, {560, 1124}}}}, 1);
  EXPECT_NEAR(engine::Mathf::DeltaAngle(rotation, camera_->Rotation()), 90.0f, 0.05f);

  // Lifting one of two fingers neither taps nor sets release speeds; the end of its drag,
  // which follows its release, leaves the other finger down.
  In().PointerUp(0, {560, 676});
  StepFrames(1);
  EXPECT_TRUE(taps_.empty());
  EXPECT_EQ(camera_->RotationSpeed(), 0.0f);
  EXPECT_EQ(gesture_->Fingers().size(), 1u);
  EXPECT_TRUE(gesture_->Fingers().contains(1));
}

TEST_F(GameplayViewTest, TheWheelZoomsByAQuarterAndTurns) {
  const float size = camera_->Size();
  In().Scroll(engine::kMousePointerId, {540, 900}, {0, 1});
  StepFrames(1);
  EXPECT_NEAR(camera_->Size(), size * 0.75f, 1e-5f);
  In().Scroll(engine::kMousePointerId, {540, 900}, {0, -1});
  StepFrames(1);
  EXPECT_NEAR(camera_->Size(), size * 0.75f * 1.25f, 1e-5f);
  const float rotation = camera_->Rotation();
  In().Scroll(engine::kMousePointerId, {540, 900}, {1, 0});
  StepFrames(1);
  EXPECT_NEAR(engine::Mathf::DeltaAngle(rotation, camera_->Rotation()), 120.0f / 90.0f, 0.05f);
}

TEST_F(GameplayViewTest, AReleaseOfAnUnknownPointerClearsEveryFinger) {
  In().PointerDown(0, {440, 900});
  In().PointerDown(1, {640, 900});
  StepFrames(1);
  ASSERT_EQ(gesture_->Fingers().size(), 2u);
  // The event system never sends such a release; a stale id from the platform could.
  engine::ui::PointerEventData stray;
  stray.pointerId = 7;
  stray.position = {100, 100};
  gesture_->OnPointerUp(stray);
  EXPECT_TRUE(gesture_->Fingers().empty());
  EXPECT_TRUE(taps_.empty());
}

}  // namespace
}  // namespace ui_hud_test
