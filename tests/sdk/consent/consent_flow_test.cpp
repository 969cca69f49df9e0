#include <gtest/gtest.h>

#include <optional>

#include "engine/core/json_utility.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "sdk/consent/tolvenex_consent_dialog.h"
#include "sdk/tolvenex_locator.h"
#include "tests/sdk/sdk_fixture.h"
#include "tests/support/http_server.h"

namespace sdk_test {
namespace {

using Tolvenex::AskState;
using Tolvenex::TolvenexConsentDialog;

struct RegionReply {
  int status = 200;
  std::string body;
};

class ConsentFlowTest : public SdkFixture {
 protected:
  ConsentFlowTest()
      : server_([this](httplib::Server& s) {
          s.Get("/iseu.php", [this](const httplib::Request&, httplib::Response& res) {
            res.status = reply_.status;
            res.set_content(reply_.body, "text/plain");
          });
        }) {
    UseApiHost(server_.Url(""));
  }

  void SimCountry(std::optional<std::string> country) {
    if (country) bridge_->answers["getCountry"].value = *country;
  }

  /// Starts the flow; true once it completed without a dialog.
  bool StartFlow() {
    Tolvenex::TolvenexLocator::UserPrivacyData().Init([this] { ++completions_; }, 0);
    PumpUntil([this] { return completions_ > 0 || DialogPart("PrivacyPage"); }, 10);
    return completions_ > 0;
  }

  std::optional<Tolvenex::TolvenexConsentDialogData> Stored() {
    engine::Prefs& prefs = engine::Storage::Prefs();
    if (!prefs.HasKey(TolvenexConsentDialog::PREFS_KEY)) return std::nullopt;
    return engine::JsonUtility::FromJson<Tolvenex::TolvenexConsentDialogData>(
        prefs.GetString(TolvenexConsentDialog::PREFS_KEY));
  }

  /// Accepts the policy and answers the personalisation page (past any delay).
  void Answer(bool allow) {
    ASSERT_NE(DialogPart("PrivacyPage/AcceptButton"), nullptr);
    Tap(*DialogPart("PrivacyPage/AcceptButton"));
    const std::string variant = TolvenexConsentDialog::PersonalizationVariantName();
    ASSERT_NE(DialogPart(variant), nullptr);
    RunFor(3.5);
    Tap(*DialogPart(variant + (allow ? "/AllowButton" : "/DenyButton")));
  }

