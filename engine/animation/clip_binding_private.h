// ClipBinding: the curves of one clip resolved against one animated root: for each curve the
// component it writes and how. Built when a state first plays and again when its clip's curve
// list changes; curves whose object, component or field is missing are left out, as a clip may
// animate parts that a copy of the object lacks.
//
// Transform channels ("localScale.x", ...) named on another component of the object (a UI
// rect's clip) write that object's Transform when the component has no such field.
//
// Fields are written through the type's registered field reader (the same one content uses),
// one member at a time: a bool field takes values above 0.5 as true, an integer field the
// value rounded half to even, float and double fields the value itself.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {

class ClipBinding {
 public:
  /// Resolves the curves of `clip` against `root` unless they are resolved already.
  void Bind(const AnimationClip& clip, GameObject& root);
  /// Writes every bound curve at `time` and adds each object written to `touched` (once).
  void Apply(const AnimationClip& clip, float time, std::vector<GameObject*>& touched);

 private:
  enum class Channel { Field, Position, Scale, Rotation, Euler, Active, Enabled };
  enum class FieldKind { Bool, Number, Integer };
  struct Entry {
    size_t curve = 0;
    Ref<Component> component;
    Channel channel = Channel::Field;
    int axis = 0;
    std::vector<std::string> path;
    FieldKind kind = FieldKind::Number;
  };

  bool BindField(Component& component, const std::string& property, Entry& entry) const;
  static void WriteField(Component& component, Entry& entry, float value);

  const AnimationClip* clip_ = nullptr;
  size_t curveCount_ = 0;
  std::vector<Entry> entries_;
};

}  // namespace engine
