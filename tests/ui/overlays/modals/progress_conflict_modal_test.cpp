// The progress-conflict window from the game's own template: one view per copy of the saved
// game, and the copy the player touches becomes the current one.
#include "ui/overlays/modals/progress_conflict_modal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "data/content/buildings.h"
#include "engine/application/culture.h"
#include "tests/ui/overlays/modals/window_fixture.h"
#include "ui/overlays/modals/modals.h"

namespace ui_overlays_test {
namespace {

using Data::progress::State;
using Data::progress::StateSource;
using UI::Modals::ProgressConflictModal;
using UI::Modals::ProgressVariant;

// 2027-01-04 02:52:41 UTC.
const State::TimePoint kChanged{std::chrono::seconds(1'799'031'161)};

std::shared_ptr<State> Copy(StateSource source, const std::string& owned, int hard,
                            State::TimePoint changed = kChanged) {
  return std::make_shared<State>(
      source, changed,
      std::vector<State::SlotText>{{"global", R"({"version": 6, "money": [0, )" +
                                                  std::to_string(hard) +
                                                  R"(], "ownedBuildings": [)" + owned + "]}"}});
}

class ConflictWindow : public WindowFixture {
 protected:
  ConflictWindow() {
    progress_ = Data::Progress::Instance();
    // As the UI controller connects it.
    progress_->OnStatesChanged.AddListener(engine::GameObject::Create("UIController"),
                                           [](const ProgressConflictModal::States& states) {
                                             ProgressConflictModal::ShowOrHide(states);
                                           });
  }
  static std::vector<ProgressVariant*> Shown(ProgressConflictModal& window) {
    std::vector<ProgressVariant*> shown;
    for (ProgressVariant* view : window.Variants())
      if (view->gameObject().activeInHierarchy()) shown.push_back(view);
    return shown;
  }
  Data::Progress* progress_ = nullptr;
};

TEST_F(ConflictWindow, ShowsBothCopiesAndTouchingTheCloudCopyMakesItCurrentAndCloses) {
  progress_->AddState(Copy(StateSource::Local, R"("Cottage")", 5));
  EXPECT_EQ(ProgressConflictModal::Instance(), nullptr);
  progress_->AddState(Copy(StateSource::Remote, R"("Cottage", "Mill", "Lighthouse")", 240));
  ASSERT_EQ(progress_->States().size(), 2u);
  ProgressConflictModal* window = ProgressConflictModal::Instance();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(UI::Modals::Modals::Count(), 1);
  StepFrames(30);  // the show clip

  const std::vector<ProgressVariant*> views = Shown(*window);
  ASSERT_EQ(views.size(), 2u);
  struct Expected {
    StateSource source;
    const char* title;
    const char* button;
    int32_t buildings;
    const char* hard;
    const char* lastBuilding;
  };
  const Expected expected[] = {
      {StateSource::Local, "ProgressConflict_Local", "ProgressConflict_Button_Local", 1, "5",
       "Cottage"},
      {StateSource::Remote, "ProgressConflict_Remote", "ProgressConflict_Button_Remote", 3, "240",
       "Lighthouse"},
  };
  const Data::Buildings& buildings = *Data::Buildings::Instance();
  for (size_t i = 0; i < 2; ++i) {
    const Expected& e = expected[i];
    ProgressVariant& view = *views[i];
    SCOPED_TRACE(e.title);
    ASSERT_NE(view.State(), nullptr);
    EXPECT_EQ(view.State()->Source(), e.source);
    EXPECT_EQ(view.title->ID(), e.title);
    EXPECT_EQ(view.chooseButtonLabel->ID(), e.button);
    EXPECT_EQ(view.titleBackground->color(),
              e.source == StateSource::Remote ? view.colorTitleRemote : view.colorTitleLocal);
    ASSERT_FALSE(view.buildingsAmount->Arguments().empty());
    EXPECT_EQ(view.buildingsAmount->Arguments()[0], Common::FormatArgument(e.buildings));
    EXPECT_EQ(view.hardAmount->text(), e.hard);
    EXPECT_EQ(view.lastBuildingIcon->sprite(), buildings[e.lastBuilding]->Icon());
    EXPECT_EQ(view.date->Text()->text(),
              "Saved" + ProgressVariant::FormatDate(kChanged, 0, engine::Culture::Current()));
  }
  EXPECT_NE(views[0]->colorTitleLocal, views[0]->colorTitleRemote);

  engine::Ref<ProgressConflictModal> held(window);
  Tap(*views[1]->chooseButton);
  EXPECT_EQ(progress_->CurrentState()->Source(), StateSource::Remote);
  EXPECT_EQ(progress_->States().size(), 1u);
  EXPECT_EQ(ProgressConflictModal::Instance(), nullptr) << "hiding as soon as one copy is left";
  RunFor(1.0);
  EXPECT_FALSE(held);
  EXPECT_EQ(UI::Modals::Modals::Count(), 0);
}

TEST_F(ConflictWindow, ViewsFollowTheNumberOfCopiesAndSurplusViewsHideUntilNeededAgain) {
  const auto a = Copy(StateSource::Local, R"("Cottage")", 0);
  const auto b = Copy(StateSource::Remote, R"("Cottage", "Mill")", 0);
  const auto c = Copy(StateSource::Remote, R"("Cottage", "Mill", "Lighthouse")", 0);
  struct Step {
    std::vector<std::shared_ptr<State>> states;
    bool open;
    size_t shown;
  };
  const Step steps[] = {
      {{a}, false, 0},   {{a, b}, true, 2},    {{a, b, c}, true, 3}, {{a, b}, true, 2},
      {{b, c}, true, 2}, {{a, b, c}, true, 3}, {{}, false, 0},
  };
  ProgressConflictModal* first = nullptr;
  ProgressVariant* third = nullptr;
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    const Step& step = steps[i];
    ProgressConflictModal::ShowOrHide(step.states);
    ProgressConflictModal* window = ProgressConflictModal::Instance();
    ASSERT_EQ(window != nullptr, step.open);
    if (!window) continue;
    if (!first) first = window;
    EXPECT_EQ(window, first) << "one window while copies disagree";
    const std::vector<ProgressVariant*> shown = Shown(*window);
    ASSERT_EQ(shown.size(), step.shown);
    for (size_t v = 0; v < shown.size(); ++v)
      EXPECT_EQ(shown[v]->State(), step.states[v].get());
    if (step.shown == 3) {
      if (!third) third = shown[2];
      EXPECT_EQ(shown[2], third) << "the third view is reused, not made again";
    }
  }
  EXPECT_EQ(first->Variants().size(), 3u);
}

TEST_F(ConflictWindow, ACopyWithoutBuildingsShowsNoIconAndAHidingWindowGivesWayToANewOne) {
  const auto empty = Copy(StateSource::Local, "", 0);
  // Loading gives every copy its first building; a copy can still come without one.
  empty->Global().ownedBuildings.clear();
  const auto remote = Copy(StateSource::Remote, R"("Cottage")", 0);
  ProgressConflictModal::ShowOrHide({empty, remote});
  ProgressConflictModal* window = ProgressConflictModal::Instance();
  ASSERT_NE(window, nullptr);
  const std::vector<ProgressVariant*> views = Shown(*window);
  ASSERT_EQ(views.size(), 2u);
  EXPECT_FALSE(views[0]->lastBuildingIcon->gameObject().activeSelf());
  EXPECT_TRUE(views[1]->lastBuildingIcon->gameObject().activeSelf());

  ProgressConflictModal::ShowOrHide({remote});
  EXPECT_TRUE(window->IsHiding());
  // A new conflict while the old window plays its hide clip gets a window that stays.
  ProgressConflictModal::ShowOrHide({empty, remote});
  ProgressConflictModal* again = ProgressConflictModal::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, window);
  RunFor(1.0);
  EXPECT_EQ(ProgressConflictModal::Instance(), again);
  EXPECT_EQ(UI::Modals::Modals::Count(), 1);
}

TEST(ConflictDate, ALineBreakThenDayMonthYearAndTimeInLocalTime) {
  struct Case {
    engine::SystemLanguage language;
    int32_t offset;
    const char* text;
  };
  const Case cases[] = {
      {engine::SystemLanguage::English, 0, "\n04 January 2027 (02:52)"},
      {engine::SystemLanguage::Russian, 3 * 3600, "\n04 января 2027 (05:52)"},
      // Past local midnight the date moves on.
      {engine::SystemLanguage::English, 22 * 3600, "\n05 January 2027 (00:52)"},
      {engine::SystemLanguage::English, -3 * 3600, "\n03 January 2027 (23:52)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(
        ProgressVariant::FormatDate(kChanged, c.offset, engine::Culture::ForLanguage(c.language)),
        c.text);
}

}  // namespace
}  // namespace ui_overlays_test
