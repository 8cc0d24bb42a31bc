// The text box: typing, the caret keys, selection, and OnChange for every change of text.

#include <string>
#include <vector>

#include "tests/platform/ui/UiTestSupport.h"

namespace {

// Each test gets a borderless shown form with one focused edit whose OnChange appends the current
// text to Changes, so the tests compare the whole sequence of texts seen. Keys sends a list of key
// and shift pairs, then runs the loop for one tick so they are delivered; typed text is delivered
// by an explicit RunFor(1). Cases cover typing, Backspace and Delete, Home, End and arrows, Shift
// selection, multi-byte characters, Tab focus, password masking, and read-only or disabled edits.
class EditTest : public UiTest {
 protected:
  void SetUp() override {
    Form = ShownForm(200, 60);
    Edit = new TEdit(Form);
    Edit->SetParent(Form);
    Edit->SetBounds(4, 4, 150, 21);
    Edit->OnChange = [this](TObject*) { Changes.push_back(Edit->Text()); };
    // Focus makes scripted keys and typing reach the edit rather than the form.
    Edit->SetFocus();
  }
  void Keys(std::initializer_list<std::pair<uint16_t, TShiftState>> keys) {
    for (auto [key, shift] : keys) World.Key(key, shift);
    World.RunFor(1);
  }
  TForm* Form = nullptr;
  TEdit* Edit = nullptr;
  std::vector<std::string> Changes;
};

using Texts = std::vector<std::string>;

}  // namespace

TEST_F(EditTest, EveryChangeOfTheTextFiresOnChangeOnce) {
  World.Type("abc");
  World.RunFor(1);
  Keys({{VK_BACK, 0}});                     // "ab"
  Keys({{VK_HOME, 0}, {VK_DELETE, 0}});     // "b"
  Keys({{VK_END, 0}});
  World.Type("cd");                         // "bcd"
  World.RunFor(1);
  Keys({{VK_LEFT, 0}, {VK_LEFT, ssShift}});  // selects "c"
  World.Type("X");                          // "bXd"
  World.RunFor(1);
  // Each typed character fires once, so "abc" gives three entries, while the caret moves (Home,
  // End, Left) give none.
  EXPECT_EQ(Changes, (Texts{"a", "ab", "abc", "ab", "b", "bc", "bcd", "bXd"}));
  EXPECT_EQ(Edit->Text(), "bXd");
  // Typing X over the selected c leaves the caret just after X, at character 2.
  EXPECT_EQ(Edit->CaretPos(), 2);
}

TEST_F(EditTest, KeysThatChangeNothingFireNothing) {
  Keys({{VK_BACK, 0}, {VK_DELETE, 0}, {VK_HOME, 0}, {VK_END, 0}, {VK_LEFT, 0}});
  Edit->SetText("");
  World.Type("a");
  World.RunFor(1);
  // With the caret after the only character there is nothing to delete or step over. SetText with
  // the text the edit already holds fires nothing, as the earlier SetText("") also did, so only
  // the typed "a" is recorded.
  Keys({{VK_DELETE, 0}, {VK_RIGHT, 0}});  // at the end: nothing after the caret
  Edit->SetText("a");
  EXPECT_EQ(Changes, (Texts{"a"}));
}

TEST_F(EditTest, SettingTheTextFiresOnChangeAndPutsTheCaretAtTheEnd) {
  Edit->SetText("hello");
  EXPECT_EQ(Changes, (Texts{"hello"}));
  EXPECT_EQ(Edit->CaretPos(), 5);
  EXPECT_EQ(Edit->SelLength(), 0);
}

TEST_F(EditTest, SelectionIsReplacedByTypingAndRemovedByBackspaceOrDelete) {
  struct TCase {
    const char* Start;
    std::vector<std::pair<uint16_t, TShiftState>> Keys;
    const char* Typed;
    const char* Result;
  };
  const TCase cases[] = {
      {"hello", {{VK_HOME, ssShift}}, "j", "j"},
      {"hello", {{VK_HOME, 0}, {VK_RIGHT, ssShift}, {VK_RIGHT, ssShift}}, "", "hello"},
      {"hello", {{VK_HOME, 0}, {VK_END, ssShift}, {VK_BACK, 0}}, "", ""},
      {"hello", {{VK_LEFT, ssShift}, {VK_LEFT, ssShift}, {VK_DELETE, 0}}, "", "hel"},
      // An arrow without Shift drops the selection at its end.
      {"hello", {{VK_HOME, ssShift}, {VK_RIGHT, 0}}, "!", "hello!"},
  };
  for (const TCase& c : cases) {
    Edit->SetText(c.Start);
    for (auto [key, shift] : c.Keys) World.Key(key, shift);
    World.Type(c.Typed);
    World.RunFor(1);
    EXPECT_EQ(Edit->Text(), c.Result) << c.Start << " then " << c.Keys.size() << " keys and '" << c.Typed << "'";
  }
}

TEST_F(EditTest, CaretMovesByCharactersNotBytes) {
  // The middle character takes two bytes; Left then Backspace must remove both together, leaving
  // "az".
  World.Type("a\xC3\xA9z");  // a, e acute, z
  World.RunFor(1);
  Keys({{VK_LEFT, 0}, {VK_BACK, 0}});
  EXPECT_EQ(Edit->Text(), "az");
}

TEST_F(EditTest, TabIntoAnEditSelectsAllOfIt) {
  auto* other = new TButton(Form);
  other->SetParent(Form);
  other->SetBounds(4, 30, 60, 20);
  Edit->SetText("old");
  other->SetFocus();
  Keys({{VK_TAB, 0}});
  EXPECT_EQ(Form->ActiveControl(), Edit);
  World.Type("new");
  World.RunFor(1);
  EXPECT_EQ(Edit->Text(), "new");
}

TEST_F(EditTest, PasswordCharacterHidesTheTextButNotFromTheProgram) {
  Edit->SetPasswordChar('*');
  World.Type("pw");
  World.RunFor(1);
  EXPECT_EQ(Edit->Text(), "pw");
  // The shown text is two stars: exactly the pixels an edit showing "**" has.
  auto* reference = new TEdit(Form);
  reference->SetParent(Form);
  reference->SetBounds(4, 30, 150, 21);
  reference->SetText("**");
  // Taking focus away from the edit removes the caret and any focus drawing, so the two boxes can
  // match pixel for pixel.
  Form->SetActiveControl(nullptr);
  World.RunFor(1);
  for (int32_t y = 0; y < 21; ++y)
    for (int32_t x = 0; x < 150; ++x)
      ASSERT_EQ(World.WindowPixel(*Form, 4 + x, 4 + y), World.WindowPixel(*Form, 4 + x, 30 + y)) << x << "," << y;
}

TEST_F(EditTest, ADisabledOrReadOnlyEditTakesNoTyping) {
  Edit->SetReadOnly(true);
  World.Type("a");
  World.RunFor(1);
  EXPECT_EQ(Edit->Text(), "");
  Edit->SetReadOnly(false);
  Edit->SetEnabled(false);
  World.Type("b");
  World.RunFor(1);
  EXPECT_EQ(Edit->Text(), "");
  EXPECT_TRUE(Changes.empty());
}
