/*
 * Gives the crash tests a small content tree, a numbered change to make on it and the way back
 * from a loaded state to that number. Decode is the inverse of Apply: the relations it checks
 * between fields are the ones Apply writes, so the two have to change together. Apply in turn asks
 * Expected whether the pass touches the slot that is skipped at times, which keeps the writer and
 * the tests' prediction in step.
 */
#include "tests/crash_child/save_pass.h"

#include <fstream>

#include "data/content/elements.h"
#include "foundation/currency.h"

namespace testing_support {
namespace {

namespace fs = std::filesystem;
using Common::Currency;
using Data::progress::BuildingSlot;

// Apply also spells this slot's name out when it sets the step, so renaming it means changing both
// places and the content.
constexpr std::string_view kEveryOther = "Shed";

void Put(const fs::path& root, const std::string& path, const std::string& json) {
  const fs::path file = root / "resources" / (path + ".json");
  fs::create_directories(file.parent_path());
  std::ofstream(file) << json;
}

// Looks in the loaded asset, so an engine must already be running on content that defines the
// elements.
Data::Element* Element(std::string_view name) {
  return (*Data::Elements::Instance())[name];
}

std::optional<int32_t> Step(const BuildingSlot& slot, std::string_view element) {
  const BuildingSlot::ElementData* data = slot.Find(Element(element));
  if (!data) return std::nullopt;
  return data->step;
}

}  // namespace

const std::vector<std::string>& SavePass::SlotNames() {
  static const std::vector<std::string> names = {"global", "Keep", "Mill", "Well", "Shed"};
  return names;
}

void SavePass::WriteContent(const fs::path& root) {
  Put(root, "Data/Elements", R"({"type": "Data.Elements"})");
  Put(root, "Data/Elements/Stone", R"({"type": "Data.Element"})");
  Put(root, "Data/Elements/Wood", R"({"type": "Data.Element"})");
  Put(root, "Data/Buildings", R"({"type": "Data.Buildings", "buildings": [
    {"scene": "Keep", "elements": [
      {"element": {"asset": "Data/Elements/Stone"}, "stepsCount": 50},
      {"element": {"asset": "Data/Elements/Wood"}, "stepsCount": 50}]},
    {"scene": "Mill", "elements": [{"element": {"asset": "Data/Elements/Wood"}, "stepsCount": 20}]},
    {"scene": "Well", "elements": [{"element": {"asset": "Data/Elements/Stone"}, "stepsCount": 20}]},
    {"scene": "Shed", "elements": [{"element": {"asset": "Data/Elements/Stone"}, "stepsCount": 20}]}]})");
  Put(root, "Data/Balance", R"({"type": "Data.Balance", "fetchBehaviour": 0})");
  Put(root, "Data/Progress", R"({"type": "Data.Progress", "version": 6})");
}

// Pass 7 of a run that began at 1 sets money 7 and 14, both levels 7, Keep to Stone 7 (rewarded,
// as 7 is odd) and Wood 8, Mill and Well to 7, and leaves Shed at 6. The bank level wraps: pass
// 1003 gives 3.
void SavePass::Apply(Data::Progress& progress, int32_t n, int32_t first) {
  progress.SetMoney(Currency::Soft, n);
  progress.SetMoney(Currency::Hard, 2.0 * n);
  progress.SetMoneySoftIncrementLevel(n);
  progress.SetBankTimeLevel(n % 1000);
  progress.SetElementStep("Keep", Element("Stone"), n);
  progress.SetElementStep("Keep", Element("Wood"), n + 1);
  progress.SetElementRewardStatus("Keep", Element("Stone"), n % 2 == 1);
  progress.SetElementStep("Mill", Element("Wood"), n);
  progress.SetElementStep("Well", Element("Stone"), n);
  if (Expected(kEveryOther, n, first) == n) progress.SetElementStep("Shed", Element("Stone"), n);
}

int32_t SavePass::Expected(std::string_view slot, int32_t n, int32_t first) {
  // With first = 5, Shed holds 5, 6, 6, 8 after passes 5 to 8. For an odd pass after the first, n
  // - 1 is even and not below first, so that pass did write the slot.
  if (slot != kEveryOther || n % 2 == 0 || n == first) return n;
  return n - 1;
}

std::optional<int32_t> SavePass::Decode(const Data::progress::State& state, std::string_view slot) {
  if (slot == "global") {
    const Data::progress::GlobalSlot& global = state.Global();
    if (global.money.size() != 2) return std::nullopt;
    // The cast drops a fraction, so comparing money[0] with n again rejects 7.5, which would
    // otherwise pass for 7.
    const auto n = static_cast<int32_t>(global.money[0]);
    const bool agree = global.money[0] == n && global.money[1] == 2.0 * n &&
                       global.moneySoftIncrementLevel == n && global.bankLevel == n % 1000;
    return agree ? std::optional(n) : std::nullopt;
  }
  BuildingSlot* building = nullptr;
  if (!state.TryGetBuilding(slot, building)) return std::nullopt;
  if (slot == "Keep") {
    const std::optional<int32_t> stone = Step(*building, "Stone");
    const std::optional<int32_t> wood = Step(*building, "Wood");
    const BuildingSlot::ElementData* record = building->Find(Element("Stone"));
    // `stone` is tested first: it has a value only if the Stone record was found, which makes
    // reading `record` further on valid.
    const bool agree = stone && wood && *wood == *stone + 1 && building->elements.size() == 2 &&
                       record->isRewarded == (*stone % 2 == 1);
    return agree ? stone : std::nullopt;
  }
  // Mill is built of Wood, Well and Shed of Stone. One step is the slot's whole content, so only
  // the number of elements can be checked beside it.
  const std::optional<int32_t> step = Step(*building, slot == "Mill" ? "Wood" : "Stone");
  return step && building->elements.size() == 1 ? step : std::nullopt;
}

}  // namespace testing_support
