#include "ui/overlays/modals/decor_item.h"

#include <array>
#include <string>

#include "data/balance/balance.h"
#include "data/content/style.h"
#include "engine/core/game_object.h"
#include "foundation/localisation/composite_format.h"
#include "foundation/localisation/localizator.h"
#include "ui/overlays/modals/decor_modal.h"

ENGINE_REGISTER_TYPE(UI::Modals::DecorItem, "UI.Modals.DecorItem")

namespace UI::Modals {

namespace {
std::string Formatted(std::string_view format, Common::FormatArgument argument) {
  const std::array<Common::FormatArgument, 1> arguments{std::move(argument)};
  return Common::CompositeFormat::Format(format, arguments).value_or(std::string());
}
}  // namespace

void DecorItem::Awake() {
  if (viewPresets.empty()) {
    const Data::Style* style = Data::Style::Instance();
    viewPresets.push_back(
        {Rarity::Common, style ? style->ColorFrameEmbossed() : engine::Color::white});
    viewPresets.push_back(
        {Rarity::LevelOwner, style ? style->ColorFrameEmphasized() : engine::Color::white});
  }
  const std::array<std::pair<engine::ui::Button*, Common::Pledge>, 3> buttons{
      {{ownForFree.Get(), Common::Pledge::Free},
       {ownForAds.Get(), Common::Pledge::Ads},
       {ownForHard.Get(), Common::Pledge::Hard}}};
  for (const auto& [button, cause] : buttons)
    if (button) button->onClick().AddListener(*this, [this, way = cause] { Own(way); });
}

void DecorItem::Own(Common::Pledge cause) {
  if (DecorModal* window = modal.Get()) window->Own(cause, decorIndex);
}

void DecorItem::UpdateUI(DecorModal& window, Gameplay::Decorations::Decoration& shown,
                         int32_t index) {
  modal = engine::Ref<DecorModal>(&window);
  decoration = engine::Ref<Gameplay::Decorations::Decoration>(&shown);
  decorIndex = index;
  const std::string& building = window.BuildingName();
  const Data::Decoration* preset = shown.Info();
  const std::string presetName = preset ? preset->name() : std::string();
  if (Tolvenex::LocalizeText* label = title.Get()) {
    const std::string own = "Decor_" + presetName + "_" + building;
    if (Tolvenex::Localizator::ContainsKey(own))
      label->SetID(own);
    else
      label->SetID(shown.Type() == Rarity::LevelOwner ? "Decor_LevelOwner" : "Decor_" + presetName);
  }
  if (engine::ui::Image* image = icon.Get()) image->SetSprite(shown.Icon());
  const Data::Balance* balance = Data::Balance::Instance();
  if (engine::ui::Text* text = bonus.Get())
    text->SetText(
        Formatted("+{0:P0}", balance ? balance->GetBuildingIncomeRate(index) - 1.0f : 0.0f));
  if (engine::ui::Text* text = lockThreshold.Get())
    text->SetText(
        Formatted("{0:P0}", balance ? balance->GetBuildingProgressThreshold(index) : 0.0f));
  if (shown.Type() == Rarity::LevelOwner && buyHardPriceText && balance)
    SetBuyHardPrice((*balance)[building]->SpecialDecorHardPrice());
  if (engine::ui::Image* frame = highlight.Get()) {
    engine::Color color(0.0f, 0.0f, 0.0f, 0.0f);
    for (const ViewPreset& preset : viewPresets)
      if (preset.DecorationType == shown.Type()) {
        color = preset.BackgroundColor;
        break;
      }
    frame->SetColor(color);
  }
}

void DecorItem::SetOwned(bool owned) {
  if (engine::ui::Image* frame = highlight.Get()) frame->SetEnabled(!owned);
  Show(lockedUI.Get(), !owned);
  Show(ownBonus.Get(), !owned);
  Show(ownedUI.Get(), owned);
  Show(ownForHard.Get(), !owned && pledge == Common::Pledge::Hard);
}

void DecorItem::SetPledge(Common::Pledge value) {
  pledge = value;
  Show(ownForFree.Get(), value == Common::Pledge::Free);
  Show(ownForAds.Get(), value == Common::Pledge::Ads);
  Show(ownForHard.Get(), value == Common::Pledge::Hard);
}

void DecorItem::SetBuyHardPrice(int32_t value) {
  buyHardPrice = value;
  if (engine::ui::Text* text = buyHardPriceText.Get()) text->SetText(std::to_string(value));
  gameObject().SetActive(value > 0);
}

void DecorItem::Show(engine::Component* part, bool shown) {
  if (part) part->gameObject().SetActive(shown);
}

}  // namespace UI::Modals
