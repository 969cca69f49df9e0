#include "tests/gameplay/tower_content.h"

#include <fstream>

#include "data/content/elements.h"
#include "data/progress/distributor.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/io/storage.h"
#include "engine/platform/desktop/local_product_store.h"
#include "foundation/init/init_framework.h"

namespace gameplay_test {

namespace {

// Gives fixed notation with six decimals, such as 5.000000 for 5, which is a valid JSON number.
std::string Number(float value) {
  std::string text = std::to_string(value);
  return text;
}

std::string Vector(float x, float y, float z) {
  return R"({"x": )" + Number(x) + R"(, "y": )" + Number(y) + R"(, "z": )" + Number(z) + "}";
}

// An empty name becomes a JSON null, which is how a piece or a sequence without an element is
// written.
std::string ElementRef(const std::string& element) {
  return element.empty() ? "null" : R"({"asset": "Data/Elements/)" + element + R"("})";
}

}  // namespace

// Only writes files, so it needs no running engine. It runs before a derived fixture's
// constructor, which can then add to these assets or replace them.
TowerContent::TowerContent() {
  WriteResource("Data/Elements", R"({"type": "Data.Elements"})");
  WriteResource("Data/Elements/Stone", R"({"type": "Data.Element"})");
  WriteResource("Data/Elements/Wood", R"({"type": "Data.Element"})");
  WriteResource("Data/Balance", R"({"type": "Data.Balance", "fetchBehaviour": 0})");
  WriteResource("Data/Progress", R"({"type": "Data.Progress", "version": 6})");
  WriteResource("Gameplay/ShopController", R"({"type": "Gameplay.ShopController"})");
}

// Creates missing folders and overwrites an existing file, so the last write for a path wins. A
// resource can share its name with a folder: Data/Elements.json lies beside Data/Elements/.
void TowerContent::WriteResource(const std::string& path, const std::string& json) {
  const auto file = content_.Path() / "resources" / (path + ".json");
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << json;
}

// The path leaves out the "Scenes/" that build list entries carry: the scene written as
// Buildings/Low is listed as Scenes/Buildings/Low.
void TowerContent::WriteScene(const std::string& path, const std::string& json) {
  const auto file = content_.Path() / "scenes" / (path + ".json");
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << json;
}

// Writes the scene immediately but keeps a copy of the spec, because the definitions of all
// buildings go into one file that Finish writes.
void TowerContent::AddBuilding(const BuildingSpec& spec) {
  buildings_.push_back(spec);
  scenes_.push_back("Scenes/Buildings/" + spec.name);
  std::string children;
  std::string order;
  // Counts across all sequences, not within one, so the names P0, P1 and so on stay unique in the
  // scene and each reference in the build order finds its own piece.
  int piece = 0;
  for (const auto& sequence : spec.sequences) {
    std::string refs;
    for (const PieceSpec& p : sequence) {
      const std::string name = "P" + std::to_string(piece);
      // Pieces are one unit wide, so the default centres stand edge to edge: piece 0 at x = -2,
      // piece 1 at -1, both at y = 5 for a height of 10.
      const engine::Vector3 center = p.center.value_or(
          engine::Vector3(static_cast<float>(piece) - 2.0f, spec.height / 2, 0.0f));
      if (!children.empty()) children += ",";
      children += R"({"name": ")" + name +
                  R"(", "components": [{"type": "Tests.TestPiece", "element": )" +
                  ElementRef(p.element) + R"(, "stepsCount": )" + std::to_string(p.stepsCount) +
                  R"(, "placement": )" + (p.exterior ? "1" : "0") + R"(, "bounds": {"center": )" +
                  Vector(center.x, center.y, center.z) + R"(, "extents": )" +
                  Vector(0.5f, 0.5f, 0.5f) + "}}]}";
      if (!refs.empty()) refs += ",";
      refs += R"({"ref": ")" + name + R"("})";
      ++piece;
    }
    if (!order.empty()) order += ",";
    // The first piece decides the element of the whole sequence; an empty sequence gets null.
    const std::string element = sequence.empty() ? "" : sequence.front().element;
    order += R"({"element": )" + ElementRef(element) + R"(, "sequence": [)" + refs + "]}";
  }
  std::string components;
  // Without the building component the root object and its pieces are still written. With it, the
  // bounds reach from y = 0 to the full height, so the origin lies at the bottom.
  if (spec.withBuilding)
    components = R"({"type": "Gameplay.Building", "bounds": {"center": )" +
                 Vector(0, spec.height / 2, 0) + R"(, "extents": )" +
                 Vector(2, spec.height / 2, 2) + R"(}, "buildOrder": [)" + order + "]}";
  const std::string extra = spec.extraObjects.empty() ? "" : "," + spec.extraObjects;
  WriteScene("Buildings/" + spec.name, R"({"objects": [{"name": ")" + spec.name +
                                           R"(", "components": [)" + components +
                                           R"(], "children": [)" + children + "]}" + extra + "]}");
}

void TowerContent::AddBuildings(int count) {
  for (int i = 0; i < count; ++i) {
    BuildingSpec spec;
    // Pads to two digits, giving B09 and then B10.
    spec.name = (i < 10 ? "B0" : "B") + std::to_string(i);
    AddBuilding(spec);
  }
}

