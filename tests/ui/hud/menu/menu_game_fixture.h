// The bottom menu in the real game scene against the local services, touched through pointer
// events: boots the game on a phone-sized screen and taps tabs and buttons at their centres.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_screen.h"
#include "foundation/init/init_framework.h"
#include "gameplay/world/gameplay_controller.h"
#include "tests/gameplay/game_on_services.h"
#include "tests/support/rect_centre.h"
#include "ui/hud/menu/menu.h"

namespace menu_test {

class MenuGame : public gameplay_test::GameOnServices {
 protected:
  MenuGame() : GameOnServices(10, Clock::System) {}

  UI::Menu::Menu* GetMenu() { return Engine().scenes().FindObjectOfType<UI::Menu::Menu>(); }
  template <class T>
  T* Body(UI::Menu::TabType type) {
    UI::Menu::Menu* menu = GetMenu();
    return menu ? dynamic_cast<T*>(menu->Body(type)) : nullptr;
  }
  Gameplay::GameplayController* Controller() {
    return Engine().scenes().FindObjectOfType<Gameplay::GameplayController>();
  }
  /// Boots until the gameplay has started and `ready` holds, then lets the panel settle.
  bool Boot(const std::function<bool()>& ready = [] { return true; }) {
    if (!GameOnServices::Boot([this, &ready] {
          Gameplay::GameplayController* controller = Controller();
          return controller && Common::InitFramework::IsInitialized(*controller) && GetMenu() &&
                 GetMenu()->IsBuilt() && ready();
        }))
      return false;
    engine::ui::UIScreen::SetSize({540, 960});
    RunFor(0.5);  // the panel settles on its preset
    return true;
  }
  /// The saves of a new player's data directory: `global` and one slot per building.
  void WriteSave(const std::string& global,
                 const std::vector<std::pair<std::string, std::string>>& buildings = {}) {
    std::ofstream(data_.Path() / "global.slot") << "\xEF\xBB\xBF" << global;
    for (const auto& [name, slot] : buildings)
      std::ofstream(data_.Path() / (name + ".slot")) << "\xEF\xBB\xBF" << slot;
  }
  /// A cottage with every element at its last step, its rewards claimed unless told otherwise.
  void WriteFinishedCottage(const std::string& unclaimedElement = "") {
    std::string slot = R"({"version": 6, "_elements": [)";
    const std::pair<const char*, int> elements[] = {{"Stone", 40}, {"Wood", 30}, {"Roof", 20}};
    for (size_t i = 0; i < std::size(elements); ++i) {
      const bool claimed = unclaimedElement != elements[i].first;
      slot += std::string(i ? ", " : "") + R"({"e": ")" + elements[i].first +
              R"(", "d": {"step": )" + std::to_string(elements[i].second) +
              (claimed ? R"(, "isRewarded": true)" : "") + "}}";
    }
    WriteSave(R"({"version": 6, "money": [1000, 10], "ownedBuildings": ["Cottage"]})",
              {{"Cottage", slot + "]}"}});
  }
  /// The game's buildings with other access counts and, after the last, sequential copies of
  /// the mill under new names.
  void WriteBuildings(int32_t free, int32_t ads, bool observatoryInLine,
                      const std::vector<std::string>& copies) {
    std::ifstream file("content/resources/Data/Buildings.json");
    ASSERT_TRUE(file.good());
    nlohmann::json buildings = nlohmann::json::parse(file);
    buildings["sequentialAccessFreeCount"] = free;
    buildings["sequentialAccessAdsCount"] = ads;
    nlohmann::json mill;
    for (nlohmann::json& b : buildings["buildings"]) {
      if (b["scene"] == "Observatory" && observatoryInLine) b["access"] = 0;
      if (b["scene"] == "Mill") mill = b;
    }
    for (const std::string& name : copies) {
      mill["scene"] = name;
      buildings["buildings"].push_back(mill);
    }
    Write("resources/Data/Buildings.json", buildings.dump(1));
  }
  void Tap(engine::ui::RectTransform& rect) {
    const engine::Vector2 at = testing_support::RectCentre(rect);
    engine::Input::State()->PointerDown(0, at);
    StepFrames(1);
    engine::Input::State()->PointerUp(0, at);
    StepFrames(1);
  }
  /// Drags the scroll view's content, as a finger does, until `target` is inside its viewport.
  void ScrollIntoView(engine::ui::RectTransform& target, engine::ui::ScrollRect& scroll) {
    const engine::ui::RectTransform& viewport = *scroll.viewport();
    for (int attempt = 0; attempt < 6; ++attempt) {
      const engine::Vector2 centre = testing_support::RectCentre(viewport);
      const float half = viewport.rect().height * viewport.transform().lossyScale().y / 2 - 20;
      const float dy = centre.y - testing_support::RectCentre(target).y;
      if (std::abs(dy) < half) return;
      engine::Vector2 at = centre - engine::Vector2{0, std::clamp(dy, -half, half) / 2};
      engine::Input::State()->PointerDown(0, at);
      StepFrames(1);
      const float step = std::clamp(dy, -half, half) / 10;
      for (int i = 0; i < 10; ++i) {
        at.y += step;
        engine::Input::State()->PointerMove(0, at);
        StepFrames(1);
      }
      StepFrames(10);  // held still: no fling
      engine::Input::State()->PointerUp(0, at);
      RunFor(0.5);
    }
  }
  /// Taps the object at `path` in the scene; fails the test when there is none.
  void TapPath(const std::string& path) {
    engine::GameObject* object = Engine().scenes().FindByPath(path);
    ASSERT_NE(object, nullptr) << path;
    ASSERT_TRUE(object->activeInHierarchy()) << path;
    Tap(*object->GetComponent<engine::ui::RectTransform>());
  }
  /// Taps the tab named after `type` and waits for its animation.
  void OpenTab(UI::Menu::TabType type) {
    ASSERT_NO_FATAL_FAILURE(TapPath("/UI/Menu/Tabs/" + std::string(UI::Menu::TabTypeName(type))));
    StepFrames(30);
    ASSERT_NE(GetMenu()->Body(type), nullptr);
    ASSERT_TRUE(GetMenu()->Body(type)->gameObject().activeInHierarchy());
  }
};

}  // namespace menu_test
