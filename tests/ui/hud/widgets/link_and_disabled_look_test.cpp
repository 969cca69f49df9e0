// The link button (a real opener process records what it was given) and the disabled look of a
// button, whose colours come from the button itself.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "data/content/links/urls_dictionary.h"
#include "engine/animation/animator.h"
#include "engine/application/application.h"
#include "engine/core/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "tests/support/file_text.h"
#include "tests/support/recording_opener.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/hud/widgets/widget_fixture.h"
#include "ui/hud/widgets/button_state_disabled.h"
#include "ui/hud/widgets/open_url.h"
#include "ui/hud/widgets/rounded_rect.h"

namespace widget_test {
namespace {

namespace fs = std::filesystem;
using Data::Links::UrlsDictionary;
using UI::Buttons::ButtonStateDisabled;

class LinkButton : public WidgetFixture {
 protected:
  LinkButton() {
    engine::Application::ResetInstance();
    std::ofstream(dir_.Path() / "opener.sh") << testing_support::kRecordingOpener;
    fs::create_directory(dir_.Path() / "out");
    engine::Application::Instance().SetUrlOpener(
        {"sh", (dir_.Path() / "opener.sh").string(), (dir_.Path() / "out").string()});
    auto table = std::make_unique<UrlsDictionary>();
    table->serializedInfo = {{"Store", "https://store.example/idle-tower"}, {"Empty", ""}};
    Engine().resources().Add(UrlsDictionary::AssetPath(), std::move(table));
  }
  ~LinkButton() override { engine::Application::ResetInstance(); }

  UI::OpenUrl& Link(const std::string& name) {
    auto& button = Widget<engine::ui::Button>("Link", {500, 500});
    button.gameObject().SetActive(false);
    auto& link = *button.gameObject().AddComponent<UI::OpenUrl>();
    link.nameOfRemoteUrl = name;
    button.gameObject().SetActive(true);
    return link;
  }

  testing_support::TempDir dir_;
};

TEST_F(LinkButton, AClickOpensTheLinksAddress) {
  Link("Store");
  Tap({500, 500});
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!fs::exists(dir_.Path() / "out" / "done") && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(testing_support::ReadFileText(dir_.Path() / "out" / "done" / "arg1"),
            "https://store.example/idle-tower");
}

TEST_F(LinkButton, AMissingOrEmptyLinkOnlyLogs) {
  UI::OpenUrl& link = Link("Nowhere");
  Tap({500, 500});
  EXPECT_TRUE(log_.Has(engine::LogLevel::Error, "TargetUrl is null in: Link"));
  link.nameOfRemoteUrl = "Empty";
  link.ConfirmAndOpenUrl();
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 2u);
  EXPECT_FALSE(fs::exists(dir_.Path() / "out" / "done"));
}

class DisabledLook : public WidgetFixture {
 protected:
  DisabledLook() {
    // The body and its face are shapes of their own; the icons are images.
    body = ui_test::MakeRect("Button", canvas->rectTransform())
               .gameObject()
               .AddComponent<Common::UI::RoundedRect>();
    body->SetColor(engine::Color(0, 0.5f, 0, 1));
    face = ui_test::MakeRect("Face", body->rectTransform())
               .gameObject()
               .AddComponent<Common::UI::RoundedRect>();
    face->SetColor(engine::Color(0, 1, 0, 1));
    iconA = ui_test::MakeRect("IconA", body->rectTransform())
                .gameObject()
                .AddComponent<engine::ui::Image>();
    iconA->SetColor(engine::Color(1, 0, 0, 1));
    iconB = ui_test::MakeRect("IconB", body->rectTransform())
                .gameObject()
                .AddComponent<engine::ui::Image>();
    iconB->SetColor(engine::Color(0, 0, 1, 0.5f));
    label = ui_test::MakeRect("Label", body->rectTransform())
                .gameObject()
                .AddComponent<engine::ui::Text>();
    label->SetColor(engine::Color(1, 1, 1, 1));
    animator = body->gameObject().AddComponent<engine::Animator>();
    look.disabled.colorFace = engine::Color(0.5f, 0.5f, 0.5f, 1);
    look.disabled.colorSide = engine::Color(0.3f, 0.3f, 0.3f, 1);
    look.disabled.colorText = engine::Color(0.8f, 0.8f, 0.8f, 1);
    look.disabled.colorImage = engine::Color(0, 0, 0, 0.4f);
  }
  Common::UI::RoundedRect* body = nullptr;
  Common::UI::RoundedRect* face = nullptr;
  engine::ui::Image* iconA = nullptr;
  engine::ui::Image* iconB = nullptr;
  engine::ui::Text* label = nullptr;
  engine::Animator* animator = nullptr;
  ButtonStateDisabled look;
  engine::AnimatorStateInfo info;
};

TEST_F(DisabledLook, EnteringRecoloursAndLeavingGivesTheButtonsOwnColoursBack) {
  look.OnStateEnter(*animator, info, 0);
  EXPECT_EQ(body->color(), engine::Color(0.3f, 0.3f, 0.3f, 1));
  EXPECT_EQ(face->color(), engine::Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(label->color(), engine::Color(0.8f, 0.8f, 0.8f, 1));
  // Images take the mean colour of the enabled look with the disabled alpha.
  const engine::Color mean(0.5f, 0, 0.5f, 0.4f);
  EXPECT_TRUE(math_testing::Near(iconA->color(), mean, 1e-5f));
  EXPECT_TRUE(math_testing::Near(iconB->color(), mean, 1e-5f));

  look.OnStateExit(*animator, info, 0);
  EXPECT_EQ(face->color(), engine::Color(0, 1, 0, 1));
  EXPECT_EQ(body->color(), engine::Color(0, 0.5f, 0, 1));
  EXPECT_EQ(label->color(), engine::Color(1, 1, 1, 1));
  const engine::Color enabledMean(0.5f, 0, 0.5f, 0.75f);
  EXPECT_TRUE(math_testing::Near(iconA->color(), enabledMean, 1e-5f)) << "both take the mean";
  EXPECT_TRUE(math_testing::Near(iconB->color(), enabledMean, 1e-5f));
}

TEST_F(DisabledLook, TextsReplacedAtRunTimeAreFoundAgain) {
  look.Init(*animator);
  engine::Object::DestroyImmediate(&label->gameObject());
  auto* fresh = ui_test::MakeRect("Label2", body->rectTransform())
                    .gameObject()
                    .AddComponent<engine::ui::Text>();
  EXPECT_FALSE(look.Apply(look.disabled)) << "a listed text is gone";
  look.OnStateEnter(*animator, info, 0);
  EXPECT_EQ(fresh->color(), engine::Color(0.8f, 0.8f, 0.8f, 1));
}

}  // namespace
}  // namespace widget_test