// Call once all buildings, scenes and extra objects are in place; what is added later does not
// reach the definitions or the build list.
void TowerContent::Finish() {
  std::string definitions;
  for (const BuildingSpec& spec : buildings_) {
    // The scene of such a building stays in the build list; just its definition is missing.
    if (!spec.defined) continue;
    std::string elements;
    std::vector<std::pair<std::string, int>> counts;
    for (const auto& sequence : spec.definition ? *spec.definition : spec.sequences)
      for (const PieceSpec& p : sequence) {
        if (p.element.empty()) continue;
        // Adds up the steps per element in order of first appearance, even when an element returns
        // in a later sequence. Two Stone pieces of 1 step, a Wood piece of 1 and a Stone piece of
        // 3 give Stone 5, Wood 1.
        auto at = std::find_if(counts.begin(), counts.end(),
                               [&](const auto& c) { return c.first == p.element; });
        if (at == counts.end())
          counts.emplace_back(p.element, p.stepsCount);
        else
          at->second += p.stepsCount;
      }
    for (const auto& [element, steps] : counts) {
      if (!elements.empty()) elements += ",";
      elements += R"({"element": )" + ElementRef(element) + R"(, "stepsCount": )" +
                  std::to_string(steps) + "}";
    }
    if (!definitions.empty()) definitions += ",";
    definitions += R"({"scene": ")" + spec.name + R"(", "elements": [)" + elements + "]}";
  }
  WriteResource("Data/Buildings",
                R"({"type": "Data.Buildings", "buildings": [)" + definitions + "]}");
  // The fields follow a comma, so gameControllerFields must hold at least one field for the JSON
  // to stay valid.
  std::string objects =
      R"({"name": "GameplayController", "components": [{"type": "Gameplay.GameplayController", )" +
      gameControllerFields + "}]}";
  for (const std::string& object : gameObjects)
    objects += "," + object;
  WriteScene("Game", R"({"objects": [)" + objects + "]}");
  std::string list = R"("Scenes/Game")";
  for (const std::string& scene : scenes_)
    list += R"(, ")" + scene + R"(")";
  std::ofstream(content_.Path() / "build.json") << R"({"scenes": [)" + list + "]}";
  // The reset comes after the last content file is written. The data directory and the store are
  // set afterwards, because they belong to the new engine.
  ResetEngine(content_.Path());
  engine::Storage::SetDataDirectory(Engine(), data_.Path());
  engine::ProductStore::Install(Engine(),
                                std::make_unique<engine::LocalProductStore>(
                                    data_.Path(), std::vector<engine::StoreProduct>{}, 1.0));
  Engine().scenes().LoadBuildList();
}

void TowerContent::UseLocalSaves() {
  // Set once the save files are written: the loops start at once when the balance is ready.
  Data::Progress* progress = Data::Progress::Instance();
  // Makes repeated calls harmless: a fixture may call this itself and StartGame calls it again.
  if (progress->HasDistributionFactory()) return;
  progress->SetDistributionFactory([](Data::Progress& owner) {
    return Data::Progress::Distributor::CreateDefault(owner, nullptr);
  });
}

// Writes the slot files directly, each with a UTF-8 byte order mark in front of the JSON. A
// building's own slot is named after it and is written for the last owned one, and only when there
// are steps to save.
void TowerContent::WriteSave(const std::vector<std::string>& owned, int stoneSteps) {
  std::string list;
  for (const std::string& name : owned)
    list += (list.empty() ? "\"" : ", \"") + name + "\"";
  std::ofstream(data_.Path() / "global.slot")
      << "\xEF\xBB\xBF"
      << R"({"version": 6, "money": [1000, 10], "ownedBuildings": [)" << list << "]}";
  if (stoneSteps > 0 && !owned.empty())
    std::ofstream(data_.Path() / (owned.back() + ".slot"))
        << "\xEF\xBB\xBF"
        << R"({"version": 6, "_elements": [{"e": "Stone", "d": {"step": )" << stoneSteps << "}}]}";
}

Gameplay::GameplayController* TowerContent::StartGame() {
  UseLocalSaves();
  Engine().scenes().LoadScene("Game");
  // Lets the scene come up without advancing game time, so no timer has moved when the caller
  // takes over.
  StepFrames(1, 0.0);
  Data::Progress* progress = Data::Progress::Instance();
  PumpUntil([progress] { return Common::InitFramework::IsInitialized(*progress); });
  return Controller();
}

bool TowerContent::RunUntilInitialized(double limitSeconds) {
  return RunUntil(
      [this] {
        // Looked up on each step, since the controller does not exist until its scene is loaded;
        // until then the condition is simply false.
        Gameplay::GameplayController* controller = Controller();
        return controller && Common::InitFramework::IsInitialized(*controller);
      },
      limitSeconds);
}

Data::Element* TowerContent::ElementNamed(const std::string& name) {
  return (*Data::Elements::Instance())[name];
}

Gameplay::GameplayController* TowerContent::Controller() {
  return Engine().scenes().FindObjectOfType<Gameplay::GameplayController>();
}

Gameplay::Building* TowerContent::BuildingNamed(const std::string& name) {
  Gameplay::GameplayController* controller = Controller();
  // Gives null when no game scene is loaded, so tests can ask for a building at any stage.
  return controller ? controller->GetBuilding(std::string_view(name)) : nullptr;
}

const std::vector<std::string>& TowerContent::Owned() {
  return Data::Progress::Instance()->OwnedBuildings();
}

}  // namespace gameplay_test
