// Configuration mode: the about dialog as the program's main window, its buttons and keys,
// its logo, and the change-password dialog behind its Password button. Also mode A, where
// that dialog is the main window.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Tolvabou.h"
#include "app/Tolvchgp.h"
#include "tests/app/DialogTestSupport.h"
#include "tests/app/SaverTestSupport.h"
#include "toolkit/Sprframe.h"

namespace {

const TShownBox kChanged{"Message", "Your password has been changed.", "information"};
const TShownBox kNotChanged{"Message", "Your password has NOT been changed.", "warning"};

// Client positions of the about dialog's buttons.
constexpr int32_t kOkX = 128 + 36, kPasswordX = 208 + 36, kButtonY = 248 + 12;

class AboutDialogTest : public SaverTest {
 protected:
  ~AboutDialogTest() override { Boxes.reset(); }

  // The program started with these arguments; message boxes are answered from then on.
  void StartWith(std::vector<std::string> Arguments) {
    Boxes.reset();
    ASSERT_TRUE(Start(std::move(Arguments)));
    Boxes = std::make_unique<TMessageBoxWatcher>();
  }
  TfrmAbout& About() { return *frmAbout; }

  std::unique_ptr<TMessageBoxWatcher> Boxes;
};

TEST_F(AboutDialogTest, KeysOnTheButtonsCloseItOrOpenThePasswordDialog) {
  struct TCase {
    const char* Label;
    bool FocusOnPassword;
    uint16_t Key;
    TShiftState Shift;
    bool Ends;
    bool OpensChangeDialog;
  };
  const TCase cases[] = {
      {"Esc on OK", false, VK_ESCAPE, 0, true, false},
      {"Esc on Password", true, VK_ESCAPE, 0, true, false},
      {"Enter on OK", false, VK_RETURN, 0, true, false},
      {"Enter on Password", true, VK_RETURN, 0, false, true},
      {"Space on Password", true, VK_SPACE, 0, false, true},
      {"Alt+P on OK", false, 'P', ssAlt, false, true},
      {"a letter on OK", false, 'X', 0, false, false},
  };
  for (const TCase& c : cases) {
    StartWith({"/c"});
    ASSERT_EQ(About().ActiveControl(), About().butOK) << c.Label << ": OK is first in the tab order";
    if (c.FocusOnPassword) About().butPassword->SetFocus();
    bool opened = false;
    TTicker probe([&] {
      if (opened || Application.ModalForm() != frmChangePassword) return;
      opened = true;
      World->Key(VK_ESCAPE);  // Cancel, and its message
    });
    World->Key(c.Key, c.Shift);
    World->RunFor(300);
    EXPECT_EQ(Ended(), c.Ends) << c.Label;
    EXPECT_EQ(opened, c.OpensChangeDialog) << c.Label;
    if (!c.Ends) {
      EXPECT_TRUE(About().Visible()) << c.Label;
      EXPECT_FALSE(frmChangePassword->Visible()) << c.Label;
    }
  }
}

TEST_F(AboutDialogTest, ClosingItEndsTheProgramAndLeavesThePasswordAlone) {
  StorePwd("kept");
  StartWith({});
  World->ClickOn(About(), kOkX, kButtonY);
  World->RunFor(50);
  EXPECT_TRUE(Ended());
  EXPECT_EQ(Boxes->Shown, std::vector<TShownBox>{});
  EXPECT_EQ(ReadStoredPassword(), "kept");
}

// Each opening starts with three empty boxes, whatever the last one left, and checks against
// the value the last one wrote.
TEST_F(AboutDialogTest, PasswordButtonOpensTheChangeDialogEmptyEachTime) {
  StartWith({"/c"});
  std::vector<std::array<std::string, 3>> seen;
  std::vector<std::function<void()>> answers = {
      // First: no password yet; set "one".
      [this] {
        World->Key(VK_TAB);
        World->Type("one");
        World->Key(VK_TAB);
        World->Type("one");
        World->Key(VK_RETURN);
      },
      // Second: type into all three boxes, then Cancel.
      [this] {
        World->Type("one");
        World->Key(VK_TAB);
        World->Type("two");
        World->Key(VK_TAB);
        World->Type("tw");
        World->Key(VK_ESCAPE);
      },
      // Third: the old password is still "one"; change it to "three".
      [this] {
        World->Type("one");
        World->Wait(300);  // past the pause in typing, where the check is slow
        World->Key(VK_TAB);
        World->Type("three");
        World->Key(VK_TAB);
        World->Type("three");
        World->Key(VK_RETURN);
      },
  };
  TfrmChangePassword* shownBefore = nullptr;
  TTicker probe([&] {
    auto* dialog = dynamic_cast<TfrmChangePassword*>(Application.ModalForm());
    if (dialog == shownBefore) return;
    shownBefore = dialog;
    if (dialog == nullptr || seen.size() >= answers.size()) return;
    seen.push_back({dialog->txtOld->Text(), dialog->txtNew1->Text(), dialog->txtNew2->Text()});
    answers[seen.size() - 1]();
  });
  for (int opening = 0; opening < 3; ++opening) {
    if (opening == 1)
      World->Key('P', ssAlt);
    else
      World->ClickOn(About(), kPasswordX, kButtonY);
    World->RunFor(1000);
    ASSERT_EQ(seen.size(), size_t(opening + 1)) << "opening " << opening;
    EXPECT_EQ(seen.back(), (std::array<std::string, 3>{"", "", ""})) << "opening " << opening;
    EXPECT_FALSE(frmChangePassword->Visible()) << "opening " << opening;
    EXPECT_TRUE(About().Visible()) << "the about dialog stays open behind it";
  }
  EXPECT_EQ(Boxes->Shown, (std::vector<TShownBox>{kChanged, kNotChanged, kChanged}));
  EXPECT_TRUE(PasswordMatches("three", ReadStoredPassword()));
  EXPECT_FALSE(Ended());
}

// The logo is drawn on the dialog itself, not kept in a picture: whatever covered it is
// painted over by the dialog's own repaint.
TEST_F(AboutDialogTest, RepaintsDrawTheLogoAgainWithBlackTransparent) {
  StartWith({"/c"});
  World->RunFor(50);
  const TFrame& frame = *About().spriteLogo->GetFrameList()->Frames(0);
  ASSERT_EQ(frame.FrameWidth(), 76);
  ASSERT_EQ(frame.FrameHeight(), 88);
  // The expected look: the frame's pixels at 8,8, the dialog's white where the frame is black.
  auto mismatches = [&] {
    int count = 0, black = 0;
    for (int32_t y = 0; y < frame.FrameHeight(); ++y)
      for (int32_t x = 0; x < frame.FrameWidth(); ++x) {
        TColor pixel = ColorToRGB(frame.ImageCanvas().Pixels(frame.StripX() + x, frame.StripY() + y));
        black += pixel == clBlack;
        TColor expected = pixel == clBlack ? clWhite : pixel;
        count += World->WindowPixel(About(), 8 + x, 8 + y) != expected;
      }
    EXPECT_GT(black, 100) << "the frame has black to leave out";
    return count;
  };
  EXPECT_EQ(mismatches(), 0) << "as first shown";

  struct TCover {
    const char* Label;
    TRect Area;  // what is lost and painted again
  };
  const TCover covers[] = {
      {"the whole dialog", About().ClientRect()},
      {"the logo's lower right part", Bounds(50, 60, 200, 200)},
      {"a strip through the logo", Bounds(0, 40, 409, 10)},
  };
  for (const TCover& c : covers) {
    TCanvas& canvas = About().Canvas();
    canvas.Brush().SetColor(clRed);
    canvas.FillRect(c.Area);
    if (c.Area == About().ClientRect()) {
      World->Expose(About());
    } else {
      About().InvalidateRect(c.Area);
    }
    World->RunFor(20);
    EXPECT_EQ(mismatches(), 0) << c.Label;
    EXPECT_EQ(World->WindowPixel(About(), 4, 4), clWhite) << c.Label;
  }
}

// Mode A: the change-password dialog is the main window, and either button ends the program.
TEST_F(AboutDialogTest, ModeAEndsAfterOkOrCancel) {
  struct TCase {
    const char* Label;
    uint16_t Key;
    TShownBox Said;
    bool PasswordRemoved;
  };
  const TCase cases[] = {
      {"OK", VK_RETURN, kChanged, true},
      {"Cancel", VK_ESCAPE, kNotChanged, false},
  };
  for (const TCase& c : cases) {
    StorePwd("abc");
    StartWith({"/a", "1234"});
    ASSERT_EQ(Application.MainForm(), frmChangePassword);
    World->Type("abc");
    World->Key(c.Key);
    World->RunFor(100);
    EXPECT_TRUE(Ended()) << c.Label;
    EXPECT_EQ(Boxes->Shown, std::vector<TShownBox>{c.Said}) << c.Label;
    EXPECT_EQ(ReadStoredPassword().empty(), c.PasswordRemoved) << c.Label;
  }
}

}  // namespace
