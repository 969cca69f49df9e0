#include "sdk/tools/console_on_screen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/log/log_listeners.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_screen.h"
#include "sdk/tools/console_pointer_area.h"

namespace Tolvenex {
namespace {

using engine::Color;
using engine::Vector2;
namespace ui = engine::ui;

// Above every window and toast of the game.
constexpr int kSortingOrder = 32000;
constexpr float kMargin = 20.0f;
constexpr int32_t kFontSize = 14;
constexpr float kRowHeight = 18.0f;
constexpr float kToolbarHeight = 26.0f;
constexpr float kCountBoxWidth = 44.0f;
constexpr float kWheelStep = 3.0f * kRowHeight;
// A row is one line: no screen shows more of a message than this.
constexpr size_t kRowCodePoints = 1000;

const Color kWindowColour{0.06f, 0.07f, 0.1f, 0.9f};
const Color kTitleColour{0.16f, 0.18f, 0.25f, 1.0f};
const Color kButtonOff{0.2f, 0.22f, 0.28f, 1.0f};
const Color kButtonOn{0.33f, 0.45f, 0.7f, 1.0f};
const Color kCountBoxColour{0.25f, 0.27f, 0.33f, 1.0f};
const Color kLabelColour{0.92f, 0.93f, 0.96f, 1.0f};

ui::RectTransform& AddPart(engine::Transform& parent, std::string name) {
  auto& object = engine::GameObject::Create(std::move(name), &parent);
  return *object.AddComponent<ui::RectTransform>();
}

void Stretch(ui::RectTransform& rect, Vector2 offsetMin, Vector2 offsetMax) {
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetOffsetMin(offsetMin);
  rect.SetOffsetMax(offsetMax);
}

/// A strip along the top of its parent, `top` pixels down, `height` tall.
void TopStrip(ui::RectTransform& rect, float top, float height) {
  rect.SetAnchorMin({0, 1});
  rect.SetAnchorMax({1, 1});
  rect.SetPivot({0.5f, 1});
  rect.SetSizeDelta({0, height});
  rect.SetAnchoredPosition({0, -top});
}

ui::Text& AddLabel(ui::RectTransform& parent, std::string name, std::string text,
                   ui::TextAnchor alignment) {
  ui::RectTransform& rect = AddPart(parent.transform(), std::move(name));
  Stretch(rect, {4, 0}, {-4, 0});
  auto& label = *rect.gameObject().AddComponent<ui::Text>();
  label.SetFontSize(kFontSize);
  label.SetSupportRichText(false);
  label.SetAlignment(alignment);
  label.SetHorizontalOverflow(ui::HorizontalWrapMode::Overflow);
  label.SetVerticalOverflow(ui::VerticalWrapMode::Overflow);
  label.SetColor(kLabelColour);
  label.SetRaycastTarget(false);
  label.SetText(std::move(text));
  return label;
}

std::string RowText(const Log& entry) {
  std::string text = entry.GetTruncatedMessage();
  size_t bytes = 0;
  for (size_t points = 0; bytes < text.size() && points < kRowCodePoints; ++points) {
    ++bytes;
    while (bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80)
      ++bytes;
  }
  text.resize(bytes);
  return text;
}

}  // namespace

const std::array<Color, 5> ConsoleOnScreen::logTypeColors = {
    Color::red,     // Error
    Color::white,   // Assert
    Color::yellow,  // Warning
    Color::white,   // Log
    Color::red,     // Exception
};

void ConsoleOnScreen::Awake() {
  isVisible = openOnStart;
  screenSize_ = ui::UIScreen::size();
  windowRect = {kMargin, kMargin, screenSize_.x - 2 * kMargin, screenSize_.y - 2 * kMargin};
  BuildView();
}

void ConsoleOnScreen::OnEnable() {
  // The listener runs on whichever thread logs, under the log's lock; removing it takes that
  // lock too, so no call is under way once OnDisable has returned.
  ConcurrentQueue<Log>* queue = &queuedLogs;
  listener_ = engine::LogListeners::Add([queue](engine::LogLevel level, std::string_view message) {
    queue->Enqueue(Log{1, std::string(message), {}, LogTypeOf(level)});
  });
}

void ConsoleOnScreen::OnDisable() {
  engine::LogListeners::Remove(listener_);
  listener_ = 0;
}

void ConsoleOnScreen::Update() {
  DrainQueue();
  if (engine::Input::GetKeyDown(toggleKey)) isVisible = !isVisible;
  if (shakeToOpen && engine::Input::acceleration().sqrMagnitude() > shakeAcceleration)
    isVisible = true;
  if (engine::GameObject* window = window_.Get())
    if (window->activeSelf() != isVisible) window->SetActive(isVisible);
  if (isVisible) Redraw();
}

void ConsoleOnScreen::DrainQueue() {
  Log entry;
  while (queuedLogs.TryDequeue(entry))
    Add(std::move(entry));
}

void ConsoleOnScreen::Add(Log entry) {
  dirty_ = true;
  if (!logs.empty() && logs.back().Equals(entry)) {
    Log counted = logs.back();
    ++counted.count;
    logs.back() = std::move(counted);
    return;
  }
  logs.push_back(std::move(entry));
  if (restrictLogCount && maxLogCount >= 0 && logs.size() > static_cast<size_t>(maxLogCount))
    logs.erase(logs.begin(), logs.end() - maxLogCount);
}

void ConsoleOnScreen::Clear() {
  logs.clear();
  dirty_ = true;
}

void ConsoleOnScreen::SetCollapsed(bool collapsed) {
  isCollapsed = collapsed;
  ShowToolbarState(collapseButton_, collapsed);
  dirty_ = true;
}

void ConsoleOnScreen::SetFilter(LogType type, bool shown) {
  const auto index = static_cast<size_t>(type);
  if (index >= logTypeFilters.size()) return;
  logTypeFilters[index] = shown;
  ShowToolbarState(filterButtons_[index], shown);
  dirty_ = true;
}

void ConsoleOnScreen::ShowToolbarState(ToolbarButton& button, bool on) {
  button.on = on;
  if (ui::Image* background = button.background.Get())
    background->SetColor(on ? kButtonOn : kButtonOff);
}

void ConsoleOnScreen::BuildView() {
  auto& root = *gameObject().AddComponent<ui::RectTransform>();
  auto& canvas = *gameObject().AddComponent<ui::Canvas>();
  canvas.SetSortingOrder(kSortingOrder);
  gameObject().AddComponent<ui::GraphicRaycaster>();
  const engine::Ref<ConsoleOnScreen> self(this);

  ui::RectTransform& window = AddPart(root.transform(), "Window");
  window.SetAnchorMin({0, 1});
  window.SetAnchorMax({0, 1});
  window.SetPivot({0, 1});
  window.gameObject().AddComponent<ui::Image>()->SetColor(kWindowColour);
  window_ = &window.gameObject();
  windowRectTransform_ = &window;

  ui::RectTransform& title = AddPart(window.transform(), "TitleBar");
  TopStrip(title, titleBarRect.y, titleBarRect.height);
  title.gameObject().AddComponent<ui::Image>()->SetColor(kTitleColour);
  AddLabel(title, "Title", windowTitle, ui::TextAnchor::MiddleLeft);
  ui::Text& tooltip = AddLabel(title, "Tooltip", "", ui::TextAnchor::MiddleRight);
  tooltip.SetColor({0.7f, 0.74f, 0.82f, 1.0f});
  auto& drag = *title.gameObject().AddComponent<ConsolePointerArea>();
  drag.onDrag = [self](Vector2 delta) {
    if (ConsoleOnScreen* console = self.Get()) console->DragWindow(delta);
  };
  titleBar_ = &title;

  ui::RectTransform& list = AddPart(window.transform(), "List");
  Stretch(list, {0, kToolbarHeight}, {0, -titleBarRect.height});
  list.gameObject().AddComponent<ui::Image>()->SetColor({0, 0, 0, 0});
  list.gameObject().AddComponent<ui::RectMask2D>();
  auto& scroll = *list.gameObject().AddComponent<ConsolePointerArea>();
  scroll.onDrag = [self](Vector2 delta) {
    if (ConsoleOnScreen* console = self.Get()) console->ScrollBy(delta.y);
  };
  scroll.onScroll = [self](Vector2 wheel) {
    if (ConsoleOnScreen* console = self.Get()) console->ScrollBy(-wheel.y * kWheelStep);
  };
  list_ = &list;

  ui::RectTransform& toolbar = AddPart(window.transform(), "Toolbar");
  toolbar.SetAnchorMin({0, 0});
  toolbar.SetAnchorMax({1, 0});
  toolbar.SetPivot({0.5f, 0});
  toolbar.SetSizeDelta({0, kToolbarHeight});
  toolbar.SetAnchoredPosition({0, 0});
  // Clear, one filter per log type, Collapse: equal shares of the toolbar.
  constexpr int kButtons = 7;
  auto addButton = [&](int slot, const std::string& name, const char* hint,
                       std::function<void()> click) -> ui::Image& {
    ui::RectTransform& rect = AddPart(toolbar.transform(), name);
    rect.SetAnchorMin({static_cast<float>(slot) / kButtons, 0});
    rect.SetAnchorMax({static_cast<float>(slot + 1) / kButtons, 1});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetOffsetMin({2, 3});
    rect.SetOffsetMax({-2, -3});
    auto& background = *rect.gameObject().AddComponent<ui::Image>();
    background.SetColor(kButtonOff);
    auto& button = *rect.gameObject().AddComponent<ui::Button>();
    button.SetTransition(ui::Selectable::Transition::None);
    button.onClick().AddListener(*this, std::move(click));
    AddLabel(rect, "Label", name, ui::TextAnchor::MiddleCenter);
    auto& hover = *rect.gameObject().AddComponent<ConsolePointerArea>();
    const engine::Ref<ui::Text> tip(&tooltip);
    hover.onHover = [tip, hint](bool over) {
      if (ui::Text* text = tip.Get()) text->SetText(over ? hint : "");
    };
    return background;
  };
  addButton(0, clearLabel.text, clearLabel.tooltip, [this] { Clear(); });
  for (size_t type = 0; type < filterButtons_.size(); ++type) {
    const auto logType = static_cast<LogType>(type);
    const std::string name(LogTypeName(logType));
    filterButtons_[type].background = &addButton(
        static_cast<int>(type) + 1, name, "Show or hide this kind of message.",
        [this, logType] { SetFilter(logType, !logTypeFilters[static_cast<size_t>(logType)]); });
    ShowToolbarState(filterButtons_[type], logTypeFilters[type]);
  }
  collapseButton_.background = &addButton(kButtons - 1, collapseLabel.text, collapseLabel.tooltip,
                                          [this] { SetCollapsed(!isCollapsed); });
  ShowToolbarState(collapseButton_, isCollapsed);
  window.gameObject().SetActive(isVisible);
  LayoutWindow();
}

void ConsoleOnScreen::LayoutWindow() {
  ui::RectTransform* window = windowRectTransform_.Get();
  if (!window) return;
  window->SetAnchoredPosition({windowRect.x, -windowRect.y});
  window->SetSizeDelta({windowRect.width, windowRect.height});
  const float listHeight = std::max(0.0f, windowRect.height - titleBarRect.height - kToolbarHeight);
  const size_t wanted = static_cast<size_t>(std::ceil(listHeight / kRowHeight)) + 1;
  ui::RectTransform* list = list_.Get();
  if (!list) return;
  while (rows_.size() < wanted) {
    ui::RectTransform& rect = AddPart(list->transform(), "Row");
    TopStrip(rect, 0, kRowHeight);
    Row row;
    row.rect = &rect;
    row.text = &AddLabel(rect, "Message", "", ui::TextAnchor::MiddleLeft);
    row.textRect = row.text->gameObject().GetComponent<ui::RectTransform>();
    ui::RectTransform& box = AddPart(rect.transform(), "CountBox");
    box.SetAnchorMin({1, 0});
    box.SetAnchorMax({1, 1});
    box.SetPivot({1, 0.5f});
    box.SetSizeDelta({kCountBoxWidth, -2});
    box.SetAnchoredPosition({-4, 0});
    auto& boxImage = *box.gameObject().AddComponent<ui::Image>();
    boxImage.SetColor(kCountBoxColour);
    boxImage.SetRaycastTarget(false);
    row.countBox = &box.gameObject();
    row.count = &AddLabel(box, "Count", "", ui::TextAnchor::MiddleCenter);
    rows_.push_back(std::move(row));
  }
  dirty_ = true;
}

void ConsoleOnScreen::ListRows(std::vector<std::pair<size_t, int32_t>>& rows) const {
  rows.clear();
  for (size_t i = 0; i < logs.size(); ++i) {
    const auto type = static_cast<size_t>(logs[i].type);
    if (type < logTypeFilters.size() && !logTypeFilters[type]) continue;
    if (isCollapsed) {
      rows.emplace_back(i, 0);
      continue;
    }
    for (int32_t repeat = 0; repeat < logs[i].count; ++repeat)
      rows.emplace_back(i, repeat);
  }
}

void ConsoleOnScreen::ScrollBy(float pixels) {
  scrollPosition.y += pixels;
  followBottom_ = false;
  dirty_ = true;
}

void ConsoleOnScreen::DragWindow(Vector2 screenDelta) {
  // Keep the title bar on the screen, so that the window can always be dragged back.
  windowRect.x =
      std::clamp(windowRect.x + screenDelta.x, kMargin - windowRect.width, screenSize_.x - kMargin);
  windowRect.y = std::clamp(windowRect.y - screenDelta.y, 0.0f,
                            std::max(0.0f, screenSize_.y - titleBarRect.height));
  LayoutWindow();
}

void ConsoleOnScreen::Redraw() {
  const Vector2 screen = ui::UIScreen::size();
  if (screen.x != screenSize_.x || screen.y != screenSize_.y) {
    screenSize_ = screen;
    windowRect = {kMargin, kMargin, screen.x - 2 * kMargin, screen.y - 2 * kMargin};
    LayoutWindow();
  }
  if (!dirty_) return;
  dirty_ = false;
  std::vector<std::pair<size_t, int32_t>> rows;
  ListRows(rows);
  const float viewHeight = std::max(0.0f, windowRect.height - titleBarRect.height - kToolbarHeight);
  const float listHeight = static_cast<float>(rows.size()) * kRowHeight;
  const float bottom = std::max(0.0f, listHeight - viewHeight);
  // A list that fits, or a view left at its end, follows new lines.
  if (followBottom_ || viewHeight > listHeight) scrollPosition.y = 2147483648.0f;
  scrollPosition.y = std::clamp(scrollPosition.y, 0.0f, bottom);
  followBottom_ = scrollPosition.y >= bottom - 0.5f;

  const size_t first = static_cast<size_t>(scrollPosition.y / kRowHeight);
  const float shift = scrollPosition.y - static_cast<float>(first) * kRowHeight;
  visibleRows_.clear();
  for (size_t slot = 0; slot < rows_.size(); ++slot) {
    Row& row = rows_[slot];
    ui::RectTransform* rect = row.rect.Get();
    ui::Text* text = row.text.Get();
    if (!rect || !text) continue;
    const size_t index = first + slot;
    const float top = static_cast<float>(slot) * kRowHeight - shift;
    const bool shown = index < rows.size() && top < viewHeight;
    rect->gameObject().SetActive(shown);
    if (!shown) continue;
    rect->SetAnchoredPosition({0, -top});
    const Log& entry = logs[rows[index].first];
    std::string message = RowText(entry);
    text->SetText(message);
    text->SetColor(logTypeColors[static_cast<size_t>(entry.type) % logTypeColors.size()]);
    if (engine::GameObject* box = row.countBox.Get()) box->SetActive(isCollapsed);
    if (ui::Text* count = row.count.Get()) count->SetText(std::to_string(entry.count));
    // The message leaves room for the count box.
    if (ui::RectTransform* messageRect = row.textRect.Get())
      messageRect->SetOffsetMax({isCollapsed ? -(kCountBoxWidth + 8) : -4, 0});
    visibleRows_.push_back({std::move(message), isCollapsed ? entry.count : 0, entry.type});
  }
}

}  // namespace Tolvenex

ENGINE_REGISTER_TYPE(Tolvenex::ConsoleOnScreen, "Tolvenex.ConsoleOnScreen")
