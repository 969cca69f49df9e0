// Clips on UI objects: a rect's anchored position, scale and rotation, a canvas group's alpha and
// a graphic's colour, played by the clip player the way windows play their show and hide clips.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "tests/engine/ui/ui_test_support.h"

namespace ui_test {
namespace {

using engine::Animation;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::GameObject;
using engine::Vector2;

class UIAnimation : public testing_support::EngineFixture {
 protected:
  UIAnimation() { MainScene(); }

  AnimationClip& Clip(const std::string& name) {
    auto clip = std::make_unique<AnimationClip>();
    clip->SetName(name);
    clip->wrapMode = engine::WrapMode::ClampForever;
    return *static_cast<AnimationClip*>(Engine().resources().Add("Clips/" + name, std::move(clip)));
  }
};

TEST_F(UIAnimation, ClipsWriteRectPositionScaleRotationGroupAlphaAndGraphicColour) {
  AnimationClip& clip = Clip("Pop");
  const auto line = [](float from, float to) { return AnimationCurve::Linear(0, from, 1, to); };
  clip.SetCurve("", "Engine.UI.RectTransform", "anchoredPosition.x", line(0, 100));
  clip.SetCurve("", "Engine.UI.RectTransform", "anchoredPosition.y", line(0, -40));
  clip.SetCurve("", "Engine.UI.RectTransform", "localScale.x", line(0, 2));
  clip.SetCurve("", "Engine.UI.RectTransform", "localScale.y", line(0, 2));
  clip.SetCurve("", "Engine.UI.RectTransform", "localEulerAngles.z", line(0, 90));
  clip.SetCurve("", "Engine.UI.CanvasGroup", "alpha", line(0, 1));
  clip.SetCurve("Face", "Engine.UI.Image", "color.a", line(1, 0));
  clip.SetCurve("Face", "Engine.UI.Image", "color.g", line(1, 0.5f));

  auto& canvas = MakeCanvas("Canvas");
  auto& window = MakeRect("Window", canvas.rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f});
  auto& group = *window.gameObject().AddComponent<engine::ui::CanvasGroup>();
  auto& face = *MakeRect("Face", &window).gameObject().AddComponent<engine::ui::Image>();
  window.gameObject().AddComponent<Animation>()->clip = clip;

  StepFrames(1, 0.25);  // shows t = 0
  StepFrames(2, 0.25);  // t = 0.5
  engine::ui::Canvas::ForceUpdateCanvases();
  EXPECT_TRUE(math_testing::Near(window.anchoredPosition(), Vector2(50, -20), 1e-4f));
  EXPECT_FLOAT_EQ(window.transform().localPosition->x, 50.0f) << "the rect's transform follows";
  EXPECT_FLOAT_EQ(window.transform().localPosition->y, -20.0f);
  EXPECT_FLOAT_EQ(window.transform().localScale->x, 1.0f);
  EXPECT_NEAR(window.transform().localEulerAngles().z, 45.0f, 1e-3f);
  EXPECT_FLOAT_EQ(group.alpha(), 0.5f);
  EXPECT_FLOAT_EQ(face.color().a, 0.5f);
  ASSERT_FALSE(face.mesh().vertices.empty());
  EXPECT_EQ(face.mesh().vertices[0].color.a, 128) << "the mesh is rebuilt in the new colour";
  EXPECT_EQ(face.mesh().vertices[0].color.g, 191);

  StepFrames(2, 0.25);
  engine::ui::Canvas::ForceUpdateCanvases();
  EXPECT_TRUE(math_testing::Near(window.anchoredPosition(), Vector2(100, -40), 1e-4f));
  EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
  EXPECT_EQ(face.mesh().vertices[0].color.a, 0);
}

// Window templates carry a clip player whose states end in "Show" and "Hide"; the window finds
// them by that ending in stored order and plays one.
TEST_F(UIAnimation, ShowAndHideStatesOfATemplateFromContent) {
  const std::filesystem::path root = std::filesystem::path(testing::TempDir()) / "ui_animation";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "resources" / "UI" / "Animations");
  std::filesystem::create_directories(root / "resources" / "UI" / "Modals");
  const auto clip = [&](const std::string& name, float from, float to, float length) {
    std::ofstream out(root / "resources" / "UI" / "Animations" / (name + ".json"));
    const std::string curve = R"({"keys": [{"time": 0, "value": )" + std::to_string(from) +
                              R"(}, {"time": )" + std::to_string(length) + R"(, "value": )" +
                              std::to_string(to) + "}]}";
    out << R"({"type": "Engine.AnimationClip", "frameRate": 60, "wrapMode": 8, "curves": [
      {"path": "", "type": "Engine.UI.CanvasGroup", "property": "alpha", "curve": )"
        << curve << R"(},
      {"path": "", "type": "Engine.UI.RectTransform", "property": "localScale.x", "curve": )"
        << curve << R"(},
      {"path": "", "type": "Engine.UI.RectTransform", "property": "localScale.y", "curve": )"
        << curve << "}]}";
  };
  clip("WindowShow", 0, 1, 0.25f);
  clip("WindowHide", 1, 0, 0.5f);
  {
    std::ofstream out(root / "resources" / "UI" / "Modals" / "Window.json");
    out << R"({"name": "Window", "components": [
      {"type": "Engine.UI.RectTransform"}, {"type": "Engine.UI.Canvas"},
      {"type": "Engine.UI.CanvasGroup"},
      {"type": "Engine.Animation", "playAutomatically": false,
       "animations": [{"asset": "UI/Animations/WindowShow"}, {"asset": "UI/Animations/WindowHide"}]}]})";
  }
  ResetEngine(root);
  MainScene();
  Engine().resources().SetStrict(true);
  auto* templ = Engine().resources().Load<engine::Template>("UI/Modals/Window");
  ASSERT_NE(templ, nullptr);
  // Under the screen's canvas, as windows open: a root canvas's own scale is its scaler's.
  engine::ui::Canvas& screen = MakeCanvas("UI");
  GameObject* window = engine::Instantiate(*templ, &screen.transform());
  ASSERT_NE(window, nullptr);
  auto& animation = *window->GetComponent<Animation>();
  auto& group = *window->GetComponent<engine::ui::CanvasGroup>();

  const auto find = [&](const std::string& ending) -> engine::AnimationState* {
    for (const auto& state : animation.states())
      if (state->name().ends_with(ending)) return state.get();
    return nullptr;
  };
  ASSERT_NE(find("Show"), nullptr);
  ASSERT_NE(find("Hide"), nullptr);
  EXPECT_EQ(find("Show")->name(), "WindowShow");
  EXPECT_FLOAT_EQ(find("Hide")->length(), 0.5f);
  EXPECT_FALSE(animation.isPlaying()) << "nothing plays by itself";

  ASSERT_TRUE(animation.Play(find("Show")->name()));
  StepFrames(1, 0.125);  // t = 0
  EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
  StepFrames(1, 0.125);
  EXPECT_FLOAT_EQ(group.alpha(), 0.5f);
  EXPECT_FLOAT_EQ(window->transform().localScale->y, 0.5f);
  StepFrames(2, 0.125);
  EXPECT_FLOAT_EQ(group.alpha(), 1.0f);

  ASSERT_TRUE(animation.Play(find("Hide")->name()));
  StepFrames(1, 0.125);
  StepFrames(2, 0.125);
  EXPECT_FLOAT_EQ(group.alpha(), 0.5f);
  EXPECT_FLOAT_EQ(window->transform().localScale->x, 0.5f);
}

}  // namespace
}  // namespace ui_test
