#include "data/content/elements.h"

#include "engine/core/engine.h"
#include "engine/core/resources.h"

ENGINE_REGISTER_TYPE(Data::Elements, "Data.Elements")

namespace Data {

void Elements::OnEnable() {
  elements.clear();
  byName_.clear();
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) return;
  for (Element* element : engine->resources().LoadAll<Element>(AssetPath())) {
    byName_.try_emplace(element->name(), elements.size());
    elements.emplace_back(element);
  }
}

engine::Material* Elements::GetMaterialSolid(float alpha) const {
  return (alpha < 0.99f ? materialSolidTransparent : materialSolidOpaque).Get();
}

engine::Sprite* Elements::GetIcon(const engine::Color& color, bool& colorable) const {
  colorable = color.a > 0.1f;
  return (colorable ? iconColorable : iconMulticolor).Get();
}

engine::Sprite* Elements::GetIcon(const Element* element, const engine::Color& color,
                                  bool& colorable) const {
  engine::Sprite* icon = GetIcon(color, colorable);
  if (!colorable || !element) return icon;
  if (engine::Sprite* own = element->icon.Get()) return own;
  return icon;
}

Element* Elements::operator[](std::string_view name) const {
  const auto it = byName_.find(name);
  if (it == byName_.end()) return nullptr;
  if (Element* e = elements[it->second].Get(); e && e->name() == name) return e;
  // The indexed one is gone: the next of that name, if any, as an unindexed search would find.
  for (const auto& element : elements)
    if (Element* e = element.Get(); e && e->name() == name) return e;
  return nullptr;
}

}  // namespace Data
