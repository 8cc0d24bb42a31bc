// The saver window: how it takes the screen, what ends it and what does not.

#include <functional>
#include <string>

#include "app/Tolvgetp.h"
#include "tests/app/DialogTestSupport.h"
#include "tests/app/SaverTestSupport.h"

namespace {

using SaverWindowTest = SaverTest;

// Starting at 800 x 600 must give a borderless, topmost client area of exactly that size, with the
// background panel filling it and the cursor hidden.
TEST_F(SaverWindowTest, TakesTheWholeScreenAboveAllWithoutCursor) {
  StartSaver(800, 600);
  // A null result means the backend never made a window for the saver's handle, so the test stops
  // here rather than dereference it below.
  const THeadlessBackend::TWindow* window = World->Backend().Window(Saver().Handle());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Params.ClientBounds, (TRect{0, 0, 800, 600}));
  EXPECT_EQ(window->Params.Border, TWindowBorder::None);
  EXPECT_TRUE(window->Params.StayOnTop);
  EXPECT_EQ(window->Params.Title, kSaverTitle);
  EXPECT_EQ(Saver().sbBackground->BoundsRect(), (TRect{0, 0, 800, 600}));
  EXPECT_TRUE(World->ScreenSaverRunning());
  EXPECT_FALSE(World->CursorVisible());
}

TEST_F(SaverWindowTest, AnyKeyOrClickEndsIt) {
  struct Case {
    const char* Name;
    std::function<void(THeadlessWorld&, TfrmScreensaver&)> Act;
  };
  // Each case gets a fresh saver at time 0 and acts at 1500, so one case's ending cannot leak into
  // the next.
  const Case cases[] = {
      {"lone Shift", [](THeadlessWorld& w, TfrmScreensaver&) { w.KeyDown(VK_SHIFT, ssShift); }},
      {"letter", [](THeadlessWorld& w, TfrmScreensaver&) { w.Key('Q'); }},
      {"Escape", [](THeadlessWorld& w, TfrmScreensaver&) { w.Key(VK_ESCAPE); }},
      {"Alt+F4", [](THeadlessWorld& w, TfrmScreensaver&) { w.Key(VK_F4, ssAlt); }},
      {"left click on the sprite box", [](THeadlessWorld& w, TfrmScreensaver&) { w.Click(320, 240); }},
      {"right click in a corner", [](THeadlessWorld& w, TfrmScreensaver&) { w.Click(639, 479, mbRight); }},
      {"button down on the window itself",
       [](THeadlessWorld&, TfrmScreensaver& saver) { saver.MouseDown(mbMiddle, 0, 5, 5); }},
  };
  for (const Case& c : cases) {
    StartSaver();
    World->At(1500);
    c.Act(*World, Saver());
    World->RunUntil(3000);
    EXPECT_TRUE(Ended()) << c.Name;
    // The run goes on to 3000 only if nothing ends it, so Now() at most 1500 shows the act ended
    // the saver at once rather than at the limit.
    EXPECT_LE(World->Now(), 1500) << c.Name;
    EXPECT_FALSE(World->ScreenSaverRunning()) << c.Name;
    EXPECT_TRUE(World->CursorVisible()) << c.Name;
    // Ending must also stop the animation timer and give the cursor back, not just close the
    // window.
    EXPECT_FALSE(Saver().timerScreensaver->Enabled()) << c.Name;
  }
}

// The first move only records where the mouse is, and a move to that same place is not movement.
// Only the third move, one pixel off at 300, ends it, so at 250 it still runs and the end lands at
// exactly 300.
TEST_F(SaverWindowTest, TheFirstMousePositionOnlyLatchesAndASecondOneEndsIt) {
  StartSaver();
  World->At(100);
  World->MouseMove(200, 150);
  World->At(200);
  World->MouseMove(200, 150);  // the latched place again
  World->At(300);
  World->MouseMove(200, 151);
  World->RunUntil(250);
  EXPECT_FALSE(Ended());
  EXPECT_TRUE(World->ScreenSaverRunning());
  World->RunUntil(1000);
  EXPECT_TRUE(Ended());
  EXPECT_EQ(World->Now(), 300);
}

// Both the close box and SC_CLOSE through the system menu must leave the saver up and the screen
// saver flag set.
TEST_F(SaverWindowTest, CloseRequestsAreRefused) {
  StartSaver();
  World->At(100);
  World->CloseBox(Saver());
  World->At(200);
  World->SysCommand(Saver(), SC_CLOSE);
  World->RunUntil(1000);
  EXPECT_FALSE(Ended());
  EXPECT_TRUE(Saver().Visible());
  EXPECT_TRUE(World->ScreenSaverRunning());
}

