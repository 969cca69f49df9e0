// ConsoleOnScreen: the log on screen for developer runs. Every engine log line, from any thread,
// is queued; each frame the queue is moved into the list, a line equal to the last one only
// counting up. The back-quote key (or a shake of the device) shows the console: a window of its
// own canvas with the list, a toolbar (Clear, one filter per log type, Collapse) and a title
// bar that drags it. Only the rows in view are laid out, however long the list.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/input/key_code.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "sdk/tools/concurrent_queue.h"
#include "sdk/tools/log.h"

namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace Tolvenex {

class ConsoleOnScreen : public engine::Behaviour {
  ENGINE_TYPE(ConsoleOnScreen, engine::Behaviour)

 public:
  struct Label {
    const char* text;
    const char* tooltip;
  };
  static constexpr Label clearLabel{"Clear", "Clear the contents of the console."};
  static constexpr Label collapseLabel{"Collapse", "Hide repeated messages."};
  static constexpr const char* windowTitle = "Console";
  /// Indexed by LogType.
  static const std::array<engine::Color, 5> logTypeColors;

  engine::KeyCode toggleKey = engine::KeyCode::BackQuote;
  bool openOnStart = true;
  bool shakeToOpen = true;
  /// Compared with the squared length of the device's acceleration.
  float shakeAcceleration = 3.0f;
  bool restrictLogCount = false;
  int32_t maxLogCount = 1000;

  bool isCollapsed = false;
  bool isVisible = false;
  std::vector<Log> logs;
  ConcurrentQueue<Log> queuedLogs;
  /// Offset of the list from its top, in pixels.
  engine::Vector2 scrollPosition;
  /// Within the window, from its top-left corner; only its height and the window's width count.
  engine::Rect titleBarRect{0, 0, 10000, 20};
  /// In screen pixels from the top-left corner; set from the screen when the console wakes.
  engine::Rect windowRect;
  /// Indexed by LogType: whether lines of that type are listed.
  std::array<bool, 5> logTypeFilters{true, true, true, true, true};

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("toggleKey", toggleKey);
    v("openOnStart", openOnStart);
    v("shakeToOpen", shakeToOpen);
    v("shakeAcceleration", shakeAcceleration);
    v("restrictLogCount", restrictLogCount);
    v("maxLogCount", maxLogCount);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  /// Moves every queued line into the list.
  void DrainQueue();
  struct ShownRow {
    std::string message;
    int32_t count = 0;  ///< In the count box; 0 while expanded (no box).
    LogType type = LogType::Log;
  };
  /// The rows in view, top first, as last drawn.
  const std::vector<ShownRow>& VisibleRows() const { return visibleRows_; }
  /// Empties the list (the Clear button).
  void Clear();
  void SetCollapsed(bool collapsed);
  void SetFilter(LogType type, bool shown);

 private:
  struct Row {
    engine::Ref<engine::ui::RectTransform> rect;
    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::ui::RectTransform> textRect;
    engine::Ref<engine::GameObject> countBox;
    engine::Ref<engine::ui::Text> count;
  };
  struct ToolbarButton {
    engine::Ref<engine::ui::Image> background;
    bool on = false;
  };

  void Add(Log entry);
  void BuildView();
  void LayoutWindow();
  void Redraw();
  /// Rows of the list as filtered and collapsed: entry index and repetition.
  void ListRows(std::vector<std::pair<size_t, int32_t>>& rows) const;
  void ScrollBy(float pixels);
  void DragWindow(engine::Vector2 screenDelta);
  void ShowToolbarState(ToolbarButton& button, bool on);

  uint64_t listener_ = 0;
  bool dirty_ = true;
  bool followBottom_ = true;
  engine::Vector2 screenSize_;
  engine::Ref<engine::GameObject> window_;
  engine::Ref<engine::ui::RectTransform> windowRectTransform_;
  engine::Ref<engine::ui::RectTransform> titleBar_;
  engine::Ref<engine::ui::RectTransform> list_;
  std::vector<Row> rows_;
  std::array<ToolbarButton, 5> filterButtons_;
  ToolbarButton collapseButton_;
  std::vector<ShownRow> visibleRows_;
};

}  // namespace Tolvenex
