// A purchase killed (SIGKILL) at either crash point is granted exactly once on the next start:
// after the store recorded it and before the shop granted it, and after the grant was saved and
// before the store was told.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <optional>
#include <string>

#include "tests/gameplay/economy_content.h"
#include "tests/support/child_process.h"

namespace gameplay_test {
namespace {

class PurchaseCrash : public EconomyContent {
 protected:
  std::unique_ptr<testing_support::ChildProcess> Run(const std::string& mode) {
    return std::make_unique<testing_support::ChildProcess>(
        TOWER_PURCHASE_CHILD_PATH,
        std::vector<std::string>{"purchase_crash_child", content_.Path().string(),
                                 data_.Path().string(), mode},
        data_.Path() / "child-stderr.txt");
  }
  /// "hard <amount> pending <count>" of a clean start.
  std::string Check() {
    auto child = Run("check");
    std::optional<std::string> line = child->ReadLine(20000);
    const int status = child->Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return line.value_or("no answer");
  }
  void KillAt(const std::string& mode, const std::string& word) {
    auto child = Run(mode);
    EXPECT_EQ(child->ReadLine(20000).value_or("no answer"), word);
    child->Kill(SIGKILL);
  }
};

TEST_F(PurchaseCrash, KilledBetweenCompletionAndGrantIsGrantedOnceAtTheNextStart) {
  // The balance's initial hard currency is 10; gems grants 25.
  EXPECT_EQ(Check(), "hard 10 pending 0");
  KillAt("stop-before-grant", "completed");
  EXPECT_EQ(Check(), "hard 35 pending 0");
  EXPECT_EQ(Check(), "hard 35 pending 0");
}

TEST_F(PurchaseCrash, KilledBetweenTheSavedGrantAndTheConfirmationIsNeverGrantedTwice) {
  EXPECT_EQ(Check(), "hard 10 pending 0");
  KillAt("stop-at-confirm", "confirming");
  EXPECT_EQ(Check(), "hard 35 pending 0");
  EXPECT_EQ(Check(), "hard 35 pending 0");
}

}  // namespace
}  // namespace gameplay_test
