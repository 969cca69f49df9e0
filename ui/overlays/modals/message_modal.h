// MessageModal: the toast through which the game shows player-visible failures and notices. A
// toast lives `messageDuration` seconds: it drifts by `appearanceVelocity`, fades in and out
// and swells to its largest at 38.2 % of its life. A new toast sits below the newest one on
// screen (wrapping to the top when it would leave its parent) and hurries every older toast on
// by 1.1. Its texts are translation keys; an empty key hides its text.
#pragma once

#include <list>
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_registration.h"
#include "engine/math/vector2.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "foundation/localisation/localize_text.h"
#include "ui/overlays/modals/modal.h"

namespace UI::Modals {

class MessageModal : public Modal<MessageModal> {
  ENGINE_TYPE(MessageModal, Modal<MessageModal>)

 public:
  float messageDuration = 5.0f;
  engine::Vector2 appearanceVelocity;
  engine::Ref<engine::ui::CanvasGroup> uiBase;
  engine::Ref<Tolvenex::LocalizeText> messageTitle;
  engine::Ref<Tolvenex::LocalizeText> messageBody;

  template <class V>
  void Fields(V& v) {
    Modal<MessageModal>::Fields(v);
    v("messageDuration", messageDuration);
    v("appearanceVelocity", appearanceVelocity);
    v("uiBase", uiBase);
    v("messageTitle", messageTitle);
    v("messageBody", messageBody);
  }

  /// A new toast with these title and body keys; null when its template is missing.
  static MessageModal* Show(std::string_view messageTitleId, std::string_view messageBodyId);
  /// The keys messageId + "_Title" and messageId + "_Body".
  static MessageModal* Show(std::string_view messageId);
  static MessageModal* ShowHardNotEnough();
  static MessageModal* ShowNotAvailable();

  /// The toasts on screen, oldest first.
  static const std::list<engine::Ref<MessageModal>>& Messages() { return messages; }

  engine::ui::RectTransform* UiBaseRectTransform() const { return uiBaseRectTransform.Get(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  static void ShowKey(Tolvenex::LocalizeText* text, std::string_view key);
  void PlaceBelow(MessageModal& newest);
  engine::Routine Appearance();

  engine::Ref<engine::ui::RectTransform> uiBaseRectTransform;
  inline static std::list<engine::Ref<MessageModal>> messages;
};

}  // namespace UI::Modals
