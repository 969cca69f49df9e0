#include "engine/ui/ui_screen.h"

#include <gtest/gtest.h>

#include "engine/graphics/screen.h"
#include "tests/support/engine_fixture.h"

namespace ui_test {
namespace {

using engine::Rect;
using engine::ui::UIScreen;

class UIScreenTest : public testing_support::EngineFixture {};

TEST_F(UIScreenTest, ReadsTheSafeAreaAndCutoutsTheBackEndSets) {
  UIScreen::SetSize({540, 960});
  EXPECT_EQ(UIScreen::safeArea(), Rect(0, 0, 540, 960));
  EXPECT_TRUE(UIScreen::cutouts().empty());
  // The app's simulated notch reaches the UI through the same seam, and follows the size.
  engine::Screen::SetSafeAreaInsets(0, 90, 0, 60);
  EXPECT_EQ(UIScreen::safeArea(), Rect(0, 60, 540, 810));
  ASSERT_EQ(UIScreen::cutouts().size(), 1u);
  EXPECT_EQ(UIScreen::cutouts()[0], Rect(180, 870, 180, 90));
  UIScreen::SetSize({960, 540});
  EXPECT_EQ(UIScreen::safeArea(), Rect(0, 60, 960, 390));
}

}  // namespace
}  // namespace ui_test
