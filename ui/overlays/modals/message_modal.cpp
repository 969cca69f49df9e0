#include "ui/overlays/modals/message_modal.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "foundation/extensions.h"

ENGINE_REGISTER_TYPE(UI::Modals::MessageModal, "UI.Modals.MessageModal")

namespace UI::Modals {

namespace {
bool IsBlank(std::string_view text) {
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  return true;
}
}  // namespace

MessageModal* MessageModal::Show(std::string_view messageTitleId, std::string_view messageBodyId) {
  MessageModal* toast = Instantiate();
  if (!toast) return nullptr;
  MessageModal* newest = nullptr;
  for (auto& message : messages) {
    if (MessageModal* shown = message.Get()) {
      shown->appearanceVelocity = shown->appearanceVelocity * 1.1f;
      newest = shown;
    }
  }
  if (newest) toast->PlaceBelow(*newest);
  messages.emplace_back(toast);
  ShowKey(toast->messageTitle.Get(), messageTitleId);
  ShowKey(toast->messageBody.Get(), messageBodyId);
  toast->StartCoroutine(toast->Appearance());
  return toast;
}

MessageModal* MessageModal::Show(std::string_view messageId) {
  const std::string id(messageId);
  return Show(id + "_Title", id + "_Body");
}

MessageModal* MessageModal::ShowHardNotEnough() {
  return Show("Message_HardNotEnough_Title", {});
}

MessageModal* MessageModal::ShowNotAvailable() {
  return Show("Message_NotAvailable", {});
}

void MessageModal::ShowKey(Tolvenex::LocalizeText* text, std::string_view key) {
  if (!text) return;
  if (IsBlank(key)) {
    text->gameObject().SetActive(false);
    return;
  }
  text->SetID(std::string(key));
}

void MessageModal::PlaceBelow(MessageModal& newest) {
  engine::ui::RectTransform* panel = uiBaseRectTransform.Get();
  engine::ui::RectTransform* above = newest.uiBaseRectTransform.Get();
  if (!panel || !above) return;
  engine::Vector2 position = above->anchoredPosition() -
                             engine::Vector2(0.0f, above->rect().height + panel->rect().height);
  if (engine::ui::RectTransform* parent = panel->parentRect()) {
    const float parentHeight = parent->rect().height;
    if (parentHeight * panel->anchorMin().y + position.y < 0.0f) position.y += parentHeight;
  }
  panel->SetAnchoredPosition(position);
}

void MessageModal::Awake() {
  Modal<MessageModal>::Awake();
  if (engine::ui::CanvasGroup* base = uiBase.Get())
    uiBaseRectTransform = base->gameObject().GetComponent<engine::ui::RectTransform>();
}

void MessageModal::OnDestroy() {
  Modal<MessageModal>::OnDestroy();
  messages.remove_if([this](const engine::Ref<MessageModal>& message) {
    return message.Get() == this || message.Get() == nullptr;
  });
}

engine::Routine MessageModal::Appearance() {
  const float duration = messageDuration;
  for (float t = 0.0f;; t += engine::Time::deltaTime()) {
    if (t >= duration) {
      Hide();
      co_return;
    }
    const float life = duration > 0.0f ? t / duration : 1.0f;
    if (engine::ui::RectTransform* panel = uiBaseRectTransform.Get()) {
      panel->SetAnchoredPosition(panel->anchoredPosition() +
                                 appearanceVelocity * engine::Time::deltaTime());
      const float scale = 1.0f - 0.381966f * (life - 0.381966f) * (life - 0.381966f);
      panel->transform().localScale = engine::Vector3(scale, scale, scale);
    }
    if (engine::ui::CanvasGroup* base = uiBase.Get())
      base->SetAlpha(1.0f - std::pow(std::fabs(2.0f * std::sqrt(life) - 1.0f), 3.0f));
    co_await engine::NextFrame{};
  }
}

}  // namespace UI::Modals
