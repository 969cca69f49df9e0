#include "ui/hud/widgets/button_state_disabled.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

ENGINE_REGISTER_TYPE(UI::Buttons::ButtonStateDisabled, "UI.Buttons.ButtonStateDisabled")

namespace UI::Buttons {

namespace {

template <class T>
engine::Color MeanColour(const std::vector<engine::Ref<T>>& graphics) {
  engine::Color sum(0, 0, 0, 0);
  int count = 0;
  for (const engine::Ref<T>& g : graphics) {
    if (!g) continue;
    const engine::Color& c = g->color();
    sum = engine::Color(sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a);
    ++count;
  }
  if (count == 0) return engine::Color(0, 0, 0, 0);
  return engine::Color(sum.r / count, sum.g / count, sum.b / count, sum.a / count);
}

}  // namespace

void ButtonStateDisabled::Init(engine::Animator& animator) {
  if (initialized) return;
  engine::GameObject& object = animator.gameObject();
  side_ = engine::Ref<engine::ui::Graphic>(object.GetComponent<engine::ui::Graphic>());
  engine::Transform* face = object.transform().Find("Face");
  face_ = engine::Ref<engine::ui::Graphic>(
      face ? face->gameObject().GetComponent<engine::ui::Graphic>() : nullptr);
  if (face_) enabled.colorFace = face_->color();
  if (side_) enabled.colorSide = side_->color();
  Refill(animator);
  enabled.colorText = MeanColour(texts_);
  enabled.colorImage = MeanColour(images_);
  const float alpha = disabled.colorImage.a;
  disabled.colorImage = enabled.colorImage;
  disabled.colorImage.a = alpha;
  initialized = true;
}

void ButtonStateDisabled::Refill(engine::Animator& animator) {
  texts_.clear();
  images_.clear();
  for (engine::ui::Graphic* g :
       animator.gameObject().GetComponentsInChildren<engine::ui::Graphic>()) {
    if (auto* text = g->As<engine::ui::Text>()) {
      texts_.emplace_back(text);
    } else if (auto* image = g->As<engine::ui::Image>()) {
      images_.emplace_back(image);
    }
  }
}

bool ButtonStateDisabled::Apply(const StateInfo& info) {
  if (engine::ui::Graphic* side = side_.Get()) side->SetColor(info.colorSide);
  if (engine::ui::Graphic* face = face_.Get()) face->SetColor(info.colorFace);
  bool all = true;
  for (const engine::Ref<engine::ui::Image>& image : images_) {
    if (image) {
      image->SetColor(info.colorImage);
    } else {
      all = false;
    }
  }
  for (const engine::Ref<engine::ui::Text>& text : texts_) {
    if (text) {
      text->SetColor(info.colorText);
    } else {
      all = false;
    }
  }
  return all;
}

void ButtonStateDisabled::Show(engine::Animator& animator, const StateInfo& info) {
  Init(animator);
  if (Apply(info)) return;
  Refill(animator);
  Apply(info);
}

void ButtonStateDisabled::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&,
                                       int32_t) {
  Show(animator, disabled);
}

void ButtonStateDisabled::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&,
                                      int32_t) {
  Show(animator, enabled);
}

}  // namespace UI::Buttons
