#include "ui/hud/menu/shop_button.h"

#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include "foundation/init/init_framework.h"
#include "foundation/localisation/localizator.h"
#include "gameplay/shop/shop_controller.h"

ENGINE_REGISTER_TYPE(UI::ShopButton, "UI.ShopButton")

namespace UI {

namespace {

constexpr std::string_view kRouble = "\u20BD";

/// The code point starting at `at`; 0 past the end or for a broken sequence.
char32_t Decode(std::string_view s, size_t at) {
  if (at >= s.size()) return 0;
  const auto lead = static_cast<unsigned char>(s[at]);
  const int length = lead < 0x80 ? 1 : lead >> 5 == 0x6 ? 2 : lead >> 4 == 0xE ? 3 : 4;
  if (at + static_cast<size_t>(length) > s.size()) return 0;
  char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
  for (int i = 1; i < length; ++i)
    c = (c << 6) | (static_cast<unsigned char>(s[at + static_cast<size_t>(i)]) & 0x3F);
  return c;
}

char32_t Before(std::string_view s, size_t at) {
  if (at == 0) return 0;
  size_t i = at - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
    --i;
  return Decode(s, i);
}

/// Latin, Greek and Cyrillic letters: what a currency name may stand inside of.
bool IsLetter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0x24F) ||
         (c >= 0x370 && c <= 0x52F);
}

bool IsDigit(std::string_view s, size_t at) {
  return at < s.size() && s[at] >= '0' && s[at] <= '9';
}

}  // namespace

std::string ShopButton::PriceText(std::string_view storePrice) {
  // A rouble's name only where it stands as a word, so "грн." keeps its letters.
  struct Name {
    std::string_view text;
    bool takesDot;
  };
  static constexpr std::array<Name, 4> names = {
      {{"RUR", false}, {"RUB", false}, {"\u0440\u0443\u0431", true}, {"\u0440", true}}};
  std::string roubles;
  for (size_t i = 0; i < storePrice.size();) {
    bool replaced = false;
    for (const Name& name : names) {
      if (storePrice.substr(i, name.text.size()) != name.text) continue;
      size_t end = i + name.text.size();
      if (IsLetter(Before(storePrice, i)) || IsLetter(Decode(storePrice, end))) continue;
      if (name.takesDot && end < storePrice.size() && storePrice[end] == '.') ++end;
      roubles += kRouble;
      i = end;
      replaced = true;
      break;
    }
    if (!replaced) roubles += storePrice[i++];
  }
  // A zero decimal part goes; ",00" of "1,000" is a thousands group and stays.
  std::string shown;
  for (size_t i = 0; i < roubles.size();) {
    if ((roubles[i] == '.' || roubles[i] == ',') && i > 0 && IsDigit(roubles, i - 1) &&
        roubles.compare(i + 1, 2, "00") == 0 && !IsDigit(roubles, i + 3)) {
      i += 3;
      continue;
    }
    shown += roubles[i++];
  }
  return shown;
}

void ShopButton::Awake() {
  button_ = engine::Ref<engine::ui::Button>(gameObject().GetComponent<engine::ui::Button>());
  if (engine::ui::Button* b = button_.Get()) {
    b->onClick().AddListener(*this, [this] {
      if (Gameplay::ShopController* shop = Gameplay::ShopController::Instance())
        shop->Purchase(productId);
    });
    b->SetInteractable(false);
  }
  Common::InitFramework::AfterInit<Gameplay::ShopController>(
      *this, std::function<void()>([this] { UpdateProduct(); }));
  Tolvenex::Localizator::OnLanguageChanged.AddListener(*this, [this] { UpdateProductStuff(); });
}

void ShopButton::OnEnable() {
  UpdateAll();
}

void ShopButton::SetProductId(std::string value) {
  if (value == productId) return;
  productId = std::move(value);
  UpdateAll();
}

void ShopButton::UpdateAll() {
  UpdateProductStuff();
  UpdateProduct();
}

void ShopButton::UpdateProductStuff() {
  const Gameplay::ShopController* shop = Gameplay::ShopController::Instance();
  const Gameplay::ShopController::ProductEntity* product = nullptr;
  if (!shop || !shop->TryGet(productId, product)) return;
  const auto& content = product->Content();
  for (size_t i = 0; i < content.size() && i < productStuff.size(); ++i) {
    const Data::Boosts::Boost* boost = content[i].Get();
    if (!boost) continue;
    const ProductStuffUI& slot = productStuff[i];
    if (engine::ui::Text* t = slot.title.Get()) t->SetText(boost->ButtonTitle());
    if (engine::ui::Text* t = slot.hint.Get()) t->SetText(boost->ButtonHint());
    if (engine::ui::Image* image = slot.icon.Get()) image->SetSprite(boost->Icon());
  }
}

void ShopButton::UpdateProduct() {
  const Gameplay::ShopController* shop = Gameplay::ShopController::Instance();
  std::string storePrice;
  // The store's catalogue knows no price tier to show a product it does not sell.
  const bool sold = shop && shop->TryGetPrice(productId, storePrice);
  if (engine::ui::Text* t = price.Get(); t && sold) t->SetText(PriceText(storePrice));
  if (engine::ui::Button* b = button_.Get()) b->SetInteractable(sold);
}

}  // namespace UI
