#include "sdk/tools/fps_on_screen.h"

#include <array>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_screen.h"
#include "foundation/localisation/composite_format.h"

namespace Tolvenex {
namespace {

// Above the console, which may cover the whole screen.
constexpr int kSortingOrder = 32100;

}  // namespace

std::string FPSOnScreen::LabelText(float deltaTime) {
  const std::array<Common::FormatArgument, 2> arguments = {
      Common::FormatArgument(deltaTime * 1000.0f), Common::FormatArgument(1.0f / deltaTime)};
  return Common::CompositeFormat::Format("{0:0.0} ms ({1:0.} fps)", arguments)
      .value_or(std::string());
}

const engine::ui::Text* FPSOnScreen::label() const {
  return label_.Get();
}

void FPSOnScreen::Awake() {
  auto& root = *gameObject().AddComponent<engine::ui::RectTransform>();
  gameObject().AddComponent<engine::ui::Canvas>()->SetSortingOrder(kSortingOrder);
  auto& backing = engine::GameObject::Create("Backing", &root.transform());
  auto& backingRect = *backing.AddComponent<engine::ui::RectTransform>();
  auto& object = engine::GameObject::Create("Label", &root.transform());
  auto& rect = *object.AddComponent<engine::ui::RectTransform>();
  for (engine::ui::RectTransform* corner : {&backingRect, &rect}) {
    corner->SetAnchorMin({0, 1});
    corner->SetAnchorMax({0, 1});
    corner->SetPivot({0, 1});
    corner->SetAnchoredPosition({0, 0});
  }
  auto& strip = *backing.AddComponent<engine::ui::Image>();
  strip.SetColor({1.0f, 1.0f, 1.0f, 0.6f});
  strip.SetRaycastTarget(false);
  backingRect_ = &backingRect;
  auto& text = *object.AddComponent<engine::ui::Text>();
  text.SetColor({0.0f, 0.0f, 0.5f, 1.0f});
  text.SetSupportRichText(false);
  text.SetAlignment(engine::ui::TextAnchor::UpperLeft);
  text.SetHorizontalOverflow(engine::ui::HorizontalWrapMode::Overflow);
  text.SetVerticalOverflow(engine::ui::VerticalWrapMode::Overflow);
  text.SetRaycastTarget(false);
  labelRect_ = &rect;
  label_ = &text;
}

void FPSOnScreen::Update() {
  deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
  engine::ui::RectTransform* rect = labelRect_.Get();
  engine::ui::Text* text = label_.Get();
  if (!rect || !text) return;
  const engine::Vector2 screen = engine::ui::UIScreen::size();
  // As wide as the screen, a fiftieth of its height tall, in whole pixels.
  const float height = std::floor(screen.y / 50.0f);
  rect->SetSizeDelta({screen.x, height});
  text->SetFontSize(static_cast<int32_t>(height));
  text->SetText(LabelText(deltaTime));
  if (engine::ui::RectTransform* backing = backingRect_.Get())
    backing->SetSizeDelta({std::ceil(text->preferredWidth()) + height / 2, height});
}

}  // namespace Tolvenex

ENGINE_REGISTER_TYPE(Tolvenex::FPSOnScreen, "Tolvenex.FPSOnScreen")