TEST_F(SaverWindowTest, SwallowsTheSystemsScreenSaveCommand) {
  StartSaver();
  // The low four bits are the system's own and do not change the command.
  EXPECT_EQ(SendMessage(Saver().Handle(), WM_SYSCOMMAND, SC_SCREENSAVE, 0), 1);
  EXPECT_EQ(SendMessage(Saver().Handle(), WM_SYSCOMMAND, SC_SCREENSAVE | 0x3, 0), 1);
  World->RunFor(500);
  EXPECT_FALSE(Ended());
  EXPECT_TRUE(Saver().Visible());
}

TEST_F(SaverWindowTest, NeverErasesItsBackground) {
  StartSaver();
  const TColor before = Saver().Surface().PixelColor(300, 300);
  // The sample pixel must differ from the form's colour; otherwise an erase would leave it
  // unchanged and the check below could not fail.
  ASSERT_NE(before, ColorToRGB(Saver().Color()));
  Saver().Perform(WM_ERASEBKGND);
  EXPECT_EQ(Saver().Surface().PixelColor(300, 300), before);
}

class SaverPasswordTest : public SaverTest {
 protected:
  // Counts the password prompts that come up.
  int Prompts = 0;
  // A prompt is counted only when the modal form becomes a different password form, so one prompt
  // seen on many ticks counts once.
  TfrmPassword* LastPrompt = nullptr;
  std::unique_ptr<TTicker> Watcher;
  void WatchPrompts() {
    Watcher = std::make_unique<TTicker>([this] {
      auto* prompt = dynamic_cast<TfrmPassword*>(Application.ModalForm());
      if (prompt != nullptr && prompt != LastPrompt) ++Prompts;
      LastPrompt = prompt;
    });
  }
};

// Key at 100 gives prompt 1 and the wrong "xx" sends it back. Move at 400 latches, move at 500
// gives prompt 2 and Escape cancels it. Click at 700 gives prompt 3 and "pw" ends it. Hence 1, 2
// and 3 prompts at 450, 650 and 2000.
TEST_F(SaverPasswordTest, AWrongPasswordOrCancelGoesBackToTheAnimation) {
  StorePwd("pw");
  StartSaver();
  WatchPrompts();
  World->At(100);
  World->Key('A');
  World->At(200);
  World->Type("xx");
  World->Key(VK_RETURN);
  World->At(400);
  World->MouseMove(50, 50);  // latches anew: the old place was forgotten
  World->At(500);
  World->MouseMove(60, 60);
  World->At(600);
  World->Key(VK_ESCAPE);
  World->At(700);
  World->Click(10, 10);
  World->At(800);
  World->Type("pw");
  World->Key(VK_RETURN);

  World->RunUntil(450);
  EXPECT_EQ(Prompts, 1);
  EXPECT_FALSE(Ended());
  EXPECT_FALSE(World->CursorVisible());
  EXPECT_TRUE(World->ScreenSaverRunning());
  World->RunUntil(650);
  EXPECT_EQ(Prompts, 2);
  EXPECT_FALSE(Ended());
  World->RunUntil(2000);
  EXPECT_EQ(Prompts, 3);
  EXPECT_TRUE(Ended());
  EXPECT_TRUE(World->CursorVisible());
  EXPECT_FALSE(World->ScreenSaverRunning());
}

TEST_F(SaverPasswordTest, AKeyFollowedByAMouseMoveEndsItOnce) {
  StorePwd("pw");
  StartSaver();
  World->At(100);
  World->Type("pw");
  World->Key(VK_RETURN);
  uint16_t key = 'A';
  Saver().FormKeyDown(&Saver(), key, 0);
  ASSERT_TRUE(Ended());
  // Requests after the end has begun must not ask again: a second prompt would leave the
  // cursor hidden after the saver is gone.
  Saver().FormMouseMove(&Saver(), 0, 5, 5);
  // Two moves at different places, which before the end would have counted as movement.
  Saver().FormMouseMove(&Saver(), 0, 9, 9);
  uint16_t another = VK_SHIFT;
  Saver().FormKeyDown(&Saver(), another, ssShift);
  EXPECT_EQ(Screen.Cursor(), crDefault);
  EXPECT_TRUE(World->CursorVisible());
}

}  // namespace
