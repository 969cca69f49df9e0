// The layout contracts. A layout element (an image, a text, a LayoutElement) reports minimum,
// preferred and flexible sizes; a layout controller (a layout group, a fitter) sets sizes and
// positions from them. A rebuild first asks every element of the subtree for its horizontal
// input (children before parents), then lets controllers set widths (parents before children),
// then the same for the vertical axis. A size of -1 means "not given" for a LayoutElement.
#pragma once

namespace engine::ui {

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() = 0;
  virtual void CalculateLayoutInputVertical() = 0;
  virtual float minWidth() const = 0;
  virtual float preferredWidth() const = 0;
  virtual float flexibleWidth() const = 0;
  virtual float minHeight() const = 0;
  virtual float preferredHeight() const = 0;
  virtual float flexibleHeight() const = 0;
  /// Among several elements on one object, the highest priority that gives a value wins.
  virtual int layoutPriority() const = 0;
};

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

/// Drives its own rect (fitters); runs before the object's other controllers.
class ILayoutSelfController : public ILayoutController {};

/// Drives its children's rects (layout groups).
class ILayoutGroup : public ILayoutController {};

/// An element its parent's layout group leaves out.
class ILayoutIgnorer {
 public:
  virtual ~ILayoutIgnorer() = default;
  virtual bool ignoreLayout() const = 0;
};

}  // namespace engine::ui
