// Elements: the catalogue of element kinds, every Element asset of the resource folder that
// shares this asset's path, with the materials and icons their pieces and rows use.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/content/element.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/material.h"
#include "engine/graphics/sprite.h"
#include "engine/math/color.h"
#include "foundation/singletons/singleton_scriptable_object.h"

namespace Data {

class Elements : public Tolvenex::Helpers::Singletons::SingletonScriptableObject<Elements> {
  ENGINE_TYPE(Elements, Tolvenex::Helpers::Singletons::SingletonScriptableObject<Elements>)
 public:
  engine::Ref<engine::Material> materialSolidOpaque;
  engine::Ref<engine::Material> materialSolidTransparent;
  engine::Ref<engine::Material> materialHidden;
  engine::Ref<engine::Sprite> iconColorable;
  engine::Ref<engine::Sprite> iconMulticolor;

  template <class V>
  void Fields(V& v) {
    v("materialSolidOpaque", materialSolidOpaque);
    v("materialSolidTransparent", materialSolidTransparent);
    v("materialHidden", materialHidden);
    v("iconColorable", iconColorable);
    v("iconMulticolor", iconMulticolor);
  }

  void OnEnable() override;

  /// The transparent material below alpha 0.99, else the opaque one.
  engine::Material* GetMaterialSolid(float alpha) const;
  engine::Material* GetMaterialHidden() const { return materialHidden.Get(); }
  /// A colour with alpha above 0.1 tints the colourable icon; fainter ones get the multicolour
  /// icon.
  engine::Sprite* GetIcon(const engine::Color& color, bool& colorable) const;
  /// As above, with the element's own picture in place of the colourable icon when it has one.
  engine::Sprite* GetIcon(const Element* element, const engine::Color& color,
                          bool& colorable) const;

  const std::vector<engine::Ref<Element>>& All() const { return elements; }
  /// The first element whose asset name equals `name` exactly; null when none does.
  Element* operator[](std::string_view name) const;

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
      return std::hash<std::string_view>{}(name);
    }
  };

  std::vector<engine::Ref<Element>> elements;
  /// The position of the first element of each name, so that a save of thousands of elements
  /// resolves in linear time.
  std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> byName_;
};

}  // namespace Data
