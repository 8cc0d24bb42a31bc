// Keys in a small dialog: Tab and Shift+Tab move the focus, Enter presses the default button
// (or the focused one), Esc the cancel button, Alt+letter the button whose caption marks it;
// what no button takes reaches the focused control's key events.

#include <string>
#include <vector>

#include "tests/platform/ui/UiTestSupport.h"

namespace {

// An edit and three buttons: OK (default), Cancel (cancel), &Password. Every click and every
// key press the buttons see is logged.
class TKeyForm : public TForm {
 public:
  // The constructor creates the edit, then OK, Cancel and &Password, and sets no tab order. The
  // tests expect this creation order to be the tab order, and expect the edit, created first, to
  // have the focus once the form is shown.
  explicit TKeyForm(TComponent* owner) : TForm(owner) {
    SetBorderStyle(bsDialog);
    SetClientWidth(260);
    SetClientHeight(80);
    Edit = new TEdit(this);
    Edit->SetParent(this);
    Edit->SetBounds(8, 8, 120, 21);
    // OK is both the default button and carries mrOk, so Enter both logs "click OK" and sets the
    // form's ModalResult to mrOk.
    Ok = AddButton("OK", 8);
    Ok->SetDefault(true);
    Ok->SetModalResult(mrOk);
    Cancel = AddButton("Cancel", 88);
    Cancel->SetCancel(true);
    Cancel->SetModalResult(mrCancel);
    // The ampersand marks P as this button's accelerator. The caption is logged with the ampersand
    // kept, so expectations read "click &Password".
    Password = AddButton("&Password", 168);
  }

  // Each handler captures the caption by value, so the lambdas do not depend on the argument
  // string outliving the call. All of them append to the form's one Log in the order the events
  // arrive.
  TButton* AddButton(const std::string& caption, int32_t left) {
    auto* button = new TButton(this);
    button->SetParent(this);
    button->SetBounds(left, 40, 75, 25);
    button->SetCaption(caption);
    button->OnClick = [this, caption](TObject*) { Log.push_back("click " + caption); };
    button->OnKeyPress = [this, caption](TObject*, char& key) {
      // The key is cast through unsigned char before widening, so a char above 127 logs as 128 to
      // 255 rather than a negative number. Esc logs as "keypress OK 27".
      Log.push_back("keypress " + caption + " " + std::to_string(int(static_cast<unsigned char>(key))));
    };
    return button;
  }

  TEdit* Edit;
  TButton* Ok;
  TButton* Cancel;
  TButton* Password;
  std::vector<std::string> Log;
};

using Log = std::vector<std::string>;

// Each test gets a new TKeyForm owned by Application, already shown, so the log starts empty and
// the focus starts on the edit.
class KeyboardTest : public UiTest {
 protected:
  void SetUp() override {
    Form = new TKeyForm(&Application);
    Form->Show();
    // One tick lets the show be processed before any test sends keys or reads ActiveControl.
    World.RunFor(1);
  }
  TKeyForm* Form = nullptr;
};

}  // namespace

TEST_F(KeyboardTest, TheFirstControlInTabOrderHasTheFocusWhenShown) {
  EXPECT_EQ(Form->ActiveControl(), Form->Edit);
}

// Four forward steps make a full circle, edit to OK to Cancel to &Password and back to the edit.
// Two backward steps then check that Shift+Tab also wraps, going from the edit to &Password.
TEST_F(KeyboardTest, TabAndShiftTabWalkTheTabOrderRoundAndRound) {
  struct TStep {
    uint16_t Key;
    TShiftState Shift;
    const char* FocusAfter;
  };
  const TStep steps[] = {
      {VK_TAB, 0, "OK"},      {VK_TAB, 0, "Cancel"},         {VK_TAB, 0, "&Password"},
      {VK_TAB, 0, "edit"},    {VK_TAB, ssShift, "&Password"}, {VK_TAB, ssShift, "Cancel"},
  };
  for (const TStep& step : steps) {
    World.Key(step.Key, step.Shift);
    World.RunFor(1);
    TWinControl* focus = Form->ActiveControl();
    // Apart from the edit, every control on this form is a button, so any other focus is named by
    // its caption.
    std::string name = focus == Form->Edit ? "edit" : static_cast<TButton*>(focus)->Caption();
    EXPECT_EQ(name, step.FocusAfter);
  }
  // Moving the focus neither clicks nor sends key presses to the buttons.
  EXPECT_TRUE(Form->Log.empty());
  EXPECT_EQ(Form->Edit->Text(), "");  // Tab types nothing
}