  RegionReply reply_;
  testing_support::HttpServer server_;
  int completions_ = 0;
};

struct DecisionCase {
  const char* name;
  std::optional<std::string> sim;
  RegionReply reply;
  bool dialog;
  bool underLaw;
  const char* source;
  const char* country;
};

class ConsentDecisions : public ConsentFlowTest,
                         public testing::WithParamInterface<DecisionCase> {};

TEST_P(ConsentDecisions, DecideFromSimThenRegionCheck) {
  const DecisionCase& c = GetParam();
  SimCountry(c.sim);
  reply_ = c.reply;
  const bool completedAtOnce = StartFlow();
  EXPECT_EQ(completedAtOnce, !c.dialog);
  if (c.dialog) Answer(true);
  ASSERT_EQ(completions_, 1);
  const auto& answers = *Tolvenex::TolvenexLocator::UserPrivacyData().answers;
  EXPECT_EQ(answers.UnderLaw, c.underLaw);
  EXPECT_EQ(TolvenexConsentDialog::CountrySource(), c.source);
  EXPECT_EQ(answers.Country, c.country);
  const bool failedCheck = std::string(c.source) == "locale";
  EXPECT_EQ(answers.ShowPersonalized, !failedCheck);
  ASSERT_TRUE(Stored());
  EXPECT_EQ(Stored()->askState,
            failedCheck ? AskState::Unknown : AskState::PersonalizationAnswered);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConsentDecisions,
    testing::Values(
        DecisionCase{"SimOutside", "us", {}, false, false, "sim", "us"},
        DecisionCase{"SimInside", "FR", {}, true, true, "sim", "FR"},
        // A SIM reports ISO codes: Greece and Britain count as under the law.
        DecisionCase{"SimGreeceIso", "gr", {}, true, true, "sim", "gr"},
        DecisionCase{"SimGreeceMaker", "el", {}, true, true, "sim", "el"},
        DecisionCase{"SimBritainIso", " GB ", {}, true, true, "sim", " GB "},
        DecisionCase{"SimTooShort", "F", {200, "0,US"}, false, false, "ip", "US"},
        DecisionCase{"ReplyOutside", std::nullopt, {200, "0,US"}, false, false, "ip", "US"},
        DecisionCase{"ReplyOne", std::nullopt, {200, "1"}, true, true, "ip", ""},
        DecisionCase{"ReplyShortCountry", std::nullopt, {200, "1,a"}, true, true, "ip", ""},
        DecisionCase{"ReplyBlankCountry", std::nullopt, {200, "1, a"}, true, true, "ip", "A"},
        DecisionCase{"EmptyReply", std::nullopt, {200, ""}, false, true, "locale", ""},
        DecisionCase{"ErrorStatus", std::nullopt, {503, "0,US"}, false, true, "locale", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsentFlowTest, UnreachableRegionCheckCountsAsUnderTheLawForThisRunOnly) {
  UseApiHost("http://127.0.0.1:" + std::to_string(testing_support::HttpServer::UnusedPort()));
  EXPECT_TRUE(StartFlow());
  EXPECT_FALSE(Tolvenex::TolvenexLocator::UserPrivacyData().canShowPersonalizedAds());
  EXPECT_EQ(Stored()->askState, AskState::Unknown);
}

TEST_F(ConsentFlowTest, DenyIsIgnoredUntilTheDelayedVariantShowsItsButton) {
  SimCountry("DE");
  ASSERT_FALSE(StartFlow());
  // Draw until the delayed variant is the chosen one, then accept the policy as a player does.
  TolvenexConsentDialog* dialog = TolvenexConsentDialog::Instance();
  for (int i = 0;
       i < 64 && TolvenexConsentDialog::PersonalizationVariantName() != "PersonalizationB"; ++i)
    TolvenexConsentDialog::Init();
  ASSERT_EQ(TolvenexConsentDialog::PersonalizationVariantName(), "PersonalizationB");
  dialog->privacyDialog->SetActive(true);
  Tap(*DialogPart("PrivacyPage/AcceptButton"));
  ASSERT_NE(DialogPart("PersonalizationB"), nullptr);
  EXPECT_FALSE(dialog->canBeDenied());
  dialog->OnPersonalDataDenied();  // what a press would do while the button is held back
  EXPECT_EQ(completions_, 0);
  EXPECT_EQ(DialogPart("PersonalizationB/DenyButton"), nullptr);
  RunFor(3.1);
  ASSERT_NE(DialogPart("PersonalizationB/DenyButton"), nullptr);
  Tap(*DialogPart("PersonalizationB/DenyButton"));
  ASSERT_EQ(completions_, 1);
  EXPECT_FALSE(Stored()->ShowPersonalized);
  EXPECT_TRUE(Stored()->UnderLaw);
}

TEST_F(ConsentFlowTest, StoredAnswerIsReusedWithoutDialogOrRegionCheck) {
  SimCountry("FR");
  ASSERT_FALSE(StartFlow());
  Answer(false);
  ASSERT_EQ(completions_, 1);
  const size_t requests = server_.RequestCount();
  Tolvenex::TolvenexLocator::UserPrivacyData().answers.reset();
  completions_ = 0;
  EXPECT_TRUE(StartFlow());
  EXPECT_FALSE(TolvenexConsentDialog::IsFirstTimeReceived());
  EXPECT_FALSE(Tolvenex::TolvenexLocator::UserPrivacyData().canShowPersonalizedAds());
  EXPECT_EQ(server_.RequestCount(), requests);
}

TEST_F(ConsentFlowTest, StoredTextThatIsNotARecordCountsAsMissing) {
  for (const char* stored : {"", "not json", "[1]"}) {
    SCOPED_TRACE(stored);
    engine::Storage::Prefs().SetString(TolvenexConsentDialog::PREFS_KEY, stored);
    reply_ = {200, "0,US"};
    completions_ = 0;
    EXPECT_TRUE(StartFlow());
    EXPECT_TRUE(TolvenexConsentDialog::IsFirstTimeReceived());
    EXPECT_EQ(Stored()->askState, AskState::PersonalizationAnswered);
  }
}

TEST_F(ConsentFlowTest, AnswerSavedInTheMakersLibraryIsTaken) {
  bridge_->answers["isAllowedPersonalization"].value = int32_t{2};
  EXPECT_TRUE(StartFlow());
  EXPECT_FALSE(TolvenexConsentDialog::IsFirstTimeReceived());
  EXPECT_TRUE(Stored()->UnderLaw);
  EXPECT_FALSE(Stored()->ShowPersonalized);
  EXPECT_EQ(server_.RequestCount(), 0u);
}

TEST_F(ConsentFlowTest, ResetConsentSkipsThePrivacyPageAndAsksForARestart) {
  reply_ = {200, "0,US"};
  ASSERT_TRUE(StartFlow());
  Tolvenex::TolvenexLocator::UserPrivacyData().ResetConsent();
  StepFrames(1);
  EXPECT_EQ(DialogPart("PrivacyPage"), nullptr);
  const std::string variant = TolvenexConsentDialog::PersonalizationVariantName();
  ASSERT_NE(DialogPart(variant), nullptr);
  RunFor(3.5);
  Tap(*DialogPart(variant + "/DenyButton"));
  EXPECT_EQ(completions_, 1);
  EXPECT_FALSE(Stored()->ShowPersonalized);
  EXPECT_NE(engine::GameObject::Find("/TolvenexDialog"), nullptr);
  EXPECT_TRUE(log_.HasPart(engine::LogLevel::Info, "Use GDPR from player prefs"));
}

}  // namespace
}  // namespace sdk_test
