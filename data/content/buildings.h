// Buildings: the ordered list of building definitions (the first is the initial building), the
// rule by which each becomes available and its element composition. Buildings are identified by
// scene name and elements by Element asset; each lookup keeps one entry per key.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/content/element.h"
#include "data/content/environment_info.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/sprite.h"
#include "engine/math/color.h"
#include "foundation/singletons/singleton_scriptable_object.h"

namespace Data {

class Buildings : public Tolvenex::Helpers::Singletons::SingletonScriptableObject<Buildings> {
  ENGINE_TYPE(Buildings, Tolvenex::Helpers::Singletons::SingletonScriptableObject<Buildings>)
 public:
  static constexpr std::string_view SceneBuildingsPath = "Scenes/Buildings";

  enum class Access : int32_t { Sequential = 0, Stars = 1 };

  class BuildingInfo {
   public:
    class ElementInfo {
     public:
      engine::Ref<Data::Element> element;
      engine::Color color = engine::Color::white;  ///< The element's tint in this building.
      int32_t stepsCount = 0;

      template <class V>
      void Fields(V& v) {
        v("element", element);
        v("color", color);
        v("stepsCount", stepsCount);
      }

      Data::Element* Element() const { return element.Get(); }
      const engine::Color& Color() const { return color; }
      int32_t StepsCount() const { return stepsCount; }
    };

    std::string scene;
    engine::Ref<engine::Sprite> icon;
    Buildings::Access access = Buildings::Access::Sequential;
    /// For Stars: the owned decorations, over all owned buildings, that make it available.
    int32_t accessThreshold = 0;
    Common::EnvironmentInfo environment;
    /// The object template of the building's decorations; null for none.
    engine::Ref<engine::Template> decorationsTemplate;
    std::vector<ElementInfo> elements;

    template <class V>
    void Fields(V& v) {
      v("scene", scene);
      v("icon", icon);
      v("access", access);
      v("accessThreshold", accessThreshold);
      v("environment", environment);
      v("decorationsTemplate", decorationsTemplate);
      v("elements", elements);
    }

    const std::string& Name() const { return scene; }
    engine::Sprite* Icon() const { return icon.Get(); }
    Buildings::Access Access() const { return access; }
    int32_t AccessThreshold() const { return accessThreshold; }
    const Common::EnvironmentInfo& Environment() const { return environment; }
    engine::Template* DecorationsTemplate() const { return decorationsTemplate.Get(); }
    /// Position in the building list, set by Init.
    int32_t Index() const { return index_; }
    /// The sum of the elements' steps.
    int32_t StepsCount() const;
    /// The entry of `element`; null when the building does not use it.
    const ElementInfo* operator[](const Data::Element* element) const;

    /// Sets the index and rebuilds the element lookup; an entry without an element or for an
    /// element already listed is logged and left out of the lookup.
    void Init(int32_t index);

   private:
    int32_t index_ = 0;
    /// Element object id → position in `elements`.
    std::map<uint64_t, size_t> namedElements_;
  };

  int32_t sequentialAccessFreeCount = 2;
  int32_t sequentialAccessAdsCount = 2;
  std::vector<BuildingInfo> buildings;

  template <class V>
  void Fields(V& v) {
    v("sequentialAccessFreeCount", sequentialAccessFreeCount);
    v("sequentialAccessAdsCount", sequentialAccessAdsCount);
    v("buildings", buildings);
  }

  /// Rebuilds the name lookup and initialises every entry with its position; a repeated scene
  /// name is logged and the first definition kept.
  void OnEnable() override;

  int32_t SequentialAccessFreeCount() const { return sequentialAccessFreeCount; }
  int32_t SequentialAccessAdsCount() const { return sequentialAccessAdsCount; }
  const std::vector<BuildingInfo>& All() const { return buildings; }
  int32_t Count() const { return static_cast<int32_t>(buildings.size()); }
  /// The first building; null (logged) when the list is empty.
  const BuildingInfo* Initial() const;
  /// The definition of the building `name`; null when none.
  const BuildingInfo* operator[](std::string_view name) const;

  /// The first loaded scene, in load order, whose path contains SceneBuildingsPath; false and a
  /// null scene when none does.
  static bool FindCurrentBuildingScene(engine::Scene*& scene);

 private:
  /// Scene name → position in `buildings`.
  std::map<std::string, size_t, std::less<>> namedBuildings_;
};

}  // namespace Data
