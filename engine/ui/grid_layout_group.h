// GridLayoutGroup: children in cells of cellSize, spacing apart, filled from startCorner along
// startAxis; the constraint fixes the number of columns or rows (else as many columns as fit).
#pragma once

#include "engine/math/vector2.h"
#include "engine/ui/layout_group.h"

namespace engine::ui {

class GridLayoutGroup : public LayoutGroup {
  ENGINE_TYPE(GridLayoutGroup, LayoutGroup)

 public:
  // The numbers matter: SetCellsAlongAxis takes the value modulo 2 for right and divided by 2 for
  // lower.
  enum class Corner : int32_t { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis : int32_t { Horizontal = 0, Vertical = 1 };
  // Flexible leaves constraintCount_ unused.
  enum class Constraint : int32_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  Vector2 cellSize() const { return cellSize_; }
  void SetCellSize(const Vector2& v) { SetProperty(cellSize_, v); }
  Vector2 spacing() const { return spacing_; }
  void SetSpacing(const Vector2& v) { SetProperty(spacing_, v); }
  Corner startCorner() const { return startCorner_; }
  void SetStartCorner(Corner v) { SetProperty(startCorner_, v); }
  Axis startAxis() const { return startAxis_; }
  void SetStartAxis(Axis v) { SetProperty(startAxis_, v); }
  Constraint constraint() const { return constraint_; }
  void SetConstraint(Constraint v) { SetProperty(constraint_, v); }
  int constraintCount() const { return constraintCount_; }
  /// At least 1.
  void SetConstraintCount(int v) { SetProperty(constraintCount_, v < 1 ? 1 : v); }

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  // Places nothing, as SetCellsAlongAxis returns at once for axis 0.
  void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
  // Sets position and size on both axes, so a child's x also changes only in this pass.
  void SetLayoutVertical() override { SetCellsAlongAxis(1); }

  template <class V>
  void Fields(V& v) {
    LayoutGroup::Fields(v);
    v("cellSize", cellSize_);
    v("spacing", spacing_);
    v("startCorner", startCorner_);
    v("startAxis", startAxis_);
    v("constraint", constraint_);
    v("constraintCount", constraintCount_);
  }

 private:
  void SetCellsAlongAxis(int axis);

  // Given to every child as its size, whatever the child itself would prefer.
  Vector2 cellSize_{100.0f, 100.0f};
  // Lies between neighbouring cells only; the outer edges get the padding.
  Vector2 spacing_{0.0f, 0.0f};
  Corner startCorner_ = Corner::UpperLeft;
  // Horizontal fills a row before starting the next, Vertical a column.
  Axis startAxis_ = Axis::Horizontal;
  Constraint constraint_ = Constraint::Flexible;
  // The layout divides by this under a fixed constraint, which is why the setter keeps it at 1 or
  // more.
  int constraintCount_ = 2;
};

}  // namespace engine::ui
