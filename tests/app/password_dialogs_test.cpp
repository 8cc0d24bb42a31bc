#include "app/Tolvchgp.h"
#include "app/Tolvgetp.h"
#include "tests/app/ChangePasswordTestSupport.h"

namespace {

TEST_F(ChangePasswordTest, OldPasswordOpensTheNewFieldsExactlyWhenItMatches) {
  StorePwd(MakeStoredPassword("abc"));
  TfrmChangePassword* d = Open();
  EXPECT_EQ(NewFields(*d), "shut");
  EXPECT_FALSE(d->butOK->Enabled());
  struct TStep {
    uint16_t Key;  // 0: type Text
    const char* Text;
    const char* Fields;
  };
  const TStep steps[] = {
      {0, "a", "shut"},      {0, "b", "shut"}, {0, "c", "open"},
      {0, "d", "shut"},      {VK_BACK, "", "open"},
      {VK_HOME, "", "open"},  // moving the caret changes nothing
      {0, "x", "shut"},      {VK_DELETE, "", "shut"},  // at the start: deletes "a"
  };
  for (const TStep& s : steps) {
    if (s.Key == 0)
      Typed(s.Text);
    else
      Pressed(s.Key);
    EXPECT_EQ(NewFields(*d), s.Fields) << "after " << (s.Key ? "a key" : s.Text) << ", old text of "
                                       << d->txtOld->Text().size() << " characters";
    // Both new texts are empty, so OK follows the fields.
    EXPECT_EQ(d->butOK->Enabled(), std::string(s.Fields) == "open");
  }
}

TEST_F(ChangePasswordTest, WithoutPasswordOnlyAnEmptyOldPasswordMatches) {
  TfrmChangePassword* d = Open();
  EXPECT_EQ(NewFields(*d), "open");
  EXPECT_TRUE(d->butOK->Enabled());
  Typed("x");
  EXPECT_EQ(NewFields(*d), "shut");
  EXPECT_FALSE(d->butOK->Enabled());
  Pressed(VK_BACK);
  EXPECT_EQ(NewFields(*d), "open");
  EXPECT_TRUE(d->butOK->Enabled());
}

TEST_F(ChangePasswordTest, OkNeedsEqualNewTextsAndStoresTheirHash) {
  const std::string old = MakeStoredPassword("old");
  StorePwd(old);
  TfrmChangePassword* d = Open();
  Typed("old");
  Pressed(VK_TAB);
  ASSERT_EQ(d->ActiveControl(), d->txtNew1);
  Typed("New pass");
  EXPECT_FALSE(d->butOK->Enabled()) << "the retyped text is still empty";
  Pressed(VK_TAB);
  Typed("New Pass");
  EXPECT_FALSE(d->butOK->Enabled()) << "case counts";
  for (int i = 0; i < 4; ++i) World.Key(VK_BACK);
  Typed("pass");
  EXPECT_TRUE(d->butOK->Enabled());
  EXPECT_EQ(Boxes.Shown, std::vector<TShownBox>{});

  ClickOK(*d);
  EXPECT_EQ(Boxes.Shown, std::vector<TShownBox>{kChanged});
  EXPECT_FALSE(d->Visible());
  std::string stored = ReadStoredPassword();
  EXPECT_TRUE(IsHashedPassword(stored)) << stored;
  EXPECT_TRUE(PasswordMatches("New pass", stored));
  EXPECT_EQ(d->StoredPassword, stored);
  EXPECT_EQ(d->txtNew1->Text(), "") << "what was typed is wiped once the dialog is done";
  EXPECT_TRUE(KeyIsDerivedFrom("New pass", stored)) << stored;
}

TEST_F(ChangePasswordTest, OkWithBothNewFieldsEmptyRemovesThePassword) {
  StorePwd("Plain Old");  // a plain value is replaced like any other
  TfrmChangePassword* d = Open();
  Typed("Plain Old");
  ASSERT_TRUE(d->butOK->Enabled());
  Pressed(VK_RETURN);  // OK is the default button
  EXPECT_EQ(Boxes.Shown, std::vector<TShownBox>{kChanged});
  EXPECT_EQ(ControlIni(), "[ScreenSaver.Tolvan]\nPWD=\n");
  EXPECT_EQ(PasswordInForce(), "");
}

TEST_F(ChangePasswordTest, CancelLeavesThePasswordAndSaysSo) {
  const std::string before = "[ScreenSaver.Tolvan]\nPWD=" + MakeStoredPassword("abc") + "\n";
  WriteControlIni(before);
  for (bool byMouse : {false, true}) {
    Boxes.Shown.clear();
    TfrmChangePassword* d = Open();
    Typed("abc");
    if (byMouse) {
      World.ClickOn(*d, 140, 100);
      World.RunFor(20);
    } else {
      Pressed(VK_ESCAPE);
    }
    EXPECT_EQ(Boxes.Shown, std::vector<TShownBox>{kNotChanged}) << byMouse;
    EXPECT_FALSE(d->Visible());
    EXPECT_EQ(ControlIni(), before);
    delete d;  // the next one takes the same name
  }
}

// With today's iteration count one check takes a noticeable part of a second, so typing is
// checked when it pauses, or at once when a key acts on the fields.
TEST_F(ChangePasswordTest, SlowHashIsCheckedWhenTypingPausesOrAKeyActs) {
  SetNewPasswordIterations(kQuickCheckIterations + 1);
  StorePwd(MakeStoredPassword("abc"));
  SetNewPasswordIterations(kTestIterations);
  TfrmChangePassword* d = Open();

  Typed("abc");
  EXPECT_TRUE(d->CheckPending());
  EXPECT_EQ(NewFields(*d), "shut") << "not checked while typing goes on";
  World.RunFor(250);
  EXPECT_FALSE(d->CheckPending());
  EXPECT_EQ(NewFields(*d), "open") << "checked after the pause";

  Typed("d");
  EXPECT_EQ(NewFields(*d), "shut") << "a further character shuts the fields at once";
  World.Key(VK_BACK);
  World.Key(VK_TAB);  // at once: no pause in between
  World.RunFor(10);
  EXPECT_FALSE(d->CheckPending());
  EXPECT_EQ(NewFields(*d), "open");
  EXPECT_EQ(d->ActiveControl(), d->txtNew1) << "Tab goes on into the opened field";

  // Enter right after the last character checks and then acts as OK.
  d->txtOld->SetFocus();
  World.Key(VK_END);  // the focus selected the whole text
  Typed("x");
  World.Key(VK_BACK);
  World.Key(VK_RETURN);
  World.RunFor(20);
  EXPECT_EQ(Boxes.Shown, std::vector<TShownBox>{kChanged});
  EXPECT_EQ(ReadStoredPassword(), "");
}

TEST_F(ChangePasswordTest, ExecuteStartsEmptyEachTimeAndKeepsTheStoredValue) {
  auto* d = NewForm<TfrmChangePassword>(&Application);
  EXPECT_FALSE(d->IsModal);
  // First time: no password; set "n".
  World.Wait(20);
  World.Key(VK_TAB);
  World.Type("n");
  World.Key(VK_TAB);
  World.Type("n");
  World.Key(VK_RETURN);
  d->Execute();
  EXPECT_TRUE(d->IsModal);
  EXPECT_FALSE(d->Visible());
  EXPECT_EQ(Boxes.Shown, std::vector<TShownBox>{kChanged});
  ASSERT_TRUE(PasswordMatches("n", d->StoredPassword));

  // Leftovers in the boxes must not reach the next Execute, and the value just written is
  // the one to match: old "n", new "m".
  d->txtOld->SetText("left");
  d->txtNew1->SetText("over");
  World.Wait(20);
  World.Type("n");
  World.Key(VK_TAB);
  World.Type("m");
  World.Key(VK_TAB);
  World.Type("m");
  World.Key(VK_RETURN);
  d->Execute();
  EXPECT_EQ(Boxes.Shown.size(), 2u);
  EXPECT_TRUE(PasswordMatches("m", ReadStoredPassword()));

  // Esc ends the modal display too.
  World.Wait(20);
  World.Key(VK_ESCAPE);
  d->Execute();
  EXPECT_EQ(Boxes.Shown.back(), kNotChanged);
  EXPECT_FALSE(d->Visible());
}

class PasswordPromptTest : public PasswordDialogTest {
 protected:
  // AskPassword with a prompt of its own; Script queues the input once the prompt is up.
  // Notes the cursor while the prompt is up.
  int Ask(const std::string& expected, const std::function<void(TfrmPassword&)>& script) {
    auto* prompt = NewForm<TfrmPassword>(&Application);
    EXPECT_EQ(prompt->FormStyle(), fsStayOnTop);
    Screen.SetCursor(crNone);  // as the saver has it
    CursorWhileUp.clear();
    TTicker probe([&] {
      if (Application.ModalForm() != prompt) return;
      if (CursorWhileUp.empty()) script(*prompt);
      CursorWhileUp.push_back(Screen.Cursor());
    });
    int result = AskPassword(prompt, expected);
    EXPECT_EQ(Screen.Cursor(), crNone);
    EXPECT_FALSE(World.CursorVisible());
    EXPECT_EQ(prompt->txtPassword->Text(), "") << "the entry is wiped";
    delete prompt;
    return result;
  }
  std::vector<TCursor> CursorWhileUp;
};

TEST_F(PasswordPromptTest, OnlyTheRightPasswordEndsWithOk) {
  const std::string stored = MakeStoredPassword("Right one");
  struct TCase {
    const char* Label;
    std::function<void(TfrmPassword&)> Script;
    int Result;
  };
  auto typed = [this](const char* text, uint16_t key) {
    return [this, text, key](TfrmPassword&) {
      World.Type(text);
      World.Key(key);
    };
  };
  const TCase cases[] = {
      {"right + Enter", typed("Right one", VK_RETURN), mrOk},
      {"wrong case + Enter", typed("right one", VK_RETURN), mrCancel},
      {"empty + Enter", typed("", VK_RETURN), mrCancel},
      {"right + Esc", typed("Right one", VK_ESCAPE), mrCancel},
      {"right + OK", [this](TfrmPassword& p) { World.Type("Right one"); World.ClickOn(p, 60, 70); }, mrOk},
      {"right + Cancel", [this](TfrmPassword& p) { World.Type("Right one"); World.ClickOn(p, 140, 70); },
       mrCancel},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(Ask(stored, c.Script), c.Result) << c.Label;
    ASSERT_FALSE(CursorWhileUp.empty()) << c.Label;
    EXPECT_EQ(CursorWhileUp.front(), crDefault) << c.Label << ": the cursor shows while the prompt is up";
  }
  EXPECT_EQ(Boxes.Shown, std::vector<TShownBox>{}) << "the prompt says nothing either way";
}

TEST_F(PasswordPromptTest, AcceptedPlainValueIsRewrittenHashed) {
  StorePwd("Plain Pass");
  const std::string inForce = PasswordInForce();
  ASSERT_EQ(inForce, "Plain Pass");
  EXPECT_EQ(Ask(inForce, [this](TfrmPassword&) {
              World.Type("plain pass");
              World.Key(VK_RETURN);
            }),
            mrCancel);
  EXPECT_EQ(ReadStoredPassword(), "Plain Pass");
  EXPECT_EQ(Ask(inForce, [this](TfrmPassword&) {
              World.Type("Plain Pass");
              World.Key(VK_RETURN);
            }),
            mrOk);
  std::string stored = ReadStoredPassword();
  EXPECT_TRUE(IsHashedPassword(stored)) << stored;
  EXPECT_TRUE(PasswordMatches("Plain Pass", stored));
}

}  // namespace
