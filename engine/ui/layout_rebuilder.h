// LayoutRebuilder: queues and runs layout rebuilds. Marking a rect for rebuild walks up to the
// topmost ancestor in an unbroken chain of layout groups and queues a rebuild of that root for
// the next canvas update; ForceRebuildLayoutImmediate runs one at once.
#pragma once

namespace engine::ui {

class RectTransform;

class LayoutRebuilder {
 public:
  static void MarkLayoutForRebuild(RectTransform& rect);
  /// Every element of the subtree computes its input, then every controller sets sizes:
  /// horizontal first, then vertical.
  static void ForceRebuildLayoutImmediate(RectTransform& layoutRoot);
};

}  // namespace engine::ui
