// The layout roots queued for the next canvas update.
#pragma once

namespace engine::ui {

class RectTransform;

void QueueLayoutRoot(RectTransform& root);

}  // namespace engine::ui
