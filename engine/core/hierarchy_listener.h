// One listener told of every change to where objects hang or whether they are active: the top
// object of each placement, reparenting or switch on or off, after that change's callbacks, and
// an active object given a component that is not a behaviour (a rect transform). The UI follows
// it, so that a frame walks only the rects that changed.
#pragma once

namespace engine {

class GameObject;

using HierarchyListener = void (*)(GameObject& changed);

/// Null removes it.
void SetHierarchyListener(HierarchyListener listener);
void NotifyHierarchyChanged(GameObject& changed);

}  // namespace engine
