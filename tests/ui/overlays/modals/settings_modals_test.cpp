// The settings, feedback, rating and channel windows in the real game scene against the local
// services, touched through pointer events and typed text.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/progress/progress.h"
#include "data/user/user_controller.h"
#include "engine/application/application.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "foundation/init/init_framework.h"
#include "foundation/localisation/localizator.h"
#include "gameplay/world/gameplay_controller.h"
#include "sdk/tools/report_controller.h"
#include "services/audio/audio_controller.h"
#include "services/haptics/vibrator.h"
#include "services/notifications/notifications_controller.h"
#include "tests/gameplay/game_on_services.h"
#include "tests/support/file_text.h"
#include "tests/support/recording_opener.h"
#include "tests/support/rect_centre.h"
#include "tests/support/temp_dir.h"
#include "ui/overlays/modals/discord_promotion_modal.h"
#include "ui/overlays/modals/feedback_modal.h"
#include "ui/overlays/modals/modals.h"
#include "ui/overlays/modals/rate_us_modal.h"
#include "ui/overlays/modals/settings_modal.h"
#include "ui/overlays/ui_controller.h"

namespace ui_overlays_test {
namespace {

namespace fs = std::filesystem;
using UI::Modals::DiscordPromotionModal;
using UI::Modals::FeedbackModal;
using UI::Modals::RateUsModal;
using UI::Modals::SettingsModal;
using Utils::Vibrators::Vibrator;

/// Counts what would buzz.
class CountingVibrator final : public Utils::Vibrators::VibratorBase {
 public:
  explicit CountingVibrator(int* count) : count_(count) {}
  bool HasVibrator() override { return true; }
  void Execute(int64_t, float) override { ++*count_; }
  void Execute(const std::vector<int64_t>&, int32_t, float) override { ++*count_; }
  void Stop() override {}

