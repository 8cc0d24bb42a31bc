// A test dialog in every control's look, written as PNG for a person to look at; the test
// itself checks a few pixels that would be wrong if the look broke.

#include <cstdlib>
#include <iostream>

#include "platform/graphics/PngFile.h"
#include "platform/graphics/RasterOps.h"

#include "tests/platform/ui/UiTestSupport.h"

namespace {

// Builds a password-style dialog with an edit, a disabled edit, three buttons and two labels,
// types into it, and saves the headless screen as PNG pictures for a person to inspect, plus a
// three-times enlargement of the dialog with its frame and caption. PictureFolder picks where the
// files go: the environment variable read here when it is set and not empty, otherwise the test
// framework's temporary folder. The message-box test opens one box per icon style and checks a
// pixel inside the icon. It reads that pixel from a timer, because MessageBox runs its own loop
// until the scripted Enter closes it.
std::string PictureFolder() {
  const char* folder = std::getenv("TOLVAN_UI_PICTURES");
  return folder != nullptr && *folder != '\0' ? folder : ::testing::TempDir();
}

// Only the dialog and the controls that the checks read back are kept; the two labels are not
// held.
struct TTestDialog {
  TForm* Form;
  TEdit* Password;
  TEdit* Disabled;
  TButton* Ok;
  TButton* Cancel;
  TButton* Later;
};

TTestDialog MakeTestDialog() {
  TTestDialog d{};
  d.Form = new TForm(&Application);
  d.Form->SetCaption("Password");
  d.Form->SetBorderStyle(bsDialog);
  d.Form->SetPosition(poScreenCenter);
  d.Form->SetClientWidth(249);
  d.Form->SetClientHeight(130);
  auto* label = new TLabel(d.Form);
  label->SetParent(d.Form);
  label->SetBounds(8, 8, 233, 25);
  label->SetWordWrap(true);
  label->SetCaption("Please enter your password in the box below and Press <Enter>. Press <Esc> to cancel.");
  d.Password = new TEdit(d.Form);
  d.Password->SetParent(d.Form);
  d.Password->SetBounds(8, 40, 113, 21);
  d.Password->SetPasswordChar('*');
  d.Disabled = new TEdit(d.Form);
  d.Disabled->SetParent(d.Form);
  d.Disabled->SetBounds(128, 40, 113, 21);
  d.Disabled->SetText("disabled");
  // Disabled and silver, so the picture shows the look of a disabled edit next to the active one.
  d.Disabled->SetEnabled(false);
  d.Disabled->SetColor(clSilver);
  d.Ok = new TButton(d.Form);
  d.Ok->SetParent(d.Form);
  d.Ok->SetBounds(8, 72, 73, 25);
  d.Ok->SetCaption("OK");
  d.Ok->SetDefault(true);
  d.Cancel = new TButton(d.Form);
  d.Cancel->SetParent(d.Form);
  d.Cancel->SetBounds(88, 72, 73, 25);
  d.Cancel->SetCaption("Cancel");
  d.Cancel->SetCancel(true);
  d.Later = new TButton(d.Form);
  d.Later->SetParent(d.Form);
  d.Later->SetBounds(168, 72, 73, 25);
  d.Later->SetCaption("&Password");
  d.Later->SetEnabled(false);
  auto* note = new TLabel(d.Form);
  note->SetParent(d.Form);
  note->SetBounds(8, 106, 100, 13);
  note->SetCaption("&Disabled label");
  note->SetEnabled(false);
  return d;
}

}  // namespace

TEST_F(UiTest, TestDialogPicture) {
  TTestDialog d = MakeTestDialog();
  d.Form->Show();
  // The keys are delivered by the RunFor below, which also paints, so the saved screen shows the
  // masked text and the caret.
  World.Type("secret");
  World.RunFor(10);
  std::string file = PictureFolder() + "/ui-test-dialog.png";
  World.SaveScreenPng(file);
  std::cout << "dialog picture: " << file << "\n";
  // The same dialog three times larger, to see single pixels.
  {
    std::unique_ptr<TBitmap> screen = World.ScreenPixels();
    TRect outer = d.Form->ClientScreenRect();
    // Widens the client rectangle by the frame on every side and by the caption bar on top, so the
    // enlargement takes in the whole window; for example, client width 249 becomes 249 + 2 *
    // kFrameWidth.
    outer = {outer.Left - kFrameWidth, outer.Top - kFrameWidth - kCaptionHeight, outer.Right + kFrameWidth,
             outer.Bottom + kFrameWidth};
    TBitmap zoom(outer.Width() * 3, outer.Height() * 3, pf32bit);
    StretchBlt(zoom.Canvas(), 0, 0, zoom.Width(), zoom.Height(), &screen->Canvas(), outer.Left, outer.Top,
               outer.Width(), outer.Height(), SRCCOPY);
    SavePngFile(zoom, PictureFolder() + "/ui-test-dialog-x3.png");
  }

  // Six stars for six letters, the caret after them.
  EXPECT_EQ(d.Password->Text(), "secret");
  // The default button's black frame, the focused edit's sunken edge, the silver face.
  TPoint ok = d.Ok->FormOrigin();
  EXPECT_EQ(World.WindowPixel(*d.Form, ok.X, ok.Y + 10), clBlack);
  TPoint edit = d.Password->FormOrigin();
  EXPECT_EQ(World.WindowPixel(*d.Form, edit.X, edit.Y + 5), clGray);
  EXPECT_EQ(World.WindowPixel(*d.Form, edit.X + 1, edit.Y + 5), clBlack);
  // Point (2,2) lies above and left of every control, the first label starting at (8,8), so it
  // shows the form's own face colour.
  EXPECT_EQ(World.WindowPixel(*d.Form, 2, 2), clSilver);
}

TEST_F(UiTest, MessageBoxPictures) {
  struct TCase {
    uint32_t Flags;
    const char* Name;
    TColor IconColor;  // a pixel inside the icon's body
  };
  const TCase cases[] = {{MB_ICONINFORMATION, "information", clWhite},
                         {MB_ICONWARNING, "warning", clYellow},
                         {MB_ICONERROR, "error", clRed}};
  for (const TCase& c : cases) {
    TColor seen = clNone;
    auto* timer = new TTimer(&Application);
    timer->SetInterval(10);
    timer->OnTimer = [&](TObject* sender) {
      static_cast<TTimer*>(sender)->SetEnabled(false);
      World.SaveScreenPng(PictureFolder() + "/ui-message-" + c.Name + ".png");
      // While the box's loop runs, the box is the active form, so the pixel is read from its
      // window.
      TForm* box = Application.ActiveForm();
      seen = World.WindowPixel(*box, 12 + 16, 12 + 28);
    };
    // Enter is scripted after the timer's 10 ms interval, so the timer sees the box before Enter
    // closes it.
    World.Wait(20);
    World.Key(VK_RETURN);
    Application.MessageBox("Your password has NOT been changed.", "Message", MB_OK | c.Flags);
    EXPECT_EQ(seen, c.IconColor) << c.Name;
    // Deleted each round so the next box does not fire this timer, whose lambda holds references
    // to this iteration's seen and c.
    delete timer;
  }
}
