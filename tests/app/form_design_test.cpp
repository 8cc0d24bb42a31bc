// The two password forms as stored: what a person sees and which keys do what.

#include "app/Tolvchgp.h"
#include "app/Tolvgetp.h"
#include "tests/app/DialogTestSupport.h"

namespace {

// One control's expected design. A null Caption skips the caption check, and a TabOrder of -1
// skips the tab-order check together with the cast to a windowed control.
struct TControlDesign {
  const char* Name;
  TRect Bounds;
  const char* Caption;  // nullptr for edits
  int TabOrder;         // -1 for labels
};

// Checks the form's own settings first: caption, dialog border, no border icons (0), centred on
// the screen, and client size. Then it finds each listed control by name and checks its bounds and
// its font. An ASSERT failure for a missing control returns from this helper only, so the calling
// test goes on to its later checks.
void ExpectDesign(TForm& form, const char* caption, int32_t clientWidth, int32_t clientHeight,
                  const std::vector<TControlDesign>& controls) {
  EXPECT_EQ(form.Caption(), caption);
  EXPECT_EQ(form.BorderStyle(), bsDialog) << caption;
  EXPECT_EQ(form.BorderIcons(), 0u) << caption;
  EXPECT_EQ(form.Position(), poScreenCenter) << caption;
  EXPECT_EQ(form.ClientWidth(), clientWidth) << caption;
  EXPECT_EQ(form.ClientHeight(), clientHeight) << caption;
  for (const TControlDesign& c : controls) {
    auto* control = dynamic_cast<TControl*>(form.FindComponent(c.Name));
    ASSERT_NE(control, nullptr) << c.Name;
    EXPECT_EQ(control->BoundsRect(), c.Bounds) << c.Name;
    EXPECT_EQ(control->Font().Name(), "MS Sans Serif") << c.Name;
    EXPECT_EQ(control->Font().Height(), -11) << c.Name;
    if (c.Caption != nullptr) {
      EXPECT_EQ(control->Caption(), c.Caption) << c.Name;
    }
    // Every edit found must mask its input with '*', whatever its design entry gives, because both
    // forms take passwords.
    if (auto* edit = dynamic_cast<TEdit*>(control)) {
      EXPECT_EQ(edit->PasswordChar(), '*') << c.Name;
    }
    // A control given a tab order must be windowed, so a label listed with TabOrder 0 or above
    // fails here.
    if (c.TabOrder >= 0) {
      auto* windowed = dynamic_cast<TWinControl*>(control);
      ASSERT_NE(windowed, nullptr) << c.Name;
      EXPECT_EQ(windowed->TabOrder(), c.TabOrder) << c.Name;
    }
  }
}

TEST_F(PasswordDialogTest, PromptFormHoldsItsDesign) {
  std::unique_ptr<TfrmPassword> prompt(NewForm<TfrmPassword>(nullptr));
  ExpectDesign(*prompt, "Password", 249, 97,
               {{"Label1", Bounds(8, 8, 233, 25),
                 "Please enter your password in the box below and Press <Enter>. Press <Esc> to cancel.", -1},
                {"txtPassword", Bounds(8, 40, 113, 21), nullptr, 0},
                {"butOK", Bounds(48, 64, 73, 25), "OK", 1},
                {"butCancel", Bounds(128, 64, 73, 25), "Cancel", 2}});
  // The 233 x 25 label fits its long instruction only by wrapping.
  EXPECT_TRUE(prompt->Label1->WordWrap());
  // Default and Cancel tie Enter and Esc to OK and Cancel, as the label tells the user, and the
  // modal results close the form with them.
  EXPECT_TRUE(prompt->butOK->Default());
  EXPECT_EQ(prompt->butOK->ModalResult(), mrOk);
  EXPECT_TRUE(prompt->butCancel->Cancel());
  EXPECT_EQ(prompt->butCancel->ModalResult(), mrCancel);
}

TEST_F(PasswordDialogTest, ChangeFormHoldsItsDesign) {
  std::unique_ptr<TfrmChangePassword> dialog(NewForm<TfrmChangePassword>(nullptr));
  // The labels' bounds come from the dialog itself, so this checks only their captions and fonts.
  // Their places are fixed by the Left and Top checks below.
  ExpectDesign(*dialog, "Change Password", 249, 121,
               {{"Label1", dialog->Label1->BoundsRect(), "Old Password:", -1},
                {"Label2", dialog->Label2->BoundsRect(), "New Password:", -1},
                {"Label3", dialog->Label3->BoundsRect(), "Retype new password:", -1},
                {"txtOld", Bounds(120, 8, 121, 21), nullptr, 0},
                {"txtNew1", Bounds(120, 32, 121, 21), nullptr, 1},
                {"txtNew2", Bounds(120, 56, 121, 21), nullptr, 2},
                {"butOK", Bounds(48, 88, 73, 25), "OK", 3},
                {"butCancel", Bounds(128, 88, 73, 25), "Cancel", 4}});
  for (TLabel* label : {dialog->Label1, dialog->Label2, dialog->Label3})
    EXPECT_EQ(label->Left(), 8) << label->Caption();
  EXPECT_EQ(dialog->Label1->Top(), 10);
  EXPECT_EQ(dialog->Label2->Top(), 34);
  EXPECT_EQ(dialog->Label3->Top(), 58);
  EXPECT_TRUE(dialog->butOK->Default());
  EXPECT_TRUE(dialog->butCancel->Cancel());
}

}  // namespace
