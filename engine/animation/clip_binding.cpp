#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/animation/clip_binding_private.h"
#include "engine/core/behaviour.h"
#include "engine/core/json_reader.h"
#include "engine/core/json_text.h"
#include "engine/core/json_writer.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"

namespace engine {

namespace {

int AxisOf(std::string_view name) {
  if (name == "x") return 0;
  if (name == "y") return 1;
  if (name == "z") return 2;
  if (name == "w") return 3;
  return -1;
}

// "localPosition.x" -> channel and axis; false for anything else.
template <class Channel>
bool TransformChannel(std::string_view property, Channel& channel, int& axis) {
  // The last dot splits off the axis: "localPosition.x" gives the head "localPosition" and axis 0.
  const size_t dot = property.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view head = property.substr(0, dot);
  axis = AxisOf(property.substr(dot + 1));
  if (axis < 0) return false;
  // Only rotation has a w: "localPosition.w" gives axis 3, matches no branch and is refused.
  if (head == "localPosition" && axis < 3) {
    channel = Channel::Position;
  } else if (head == "localScale" && axis < 3) {
    channel = Channel::Scale;
  } else if (head == "localRotation") {
    channel = Channel::Rotation;
  } else if (head == "localEulerAngles" && axis < 3) {
    channel = Channel::Euler;
  } else {
    return false;
  }
  return true;
}

// Cuts at each dot and keeps empty parts: "a.b" gives {"a", "b"} and "a." gives {"a", ""}. For the
// last part dot is npos, and npos - start is at least the length left, so substr takes the rest.
std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t dot = path.find('.', start);
    parts.push_back(path.substr(start, dot - start));
    if (dot == std::string::npos) return parts;
    start = dot + 1;
  }
}

}  // namespace

// Writes the whole component to JSON and walks the property's parts down it. Only object members
// can be followed, so a path into an array fails. On failure entry may be partly filled; Bind then
// drops it.
bool ClipBinding::BindField(Component& component, const std::string& property, Entry& entry) const {
  const TypeInfo& type = component.GetType();
  if (!type.readFields || !type.writeFields || property.empty()) return false;
  // The field's current value tells its kind: a JSON bool, or a number.
  JsonWriter writer(false);
  type.writeFields(component, writer);
  nlohmann::json fields;
  if (!JsonText::Parse(writer.Take(), fields, nullptr)) return false;
  entry.path = Split(property);
  const nlohmann::json* at = &fields;
  for (const std::string& part : entry.path) {
    if (!at->is_object()) return false;
    const auto member = at->find(part);
    if (member == at->end()) return false;
    at = &*member;
  }
  if (at->is_boolean()) {
    entry.kind = FieldKind::Bool;
  } else if (at->is_number()) {
    entry.kind = FieldKind::Number;
  } else {
    return false;
  }
  return true;
}

void ClipBinding::WriteField(Component& component, Entry& entry, float value) {
  // Wraps the leaf from the innermost name outwards: the path {"color", "r"} with 0.5 becomes
  // {"color": {"r": 0.5}}.
  const auto document = [&entry](nlohmann::json leaf) {
    for (auto part = entry.path.rbegin(); part != entry.path.rend(); ++part) {
      nlohmann::json outer = nlohmann::json::object();
      outer[*part] = std::move(leaf);
      leaf = std::move(outer);
    }
    return leaf;
  };
  const TypeInfo& type = component.GetType();
  JsonReader reader;
  switch (entry.kind) {
    case FieldKind::Bool:
      type.readFields(component, reader, document(value > 0.5f));
      return;
    case FieldKind::Number:
      // An integer field refuses a fraction; from then on this entry writes whole numbers.
      if (type.readFields(component, reader, document(static_cast<double>(value))) ||
          value == std::trunc(value))
        return;
      // Reached only when a fraction was refused: 2.5 turns the entry to Integer and falls through
      // to write 2 in the same call. A refused whole value returns above and leaves the kind
      // alone, as its failure says nothing about fractions.
      entry.kind = FieldKind::Integer;
      [[fallthrough]];
    case FieldKind::Integer:
      type.readFields(component, reader, document(static_cast<double>(std::nearbyint(value))));
      return;
  }
}