 private:
  int* count_;
};

/// The data a mail draft's link carries: its body unescaped, the Base64 after the first marker.
std::string DraftData(const std::string& link) {
  const size_t at = link.find("&body=");
  if (at == std::string::npos) return "<no body>";
  std::string body;
  for (size_t i = at + 6; i < link.size(); ++i) {
    if (link[i] == '%' && i + 2 < link.size()) {
      body += static_cast<char>(std::stoi(link.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      body += link[i];
    }
  }
  const std::string marker(Tolvenex::ReportController::kMarker);
  const size_t from = body.find(marker);
  if (from == std::string::npos) return "<no marker>";
  const size_t start = from + marker.size();
  const std::string coded = body.substr(start, body.find("\n\n", start) - start);
  static const std::string alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string data;
  uint32_t bits = 0;
  int count = 0;
  for (char c : coded) {
    const size_t value = alphabet.find(c);
    if (value == std::string::npos) continue;  // padding
    bits = (bits << 6) | static_cast<uint32_t>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      data += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return data;
}

class WindowsInGame : public gameplay_test::GameOnServices {
 protected:
  WindowsInGame() : GameOnServices(10, Clock::System) {}
  ~WindowsInGame() override { Vibrator::SetActiveVibrator(nullptr); }
  bool Boot() {
    return GameOnServices::Boot([this] {
      auto* controller = Engine().scenes().FindObjectOfType<Gameplay::GameplayController>();
      return controller && Common::InitFramework::IsInitialized(*controller) &&
             !UI::Modals::Modals::Count();
    });
  }
  void Tap(const engine::Component& target) {
    const engine::Vector2 at =
        testing_support::RectCentre(*target.gameObject().GetComponent<engine::ui::RectTransform>());
    engine::Input::State()->PointerDown(0, at);
    StepFrames(2);
    engine::Input::State()->PointerUp(0, at);
    StepFrames(1);
  }
  void Tap(std::string_view path, const engine::Component& window) {
    engine::GameObject* found = window.gameObject().FindChild(path);
    ASSERT_NE(found, nullptr) << path;
    Tap(found->transform());
  }
  void Type(const FeedbackModal& window, const std::string& text) {
    Tap(*window.reportText);
    engine::Input::State()->Text(text);
    StepFrames(2);
  }
  static std::string Shown(const engine::Component& window, std::string_view path) {
    engine::GameObject* found = window.gameObject().FindChild(path);
    auto* text = found ? found->GetComponent<engine::ui::Text>() : nullptr;
    return text ? text->text() : "<none>";
  }
  /// The links the game opens go to a recording opener.
  fs::path RecordLinks() {
    const fs::path out = links_.Path() / ("out" + std::to_string(++opened_));
    std::ofstream(links_.Path() / "opener.sh") << testing_support::kRecordingOpener;
    fs::create_directory(out);
    engine::Application::Instance().SetUrlOpener(
        {"sh", (links_.Path() / "opener.sh").string(), out.string()});
    return out;
  }
  static std::string Opened(const fs::path& out) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!fs::exists(out / "done") && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return fs::exists(out / "done") ? testing_support::ReadFileText(out / "done" / "arg1") : "";
  }

  testing_support::TempDir links_;
  int opened_ = 0;
};

TEST_F(WindowsInGame, TheHeadersGearOpensSettingsWhoseLanguagesAndSwitchesWork) {
  ASSERT_TRUE(Boot());
  int buzzes = 0;
  Vibrator::SetActiveVibrator(std::make_unique<CountingVibrator>(&buzzes));
  engine::GameObject* gear = engine::GameObject::Find("/UI/Header/Bar/Settings");
  ASSERT_NE(gear, nullptr);
  Tap(gear->transform());
  SettingsModal* settings = SettingsModal::Instance();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(SettingsModal::Show(), settings) << "one settings window at a time";
  RunFor(0.4);
  EXPECT_EQ(settings->versionText->text(), "v " + engine::Application::Instance().Version());

  // A button per language of the translation table; the current one cannot be pressed.
  const auto& languages = Tolvenex::Localizator::Languages();
  ASSERT_EQ(settings->LanguageButtons().size(), languages.size());
  ASSERT_GE(languages.size(), 2u);
  Tolvenex::Localizator::SetLanguage(engine::SystemLanguage::English);
  settings->UpdateView();
  for (engine::SystemLanguage language : languages) {
    engine::ui::Button* button = settings->LanguageButtons().at(language).Get();
    EXPECT_EQ(button->gameObject().name(),
              "Language " + std::string(engine::SystemLanguageName(language)));
    EXPECT_EQ(button->interactable(), language != engine::SystemLanguage::English);
  }
  EXPECT_EQ(Shown(*settings->LanguageButtons().at(engine::SystemLanguage::Russian), "Label"),
            "Русский");
  EXPECT_EQ(Shown(*settings, "Panel/Title"), "Settings");
  Tap(*settings->LanguageButtons().at(engine::SystemLanguage::Russian));
  EXPECT_EQ(Tolvenex::Localizator::Language(), engine::SystemLanguage::Russian);
  EXPECT_FALSE(settings->LanguageButtons().at(engine::SystemLanguage::Russian)->interactable());
  EXPECT_TRUE(settings->LanguageButtons().at(engine::SystemLanguage::English)->interactable());
  EXPECT_EQ(Shown(*settings, "Panel/Title"), "Настройки") << "open texts translate again";
  Tap(*settings->LanguageButtons().at(engine::SystemLanguage::English));

  struct Switch {
    const char* name;
    engine::ui::Toggle* toggle;
    std::function<bool()> setting;
  };
  const std::vector<Switch> switches = {
      {"music", settings->musicToggle.Get(), &Audio::AudioController::MusicEnabled},
      {"sound", settings->soundsToggle.Get(), &Audio::AudioController::SoundEnabled},
      {"vibration", settings->vibrationToggle.Get(), &Vibrator::IsEnabled},
      {"notifications", settings->notificationsToggle.Get(),
       &Utils::NotificationsController::IsEnabled},
  };
  for (const Switch& s : switches) {
    SCOPED_TRACE(s.name);
    ASSERT_NE(s.toggle, nullptr);
    ASSERT_TRUE(s.toggle->gameObject().activeInHierarchy());
    const bool before = s.setting();
    EXPECT_EQ(s.toggle->isOn(), before);
    const int buzzesBefore = buzzes;
    Tap(*s.toggle);
    EXPECT_EQ(s.setting(), !before);
    EXPECT_EQ(s.toggle->isOn(), !before);
    Tap(*s.toggle);
    EXPECT_EQ(s.setting(), before);
    // Switching vibration on buzzes once, switching it off does not; the others never buzz.
    EXPECT_EQ(buzzes - buzzesBefore, std::string(s.name) == "vibration" ? 1 : 0);
  }

  // The support button opens the support window above the settings.
  Tap(*settings->supportButton);
  FeedbackModal* support = Engine().scenes().FindObjectOfType<FeedbackModal>();
  ASSERT_NE(support, nullptr);
  EXPECT_EQ(support->Type(), FeedbackModal::ReportType::Support);
  EXPECT_EQ(support->TitleKey(), "FeedbackModal_Title_Support");
  EXPECT_EQ(support->InputFieldKey(), "FeedbackModal_InputField_Support");
  EXPECT_EQ(UI::Modals::Modals::Count(), 2);
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(WindowsInGame, ASupportDraftCarriesEverySlotAndTheUserAndAnEmptyOneSendsNothing) {
  ASSERT_TRUE(Boot());
  const fs::path links = RecordLinks();
  bool succeeded = false;
  FeedbackModal* window =
      FeedbackModal::Show(FeedbackModal::ReportType::Support, [&] { succeeded = true; });
  ASSERT_NE(window, nullptr);
  RunFor(0.4);
  Tap("Panel/Send", *window);
  EXPECT_FALSE(succeeded);
  EXPECT_EQ(UI::Modals::Modals::Count(), 1) << "an empty report keeps the window open";

  Type(*window, "The mill stopped");
  EXPECT_EQ(window->reportText->text(), "The mill stopped");
  Tap("Panel/Send", *window);
  EXPECT_TRUE(succeeded);
  // The support draft: one line per slot of the current state, then the signed-in user.
  const std::string link = Opened(links);
  EXPECT_EQ(link.rfind("mailto:", 0), 0u) << link;
  EXPECT_NE(link.find("The%20mill%20stopped"), std::string::npos);
  std::vector<std::string> lines;
  std::istringstream data(DraftData(link));
  for (std::string line; std::getline(data, line);)
    lines.push_back(line);
  const auto slots = Data::Progress::Instance()->GetSlotsAsJsons();
  ASSERT_EQ(lines.size(), slots.size() + 1);
  for (size_t i = 0; i < slots.size(); ++i) {
    EXPECT_EQ(lines[i].rfind("[" + slots[i].first + ", {", 0), 0u) << lines[i];
    EXPECT_EQ(lines[i].back(), ']');
  }
  EXPECT_EQ(slots.front().first, "global");
  const std::string id = User::UserController::Instance()->UserInfo().Id().value_or(std::string());
  EXPECT_FALSE(id.empty()) << "signed in against the local game server";
  EXPECT_EQ(lines.back(), "userid=" + id);
  // The state machine's hide ends in the window's destruction.
  EXPECT_TRUE(RunUntil([] { return UI::Modals::Modals::Count() == 0; }, 1.0));
}

TEST_F(WindowsInGame, RatingsOfFourAndFiveOpenTheStoreAndLowerOnesTheFeedbackWindow) {
  ASSERT_TRUE(Boot());
  for (int32_t rate = 1; rate <= 5; ++rate) {
    SCOPED_TRACE("rate " + std::to_string(rate));
    RateUsModal::SetIsRated(false);
    const fs::path links = RecordLinks();
    RateUsModal* window = RateUsModal::Show(false);
    ASSERT_NE(window, nullptr);
    RunFor(0.4);
    EXPECT_EQ(window->UserRate(), 5);
    for (const auto& star : window->stars)
      EXPECT_EQ(star->color(), window->checkedColor);
    Tap("Panel/Stars/Star" + std::to_string(rate), *window);
    EXPECT_EQ(window->UserRate(), rate);
    for (int32_t i = 0; i < 5; ++i)
      EXPECT_EQ(window->stars[static_cast<size_t>(i)]->color(),
                i < rate ? window->checkedColor : window->uncheckedColor);
    Tap(*window->rateUsButton);
    RunFor(0.4);
    FeedbackModal* feedback = Engine().scenes().FindObjectOfType<FeedbackModal>();
    if (rate >= 4) {
      EXPECT_EQ(Opened(links),
                "market://details?id=" + engine::Application::Instance().Identifier());
      EXPECT_TRUE(RateUsModal::IsRated());
      EXPECT_EQ(feedback, nullptr);
    } else {
      ASSERT_NE(feedback, nullptr);
      EXPECT_EQ(feedback->Type(), FeedbackModal::ReportType::Feedback);
      EXPECT_FALSE(RateUsModal::IsRated()) << "rated only once the feedback is sent";
      Type(*feedback, "More buildings");
      Tap("Panel/Send", *feedback);
      EXPECT_TRUE(RateUsModal::IsRated());
      const std::string link = Opened(links);
      EXPECT_NE(link.find("More%20buildings"), std::string::npos) << "the feedback mail draft";
      EXPECT_NE(DraftData(link).find("\nuserid="), std::string::npos);
    }
    EXPECT_TRUE(RunUntil([] { return UI::Modals::Modals::Count() == 0; }, 1.0));
  }
  // Rated: only a forced request opens the window again; without stars it cannot be sent.
  EXPECT_EQ(RateUsModal::Show(false), nullptr);
  RateUsModal* forced = RateUsModal::Show(true);
  ASSERT_NE(forced, nullptr);
  forced->SetRate(0);
  EXPECT_FALSE(forced->rateUsButton->interactable());
}

TEST_F(WindowsInGame, TheChannelPromotionShowsOnceOnTheThirdBuildingBeneathOpenWindows) {
  ASSERT_TRUE(Boot());
  SettingsModal* settings = SettingsModal::Show();
  ASSERT_NE(settings, nullptr);
  Data::Progress& progress = *Data::Progress::Instance();
  ASSERT_EQ(progress.OwnedBuildings().size(), 1u);
  progress.OwnBuilding("Mill");
  EXPECT_EQ(DiscordPromotionModal::Instance(), nullptr);
  EXPECT_EQ(UI::UIController::TotalDiscordPromotionsCount(), 0);
  progress.OwnBuilding("Lighthouse");
  DiscordPromotionModal* promotion = DiscordPromotionModal::Instance();
  ASSERT_NE(promotion, nullptr) << "the third owned building brings the promotion";
  EXPECT_EQ(UI::UIController::TotalDiscordPromotionsCount(), 1);
  EXPECT_EQ(promotion->Canvas()->sortingOrder(), 1000) << "beneath the open windows";
  EXPECT_EQ(settings->Canvas()->sortingOrder(), 1100);
  // The windows above it (the settings, the new buildings' bonuses) go; the channel opens.
  for (const auto& entry : std::vector<engine::Ref<engine::ui::Canvas>>(
           UI::Modals::Modals::Stack().begin(), UI::Modals::Modals::Stack().end()))
    if (engine::ui::Canvas* canvas = entry.Get(); canvas && canvas != promotion->Canvas())
      engine::Object::Destroy(&canvas->gameObject());
  RunFor(0.4);
  ASSERT_EQ(UI::Modals::Modals::Count(), 1);
  const fs::path links = RecordLinks();
  Tap(*promotion->discordButton);
  EXPECT_EQ(Opened(links), "https://discord.gg/tolvenex");
  EXPECT_TRUE(RunUntil([] { return DiscordPromotionModal::Instance() == nullptr; }, 1.0));
  progress.OwnBuilding("Observatory");
  EXPECT_EQ(DiscordPromotionModal::Instance(), nullptr) << "never again";
  EXPECT_EQ(UI::UIController::TotalDiscordPromotionsCount(), 1);
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace ui_overlays_test
