// The toast from the game's own template.
#include "ui/overlays/modals/message_modal.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "tests/support/engine_fixture.h"
#include "ui/overlays/modals/modals.h"

namespace ui_overlays_test {
namespace {

using UI::Modals::MessageModal;

class MessageModalTest : public testing_support::EngineFixture {
 protected:
  MessageModalTest() {
    MainScene();
    StepFrames(1);
  }
  static engine::Vector2 Position(MessageModal* toast) {
    return toast->UiBaseRectTransform()->anchoredPosition();
  }
};

TEST_F(MessageModalTest, ToastsStackDownwardsHurryTheOlderOnesAndRenumber) {
  MessageModal* first = MessageModal::Show("Message_AdsUnavailable_Title", "");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->UiBaseRectTransform(), nullptr);
  EXPECT_FALSE(first->messageBody->gameObject().activeSelf());
  EXPECT_TRUE(first->messageTitle->gameObject().activeSelf());
  EXPECT_EQ(first->messageTitle->ID(), "Message_AdsUnavailable_Title");
  const engine::Vector2 velocity = first->appearanceVelocity;
  const engine::Vector2 at = Position(first);
  const float height = first->UiBaseRectTransform()->rect().height;

  MessageModal* second = MessageModal::Show("Message_AdsUnavailable");
  MessageModal* third = MessageModal::Show("Message_NotAvailable", "");
  ASSERT_TRUE(second && third);
  EXPECT_EQ(second->messageBody->ID(), "Message_AdsUnavailable_Body");
  // Within the drift of the one frame each has lived.
  EXPECT_NEAR(Position(second).y, Position(first).y - 2 * height, 1.0f);
  EXPECT_NEAR(Position(second).x, at.x, 1e-3f);
  EXPECT_NEAR(first->appearanceVelocity.y, velocity.y * 1.1f * 1.1f, 1e-4f);
  EXPECT_NEAR(second->appearanceVelocity.y, velocity.y * 1.1f, 1e-4f);
  EXPECT_EQ(third->appearanceVelocity, velocity);
  EXPECT_EQ(MessageModal::Messages().size(), 3u);
  EXPECT_EQ(first->Canvas()->sortingOrder(), 1000);
  EXPECT_EQ(second->Canvas()->sortingOrder(), 1100);
  EXPECT_EQ(third->Canvas()->sortingOrder(), 1200);
  EXPECT_EQ(first->gameObject().name(), "MessageModal(0)");
  EXPECT_EQ(second->gameObject().name(), "MessageModal(1)");
  EXPECT_EQ(third->gameObject().name(), "MessageModal(2)");

  // Each lives its duration, drifting, fading in and out, largest at 38.2 % of its life.
  engine::Ref<MessageModal> held(first);
  RunFor(first->messageDuration * 0.382);
  ASSERT_TRUE(held);
  EXPECT_GT(Position(first).y, at.y);
  EXPECT_NEAR(first->UiBaseRectTransform()->transform().localScale->x, 1.0f, 1e-3f);
  RunFor(first->messageDuration * 0.63);
  EXPECT_FALSE(held);
  EXPECT_TRUE(MessageModal::Messages().empty());
  EXPECT_EQ(UI::Modals::Modals::Count(), 0);
}

}  // namespace
}  // namespace ui_overlays_test
