#include "ui/hud/menu/menu_body.h"

#include <cmath>

#include "engine/core/time.h"
#include "gameplay/world/building.h"
#include "ui/hud/menu/menu.h"

ENGINE_REGISTER_TYPE(UI::Menu::MenuBody, "UI.Menu.MenuBody")
ENGINE_REGISTER_TYPE(UI::Menu::MenuBodyRow, "UI.Menu.MenuBodyRow")

namespace UI::Menu {

void MenuBody::Init(Menu& menu, TabType type, std::vector<int32_t> presets) {
  menu_ = engine::Ref<Menu>(menu);
  gameObject().SetName(std::string(TabTypeName(type)));
  allowedResizerPresets = std::move(presets);
  if (ResizeControllers::RectResizer* resizer = menu.ResizeController()) {
    resizer->OnResizeStart.AddListener(*this, [this] { SetRowsVisible(true); });
    resizer->OnResizeFinish.AddListener(*this, [this] { OnLayoutChanged(); });
  }
  Init();
}

Menu* MenuBody::GetMenu() const {
  return menu_.Get();
}

void MenuBody::OnEnable() {
  if (Menu* menu = menu_.Get()) menu->SetActiveMenuBody(this);
}

void MenuBody::OnDisable() {
  hideScrollRoutine_ = {};
  if (engine::ui::Graphic* bar = scrollBarView.Get()) {
    engine::Color c = bar->color();
    c.a = 0.0f;
    bar->SetColor(c);
  }
}

void MenuBody::ReportInteractables(int32_t count) {
  const Menu* menu = menu_.Get();
  if ((menu && menu->IsUIBusy()) && count >= interactablesCount_) return;
  if (count == interactablesCount_) return;
  interactablesCount_ = count;
  onMissed_.Invoke(count);
}

void MenuBody::RefillSeparators(int32_t separationsCount) {
  for (const engine::Ref<engine::GameObject>& line : separationLines_)
    if (engine::GameObject* o = line.Get()) engine::Object::Destroy(o);
  separationLines_.clear();
  engine::Template* source = separationLineUiTemplate.Get();
  if (!source) return;
  for (int32_t i = 0; i < separationsCount; ++i)
    if (engine::GameObject* o = engine::Instantiate(*source, ItemsTransform()))
      separationLines_.emplace_back(o);
}

void MenuBody::UpdateItemsSeparations() {
  for (size_t i = 0; i < separationLines_.size(); ++i)
    if (engine::GameObject* o = separationLines_[i].Get())
      o->transform().SetSiblingIndex(1 + 2 * i);
}

void MenuBody::SetRowsVisible(bool enabled) {
  engine::Transform* place = ItemsTransform();
  if (!place) return;
  for (size_t i = 0; i < place->childCount(); ++i)
    place->GetChild(i).gameObject().SetActive(enabled);
}

void MenuBody::ShowScroll() {
  if (!scrollBarView.Get()) return;
  if (hideScrollRoutine_)
    hideScrollTime_ = engine::Time::time() + scrollBarFadeTime;
  else
    hideScrollRoutine_ = StartCoroutine(HideScroll());
}

engine::Routine MenuBody::HideScroll() {
  hideScrollTime_ = engine::Time::time() + scrollBarFadeTime;
  for (;;) {
    engine::ui::Graphic* bar = scrollBarView.Get();
    if (!bar) break;
    engine::Color c = bar->color();
    const bool ahead = hideScrollTime_ > engine::Time::time();
    if (!ahead && c.a <= 1.0f / 4096.0f) break;
    c.a = std::clamp(c.a + (ahead ? 1.0f : -1.0f) * engine::Time::deltaTime(), 0.0f, 1.0f);
    bar->SetColor(c);
    co_await engine::NextFrame{};
  }
  hideScrollRoutine_ = {};
}

// ---- MenuBodyRow ----

void MenuBodyRow::Init(MenuBody& menuBody, Gameplay::Building* building) {
  body_ = engine::Ref<MenuBody>(menuBody);
  building_ = engine::Ref<Gameplay::Building>(building);
}

Gameplay::Building* MenuBodyRow::CurrentBuilding() const {
  return building_.Get();
}

void MenuBodyRow::SetRepeat(RepeatFunction repeatFunction) {
  if (repeatRoutine_) StopCoroutine(repeatRoutine_);
  repeatRoutine_ = {};
  Menu* menu = body_.Get() ? body_->GetMenu() : nullptr;
  const bool start = static_cast<bool>(repeatFunction);
  if (start) {
    repeatRoutine_ = StartCoroutine(Repeat(std::move(repeatFunction)));
    if (!holdsBusy_ && menu) {
      holdsBusy_ = true;
      menu->RetainUIBusy();
    }
  } else if (holdsBusy_) {
    holdsBusy_ = false;
    if (menu) menu->ReleaseUIBusy();
  }
  OnRepeatChanged.Invoke(start);
}

void MenuBodyRow::OnDestroy() {
  if (holdsBusy_) {
    holdsBusy_ = false;
    if (Menu* menu = body_.Get() ? body_->GetMenu() : nullptr) menu->ReleaseUIBusy();
  }
}

engine::Routine MenuBodyRow::Repeat(RepeatFunction function) {
  double c = 1.0;
  double r = repeatsPerSecondMin;
  co_await engine::NextFrame{};
  for (;;) {
    const double dt = engine::Time::deltaTime();
    r += repeatsAcceleration * dt;
    c += r * dt;
    if (c >= 1.0) {
      const double whole = std::floor(c);
      c -= whole;
      if (!function(static_cast<int32_t>(whole))) {
        c = 1.0;
        r = repeatsPerSecondMin;
      }
    }
    co_await engine::NextFrame{};
  }
}

}  // namespace UI::Menu
