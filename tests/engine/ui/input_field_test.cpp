/*
 * Drives a text field through simulated keyboard input and checks the text, caret, selection and
 * events that come out. Type and Press write to the shared input state and then step frames, since
 * the field handles input while a frame runs. Two listeners collect the change and end-of-edit
 * values into vectors, which the tests compare as whole sequences. Text reaches the field once
 * Select has focused it, so a test calls that before it types.
 */
#include "engine/ui/input_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_state.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field_caret.h"
#include "engine/ui/ui_screen.h"
#include "tests/engine/ui/ui_test_support.h"

namespace ui_test {
namespace {

using engine::KeyCode;
using engine::ui::InputField;

class InputFieldTest : public testing_support::EngineFixture {
 protected:
  InputFieldTest() {
    MainScene();
    engine::ui::UIScreen::SetSize({1000, 1000});
    engine::GameObject::Create("EventSystem").AddComponent<engine::ui::EventSystem>();
    auto* canvas = MakeCanvas("Canvas").rectTransform();
    auto& rt = MakeRect("Field", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 40});
    field = rt.gameObject().AddComponent<InputField>();
    auto& label = MakeRect("Text", &rt, {0, 0}, {1, 1}, {0, 0});
    text = label.gameObject().AddComponent<engine::ui::Text>();
    text->SetFontSize(20);
    field->SetTextComponent(text);
    changed_ = field->onValueChanged().AddListener([this](std::string v) { changes.push_back(v); });
    ended_ = field->onEndEdit().AddListener([this](std::string v) { ends.push_back(v); });
    StepFrames(1);
  }
  // The engine outlives these members: the field's last end of edit comes at its teardown.
  ~InputFieldTest() override {
    field->onValueChanged().RemoveListener(changed_);
    field->onEndEdit().RemoveListener(ended_);
  }

  void Type(const std::string& s) {
    engine::Input::State()->Text(s);
    StepFrames(1);
  }
  // The held key goes down before the main key and up after it, so the modifier is already set in
  // the frame that handles the key. The second frame lets the release be handled before the next
  // press.
  void Press(KeyCode key, KeyCode held = KeyCode::None) {
    if (held != KeyCode::None) engine::Input::State()->KeyDown(held);
    engine::Input::State()->KeyDown(key);
    StepFrames(1);
    engine::Input::State()->KeyUp(key);
    if (held != KeyCode::None) engine::Input::State()->KeyUp(held);
    StepFrames(1);
  }

  InputField* field = nullptr;
  engine::ui::Text* text = nullptr;
  std::vector<std::string> changes, ends;
  engine::ListenerToken changed_, ended_;
};

TEST_F(InputFieldTest, TypingEditsAtTheCaretOnlyWhileFocused) {
  Type("ignored");
  EXPECT_EQ(field->text(), "");
  field->Select();
  ASSERT_TRUE(field->isFocused());
  Type("Башня");
  Type("!");
  EXPECT_EQ(field->text(), "Башня!");
  EXPECT_EQ(text->text(), "Башня!");
  EXPECT_EQ(changes, (std::vector<std::string>{"Башня", "Башня!"}));
  Press(KeyCode::LeftArrow);
  Press(KeyCode::Backspace);
  EXPECT_EQ(field->text(), "Башн!");
  Press(KeyCode::Home);
  Press(KeyCode::Delete);
  EXPECT_EQ(field->text(), "ашн!");
  Press(KeyCode::End);
  Press(KeyCode::LeftArrow, KeyCode::LeftShift);
  Press(KeyCode::LeftArrow, KeyCode::LeftShift);
  // Positions count characters, not UTF-8 bytes: End puts the caret at 4 in "ашн!", and two
  // shifted steps left take it to 2 while the anchor stays at 4.
  EXPECT_EQ(field->selectionAnchorPosition(), 4);
  EXPECT_EQ(field->caretPosition(), 2);
  EXPECT_GT(field->SelectionRect().width, 0.0f);
  Type("x");  // replaces the selection
  EXPECT_EQ(field->text(), "ашx");
  Press(KeyCode::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"ашx"}));
}

TEST_F(InputFieldTest, EscapeRestoresTheTextAndEndsTheEdit) {
  field->SetText("tower");
  // Emptied after SetText so that the list compared below holds just the changes made during the
  // edit.
  changes.clear();
  field->Select();
  Press(KeyCode::A, KeyCode::LeftControl);
  Type("castle");
  EXPECT_EQ(field->text(), "castle");
  Press(KeyCode::Escape);
  EXPECT_EQ(field->text(), "tower");
  EXPECT_EQ(changes, (std::vector<std::string>{"castle", "tower"}));
  EXPECT_EQ(ends, (std::vector<std::string>{"tower"}));
}

TEST_F(InputFieldTest, LimitAndIntegerContentHoldForTypedAndSetText) {
  field->SetContentType(InputField::ContentType::IntegerNumber);
  field->SetCharacterLimit(4);
  field->SetText("-12a34");
  // The letter is dropped and the rest is cut at four characters, the sign included: "-12a34"
  // becomes "-1234", then "-123".
  EXPECT_EQ(field->text(), "-123");
  field->SetText("");
  field->Select();
  Type("1-2x3");
  // A minus counts only at the start of the number, so the one after "1" is dropped along with the
  // "x".
  EXPECT_EQ(field->text(), "123");
  Press(KeyCode::Home);
  Type("-");
  Type("9");  // over the limit
  EXPECT_EQ(field->text(), "-123");
}

TEST_F(InputFieldTest, TheCaretBlinksOverTheTextWhileFocused) {
  field->SetText("ab");
  field->Select();
  StepFrames(1);
  ASSERT_TRUE(field->CaretShown());
  auto* caret = text->gameObject().GetComponentInChildren<engine::ui::InputFieldCaret>();
  ASSERT_NE(caret, nullptr);
  // The caret's mesh is rebuilt by the canvas update, so one is forced before the vertices are
  // read; a visible caret is a single quad.
  engine::ui::Canvas::ForceUpdateCanvases();
  EXPECT_EQ(caret->mesh().vertices.size(), 4u);
  // The caret sits after "ab": right of the first glyph's left edge.
  EXPECT_GT(field->CaretRect().x, -150.0f);
  RunFor(0.7);  // past half the blink period
  EXPECT_FALSE(field->CaretShown());
  engine::ui::Canvas::ForceUpdateCanvases();
  EXPECT_TRUE(caret->mesh().vertices.empty());
  field->DeactivateInputField();
  engine::ui::Canvas::ForceUpdateCanvases();
  EXPECT_TRUE(caret->mesh().vertices.empty());
}

}  // namespace
}  // namespace ui_test
