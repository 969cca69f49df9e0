#include "ui/overlays/modals/inapp_boost_purchase_result_modal.h"

#include "data/content/boosts/offline_income.h"
#include "data/content/style.h"
#include "foundation/extensions.h"
#include "foundation/localisation/localizator.h"
#include "ui/overlays/modals/modal_text.h"

ENGINE_REGISTER_TYPE(UI::Modals::InappBoostPurchaseResultModal,
                     "UI.Modals.InappBoostPurchaseResultModal")

namespace UI::Modals {

InappBoostPurchaseResultModal* InappBoostPurchaseResultModal::Show(
    const Gameplay::ShopController::ProductEntity& puchasedProduct, Data::Boosts::Boost& boost) {
  InappBoostPurchaseResultModal* window = Instantiate();
  if (window) window->Init(puchasedProduct, boost);
  return window;
}

void InappBoostPurchaseResultModal::Init(const Gameplay::ShopController::ProductEntity& product,
                                         Data::Boosts::Boost& granted) {
  if (engine::ui::Button* button = claimButton.Get())
    button->onClick().AddListener(*this, [this] { Hide(); });
  boost = &granted;
  puchasedProduct = product;
  UpdateUI();
  Tolvenex::Localizator::OnLanguageChanged.AddListener(*this, [this] { UpdateUI(); });
}

engine::Sprite* InappBoostPurchaseResultModal::Icon() const {
  if (engine::Sprite* own = puchasedProduct.Icon()) return own;
  return boost ? boost->Icon() : nullptr;
}

bool InappBoostPurchaseResultModal::GetTranslation(std::string_view fieldName,
                                                   std::string& result) const {
  std::string key = "InappBoostPurchaseResultModal";
  const std::string typeName = boost ? boost->TypeName() : std::string();
  if (!typeName.empty()) key += "_" + typeName;
  if (!fieldName.empty()) key += "_" + std::string(fieldName);
  result = Tolvenex::Localizator::ToLocalized(key);
  return Tolvenex::Localizator::ContainsKey(key);
}

void InappBoostPurchaseResultModal::UpdateUI() {
  Data::Boosts::Boost* shown = boost.Get();
  if (!shown) return;
  if (engine::ui::Image* image = icon.Get()) image->SetSprite(Icon());
  auto* offline = dynamic_cast<Data::Boosts::OfflineIncome*>(shown);
  if (offline) {
    ShowModalText(body.Get(), Common::Extensions::ToTimeShort(offline->AddDuration()));
  } else {
    ShowModalText(body.Get(), shown->ModalBody());
  }
  if (engine::GameObject* plus = bodyPlus.Get()) plus->SetActive(offline != nullptr);
  if (engine::ui::Image* image = bodyIcon.Get()) {
    const Data::Style* style = offline ? Data::Style::Instance() : nullptr;
    image->SetSprite(style ? style->iconTime.Get() : nullptr);
    image->gameObject().SetActive(offline != nullptr);
    if (engine::ui::Text* text = body.Get()) image->SetColor(text->color());
  }
  std::string text;
  ShowModalText(title.Get(), GetTranslation(TitleField, text) ? text : shown->ModalTitle());
  ShowModalText(hint.Get(), GetTranslation(HintField, text)
                                ? text
                                : shown->ModalHint().value_or(std::string()));
}

}  // namespace UI::Modals