TEST_F(KeyboardTest, TabOrderFollowsTabOrderNotCreationOrder) {
  // The reversed order differs from creation order at both places checked: &Password comes first
  // and the edit second.
  Form->Password->SetTabOrder(0);
  Form->Edit->SetTabOrder(1);
  Form->Ok->SetTabOrder(2);
  Form->Cancel->SetTabOrder(3);
  // SelectFirst focuses the lowest tab order, &Password at 0. One Tab then reaches the edit at 1.
  Form->SelectFirst();
  EXPECT_EQ(Form->ActiveControl(), Form->Password);
  World.Key(VK_TAB);
  World.RunFor(1);
  EXPECT_EQ(Form->ActiveControl(), Form->Edit);
}

// The focus stays on the edit for both keys, so the keys act through the default and cancel flags,
// not through the focus. ModalResult going from mrOk to mrCancel shows the second key overrides
// the first.
TEST_F(KeyboardTest, EnterPressesTheDefaultButtonAndEscTheCancelButton) {
  World.Key(VK_RETURN);
  World.RunFor(1);
  EXPECT_EQ(Form->Log, (Log{"click OK"}));
  EXPECT_EQ(Form->ModalResult(), mrOk);
  World.Key(VK_ESCAPE);
  World.RunFor(1);
  EXPECT_EQ(Form->Log, (Log{"click OK", "click Cancel"}));
  EXPECT_EQ(Form->ModalResult(), mrCancel);
}

// With a button focused, Enter presses that button instead of the default OK. Active() is then
// true only on &Password, so the default highlight follows the focus.
TEST_F(KeyboardTest, EnterOnAFocusedButtonPressesThatButton) {
  Form->Password->SetFocus();
  World.Key(VK_RETURN);
  World.RunFor(1);
  EXPECT_EQ(Form->Log, (Log{"click &Password"}));
  EXPECT_FALSE(Form->Ok->Active());
  EXPECT_TRUE(Form->Password->Active());
}

TEST_F(KeyboardTest, AltLetterPressesTheButtonWhoseCaptionMarksIt) {
  struct TCase {
    TShiftState Shift;
    uint16_t Key;
    bool FocusOnButton;
    Log Expected;
    const char* EditText;
  };
  // Each case sends KeyDown, Char and KeyUp as a real keyboard does. The Char is 'p' for P and 'x'
  // otherwise, so the edit text shows whether the character got through. A plain letter acts as an
  // accelerator only when a button has the focus.
  const TCase cases[] = {
      {ssAlt, 'P', false, {"click &Password"}, ""},
      {ssAlt, 'X', false, {}, ""},  // no such accelerator: nothing, and nothing typed
      {0, 'P', false, {}, "p"},     // a plain letter in an edit is typed
      {0, 'P', true, {"click &Password"}, ""},  // ... but on a button it is an accelerator
  };
  for (const TCase& c : cases) {
    // The log, the edit text and the focus are reset for every case, so no case depends on the one
    // before it.
    Form->Log.clear();
    Form->Edit->SetText("");
    if (c.FocusOnButton) Form->Ok->SetFocus();
    else Form->Edit->SetFocus();
    World.KeyDown(c.Key, c.Shift);
    World.Char(c.Key == 'P' ? 'p' : 'x');
    World.KeyUp(c.Key, c.Shift);
    World.RunFor(1);
    EXPECT_EQ(Form->Log, c.Expected) << "key " << char(c.Key) << " shift " << c.Shift;
    EXPECT_EQ(Form->Edit->Text(), c.EditText) << "key " << char(c.Key) << " shift " << c.Shift;
  }
}