void ClipBinding::Bind(const AnimationClip& clip, GameObject& root) {
  if (clip_ == &clip && curveCount_ == clip.curves.size()) return;
  clip_ = &clip;
  curveCount_ = clip.curves.size();
  entries_.clear();
  for (size_t i = 0; i < clip.curves.size(); ++i) {
    const AnimationClipCurve& c = clip.curves[i];
    GameObject* target = &root;
    if (!c.path.empty()) {
      Transform* found = root.transform().Find(c.path);
      if (!found) continue;
      target = &found->gameObject();
    }
    Entry entry;
    entry.curve = i;
    if (c.type == GameObject::StaticType().fullName) {
      if (c.property != "active") continue;
      entry.component = Ref<Component>(&target->transform());
      entry.channel = Channel::Active;
      entries_.push_back(entry);
      continue;
    }
    const TypeInfo* type = TypeRegistry::Find(c.type);
    Component* component = type ? target->GetComponent(*type) : nullptr;
    if (!component) continue;
    entry.component = Ref<Component>(component);
    if (component->IsA<Transform>()) {
      if (!TransformChannel(c.property, entry.channel, entry.axis)) continue;
    } else if (c.property == "enabled" && component->IsA<Behaviour>()) {
      entry.channel = Channel::Enabled;
    } else if (!BindField(*component, c.property, entry)) {
      // A UI rect's clip names the rect for the scale and rotation its object's transform
      // holds: the transform's channels, where the component has no field of that name.
      if (!TransformChannel(c.property, entry.channel, entry.axis)) continue;
      entry.component = Ref<Component>(&target->transform());
    }
    entries_.push_back(std::move(entry));
  }
}

void ClipBinding::Apply(const AnimationClip& clip, float time, std::vector<GameObject*>& touched) {
  // Transform channels are gathered per transform and written whole once, so that a rotation
  // sees all its components and each transform is marked changed once.
  struct PendingTransform {
    Transform* transform;
    Vector3 position;
    Vector3 scale;
    Quaternion rotation;
    Vector3 euler;
    bool hasPosition = false;
    bool hasScale = false;
    bool hasRotation = false;
    bool hasEuler = false;
  };
  std::vector<PendingTransform> pending;
  // Finds or adds the record of a transform, seeded with its current values so that a curve for x
  // alone leaves y and z as they are. The reference lasts only until the next call, which may grow
  // the vector.
  const auto of = [&pending](Transform& t) -> PendingTransform& {
    for (PendingTransform& p : pending)
      if (p.transform == &t) return p;
    pending.push_back({&t, t.localPosition.get(), t.localScale.get(), t.localRotation.get(),
                       t.localEulerAngles()});
    return pending.back();
  };
  for (Entry& entry : entries_) {
    Component* component = entry.component.Get();
    // A null component or an index past the clip's curves skips this entry only; the rest are
    // still written.
    if (!component || entry.curve >= clip.curves.size()) continue;
    const float value = clip.curves[entry.curve].curve.Evaluate(time);
    switch (entry.channel) {
      case Channel::Field:
        WriteField(*component, entry, value);
        break;
      case Channel::Position: {
        PendingTransform& p = of(*static_cast<Transform*>(component));
        p.position[entry.axis] = value;
        p.hasPosition = true;
        break;
      }
      case Channel::Scale: {
        PendingTransform& p = of(*static_cast<Transform*>(component));
        p.scale[entry.axis] = value;
        p.hasScale = true;
        break;
      }
      case Channel::Rotation: {
        PendingTransform& p = of(*static_cast<Transform*>(component));
        float* channels[] = {&p.rotation.x, &p.rotation.y, &p.rotation.z, &p.rotation.w};
        *channels[entry.axis] = value;
        p.hasRotation = true;
        break;
      }
      case Channel::Euler: {
        PendingTransform& p = of(*static_cast<Transform*>(component));
        p.euler[entry.axis] = value;
        p.hasEuler = true;
        break;
      }
      case Channel::Active:
        component->gameObject().SetActive(value > 0.5f);
        break;
      case Channel::Enabled:
        static_cast<Behaviour*>(component)->SetEnabled(value > 0.5f);
        break;
    }
    GameObject* go = &component->gameObject();
    if (std::find(touched.begin(), touched.end(), go) == touched.end()) touched.push_back(go);
  }
  // Euler angles are set last, so they are applied over a localRotation animated on the same
  // transform. The quaternion is normalised because its components come from separate curves and
  // need not form a unit length together.
  for (const PendingTransform& p : pending) {
    if (p.hasPosition) p.transform->localPosition = p.position;
    if (p.hasScale) p.transform->localScale = p.scale;
    if (p.hasRotation) p.transform->localRotation = p.rotation.normalized();
    if (p.hasEuler) p.transform->SetLocalEulerAngles(p.euler);
  }
}

}  // namespace engine
