/*
 * Works out how many columns and rows the children need, reports the space for them, then puts
 * each child into a cell. Cells all have the same size, and the children's own sizes are not asked
 * for. A flexible grid derives its row count from the current width of the rect, so the width must
 * be set before the vertical input is calculated. Both coordinates are placed in the vertical
 * pass.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/ui/rect_transform.h"

ENGINE_REGISTER_TYPE(engine::ui::GridLayoutGroup, "Engine.UI.GridLayoutGroup")

namespace engine::ui {

namespace {
// Rounds up for n of 0 or more and positive d: 7 children in 3 columns need 2 + 1 = 3 rows, and 0
// children need 0.
int CeilDiv(int n, int d) {
  return n / d + (n % d > 0 ? 1 : 0);
}
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int n = static_cast<int>(rectChildren().size());
  int minColumns = 1, preferredColumns = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = constraintCount_;
  } else if (constraint_ == Constraint::FixedRowCount) {
    minColumns = preferredColumns = CeilDiv(n, constraintCount_);
  } else {
    // A flexible grid prefers to be about square: 10 children ask for 4 columns, while the minimum
    // stays at 1.
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  }
  const float pad = static_cast<float>(padding().horizontal());
  // Every column brings one spacing, so the last is taken off: padding 20 and 3 columns of 100
  // with spacing 10 give 20 + 330 - 10 = 340.
  SetLayoutInputForAxis(pad + (cellSize_.x + spacing_.x) * minColumns - spacing_.x,
                        pad + (cellSize_.x + spacing_.x) * preferredColumns - spacing_.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int n = static_cast<int>(rectChildren().size());
  int minRows = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    minRows = CeilDiv(n, constraintCount_);
  } else if (constraint_ == Constraint::FixedRowCount) {
    minRows = constraintCount_;
  } else {
    const float width = rect().rect().width;
    // Adding one spacing makes up for the last column having none: width 320, cells of 100 and
    // spacing 10 give 330 / 110 = 3 columns. The 0.001 keeps rounding errors from losing a column
    // that just fits.
    const int columns = std::max(
        1, static_cast<int>(std::floor((width - padding().horizontal() + spacing_.x + 0.001f) /
                                       (cellSize_.x + spacing_.x))));
    minRows = CeilDiv(n, columns);
  }
  const float space = padding().vertical() + (cellSize_.y + spacing_.y) * minRows - spacing_.y;
  SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const auto& children = rectChildren();
  const int n = static_cast<int>(children.size());
  if (axis == 0) return;  // both axes are placed together once widths are known
  const Rect r = rect().rect();
  int countX = 1, countY = 1;
  auto fit = [&](float size, float cell, float space, int pad) {
    // Cells that take up no room fit in any number; the clamps below bring the count down to the
    // children there are.
    if (cell + space <= 0) return INT_MAX;
    return std::max(1,
                    static_cast<int>(std::floor((size - pad + space + 0.001f) / (cell + space))));
  };
  if (constraint_ == Constraint::FixedColumnCount) {
    countX = constraintCount_;
    // When all children fit in one row, countY keeps its 1.
    if (n > countX) countY = CeilDiv(n, countX);
  } else if (constraint_ == Constraint::FixedRowCount) {
    countY = constraintCount_;
    if (n > countY) countX = CeilDiv(n, countY);
  } else {
    countX = fit(r.width, cellSize_.x, spacing_.x, padding().horizontal());
    countY = fit(r.height, cellSize_.y, spacing_.y, padding().vertical());
  }
  // The remainder picks left or right and the quotient upper or lower: LowerRight is 3, which
  // gives 1 and 1.
  const int cornerX = static_cast<int>(startCorner_) % 2;
  const int cornerY = static_cast<int>(startCorner_) / 2;
  // perMainAxis is where filling wraps, while actualX and actualY limit the grid to what the
  // children need: room for 5 columns with 3 children gives an actualX of 3, so alignment and
  // mirroring go by 3.
  int perMainAxis, actualX, actualY;
  if (startAxis_ == Axis::Horizontal) {
    perMainAxis = countX;
    actualX = std::clamp(countX, 1, std::max(1, n));
    actualY = std::clamp(countY, 1, std::max(1, CeilDiv(n, std::max(1, perMainAxis))));
  } else {
    perMainAxis = countY;
    actualY = std::clamp(countY, 1, std::max(1, n));
    actualX = std::clamp(countX, 1, std::max(1, CeilDiv(n, std::max(1, perMainAxis))));
  }
  const Vector2 required{actualX * cellSize_.x + (actualX - 1) * spacing_.x,
                         actualY * cellSize_.y + (actualY - 1) * spacing_.y};
  const Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
  for (int i = 0; i < n; ++i) {
    int x, y;
    // With 3 per row, child 4 lands in column 1 of row 1, both counted from 0.
    if (startAxis_ == Axis::Horizontal) {
      x = i % perMainAxis;
      y = i / perMainAxis;
    } else {
      x = i / perMainAxis;
      y = i % perMainAxis;
    }
    // Starting from the right mirrors the column: of 3 columns, 0 becomes 2.
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    SetChildAlongAxis(*children[i], 0, start.x + (cellSize_.x + spacing_.x) * x, cellSize_.x);
    SetChildAlongAxis(*children[i], 1, start.y + (cellSize_.y + spacing_.y) * y, cellSize_.y);
  }
}

}  // namespace engine::ui
