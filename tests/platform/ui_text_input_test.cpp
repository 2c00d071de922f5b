// Typed text: the input back-end's per-frame text, and the input field taking it while it
// is being edited (UTF-8 kept whole under the limit and Backspace, no double letters from
// the key presses, nothing when it is not being edited, text input asked for meanwhile).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_fixture.h"

namespace lw::uitest {
namespace {

const std::string kE = "\xC3\xA9";             // é, two bytes
const std::string kEuro = "\xE2\x82\xAC";      // €, three bytes
const std::string kBike = "\xF0\x9F\x8F\x8D";  // a motorbike emoji, four bytes

class UiTextInputTest : public UiFixture {
 protected:
  UiTextInputTest() {
    canvas = MakeCanvas();
    GameObject* go = Node("Name", canvas, {400, 300}, {300, 40});
    go->AddComponent<Image>();
    field = go->AddComponent<InputField>();
    field->textComponent = Node("Text", go, {150, 20}, {280, 30})->AddComponent<Text>();
    field->onValueChanged.AddListener([this](const std::string& t) { changed.push_back(t); });
    world.Step();
  }
  // Text typed between two frames, then the frame that reads it.
  void Type(const std::string& text) {
    world.input().TypeText(text);
    world.Step();
  }
  bool textInputOn() { return world.input().textInputActive(); }

  Canvas* canvas = nullptr;
  InputField* field = nullptr;
  std::vector<std::string> changed;
};

TEST_F(UiTextInputTest, TypedTextEditsTheFieldOnlyWhileItIsBeingEdited) {
  Type("x");
  EXPECT_EQ(field->text(), "") << "not selected";
  EXPECT_FALSE(textInputOn());

  Click({400, 300});
  ASSERT_TRUE(field->isFocused());
  EXPECT_TRUE(textInputOn()) << "asked for while editing (the phone's keyboard comes up)";

  Type(kE + "t" + kE);
  Key(KeyCode::A);  // the key and its text arrive together, as from a keyboard
  Type(kBike);
  EXPECT_EQ(field->text(), kE + "t" + kE + "a" + kBike) << "one letter per key, not two";
  Key(KeyCode::Backspace);
  EXPECT_EQ(field->text(), kE + "t" + kE + "a");
  Key(KeyCode::Backspace);
  Key(KeyCode::Backspace);
  EXPECT_EQ(field->text(), kE + "t") << "a two-byte character goes in one press";
  EXPECT_EQ(field->textComponent->text, kE + "t");
  EXPECT_EQ(changed.back(), kE + "t");

  // Enter ends the edit; the field stays selected but takes no more text.
  Key(KeyCode::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(textInputOn());
  Type("zz");
  Key(KeyCode::Backspace);
  EXPECT_EQ(field->text(), kE + "t");

  // Edited again, then a press elsewhere deselects it.
  Click({400, 300});
  EXPECT_TRUE(textInputOn());
  Click({100, 100});
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(textInputOn());
  Type("q");
  EXPECT_EQ(field->text(), kE + "t");
}

TEST_F(UiTextInputTest, TheLimitCountsCharactersAndNeverSplitsOne) {
  struct Case {
    InputField::ContentType type;
    std::string before, typed, after;
  };
  using CT = InputField::ContentType;
  const Case cases[] = {
      {CT::Standard, "", "ab" + kEuro + "d", "ab" + kEuro},
      {CT::Standard, "ab", kBike + kBike, "ab" + kBike},
      {CT::Standard, "abc", kE, "abc"},
      {CT::Standard, "a", "\t\n" + kE, "a" + kE},  // no control characters in one line
      {CT::Alphanumeric, "", "a" + kE + "-b", "ab"},
      {CT::IntegerNumber, "", "-1" + kEuro + "2", "-12"},
  };
  field->characterLimit = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    field->contentType = c.type;
    field->SetText(c.before);
    field->ActivateInputField();
    world.Step();  // the frame it is focused in reads nothing
    Type(c.typed);
    EXPECT_EQ(field->text(), c.after);
    field->DeactivateInputField();
  }
}

TEST_F(UiTextInputTest, TypedTextLastsOneFrameAndMalformedBytesAreDropped) {
  world.input().TypeText("a");
  world.input().TypeText(kEuro);
  EXPECT_EQ(Input::inputString(), "") << "not before the next frame";
  world.Step();
  EXPECT_EQ(Input::inputString(), "a" + kEuro) << "several calls add up";
  world.Step();
  EXPECT_EQ(Input::inputString(), "");

  // A lone lead byte, a cut sequence, a stray continuation, an overlong '/', a surrogate.
  world.input().TypeText(
      "a\xC3"
      "b\xE2\x82"
      "c\x80"
      "d\xC0\xAF"
      "e\xED\xA0\x80"
      "f");
  world.Step();
  EXPECT_EQ(Input::inputString(), "abcdef");
  EXPECT_TRUE(IsValidUtf8("a" + kE + kEuro + kBike));
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80")) << "past U+10FFFF";
}

}  // namespace
}  // namespace lw::uitest