// With no cancel button left, Esc is not taken by the form. It reaches the focused OK's OnKeyPress
// as character 27 and clicks nothing.
TEST_F(KeyboardTest, EscWithoutACancelButtonReachesTheFocusedButtonsKeyPress) {
  // The about dialog's case: no cancel button, Esc handled in OnKeyPress.
  Form->Cancel->SetCancel(false);
  Form->Ok->SetFocus();
  World.Key(VK_ESCAPE);
  World.RunFor(1);
  EXPECT_EQ(Form->Log, (Log{"keypress OK 27"}));
}

// With KeyPreview on, the form's OnKeyDown runs before the edit's. 65 is the virtual key of 'A',
// while the key press carries the typed 'a'. Enter is taken by the default button, so it adds
// nothing to seen.
TEST_F(KeyboardTest, KeysNoButtonTakesReachTheFocusedControlAndKeyPreviewSeesThemFirst) {
  Log seen;
  Form->SetKeyPreview(true);
  Form->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { seen.push_back("form down " + std::to_string(key)); };
  Form->Edit->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) {
    seen.push_back("edit down " + std::to_string(key));
  };
  Form->Edit->OnKeyPress = [&](TObject*, char& key) { seen.push_back(std::string("edit press ") + key); };
  World.Type("a");
  World.Key(VK_RETURN);  // taken by the default button: no key events
  World.RunFor(1);
  EXPECT_EQ(seen, (Log{"form down 65", "edit down 65", "edit press a"}));
  EXPECT_EQ(Form->Log, (Log{"click OK"}));
}

// A disabled default button does not take Enter, and no other button does, so nothing is clicked.
TEST_F(KeyboardTest, ADisabledDefaultButtonIgnoresEnter) {
  Form->Ok->SetEnabled(false);
  World.Key(VK_RETURN);
  World.RunFor(1);
  EXPECT_TRUE(Form->Log.empty());
}

// The form has no controls, so nothing takes Tab, Enter, Esc or Alt+P. Every key reaches OnKeyDown
// in the order sent, and Alt+P arrives as plain 'P'.
TEST_F(KeyboardTest, AFormWithoutControlsGetsEveryKeyItself) {
  // The saver window's case: Tab, Enter and Esc are keys like any other.
  TForm* plain = ShownForm();
  std::vector<uint16_t> keys;
  plain->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { keys.push_back(key); };
  for (uint16_t key : {VK_TAB, VK_RETURN, VK_ESCAPE, uint16_t('A'), VK_F1}) World.Key(key);
  World.Key('P', ssAlt);
  World.RunFor(1);
  EXPECT_EQ(keys, (std::vector<uint16_t>{VK_TAB, VK_RETURN, VK_ESCAPE, 'A', VK_F1, 'P'}));
}

// ClickOn clicks 5 pixels inside Cancel's origin. The second half presses at the same spot but
// releases near the client's top-left corner, outside the button.
TEST_F(KeyboardTest, ClickingAButtonFocusesAndPressesIt) {
  TPoint cancel = Form->Cancel->FormOrigin();
  World.ClickOn(*Form, cancel.X + 5, cancel.Y + 5);
  World.RunFor(1);
  EXPECT_EQ(Form->ActiveControl(), Form->Cancel);
  EXPECT_EQ(Form->Log, (Log{"click Cancel"}));
  // Pressed inside, released outside: no click.
  World.MouseDown(Form->ClientScreenRect().Left + cancel.X + 5, Form->ClientScreenRect().Top + cancel.Y + 5);
  World.MouseUp(Form->ClientScreenRect().Left + 2, Form->ClientScreenRect().Top + 2);
  World.RunFor(1);
  EXPECT_EQ(Form->Log, (Log{"click Cancel"}));
}

// Key down on Space leaves the button pushed down without a click; the click comes only on key up.
TEST_F(KeyboardTest, SpaceOnAFocusedButtonPressesItWhenReleased) {
  Form->Password->SetFocus();
  World.KeyDown(VK_SPACE);
  World.RunFor(1);
  EXPECT_TRUE(Form->Password->Down());
  EXPECT_TRUE(Form->Log.empty());
  World.KeyUp(VK_SPACE);
  World.RunFor(1);
  EXPECT_EQ(Form->Log, (Log{"click &Password"}));
}
