// Over two monitors side by side, what belongs to the scene stays on the primary one: the
// password prompt comes up in its middle, and the banner crosses it without running onto
// the neighbour.

#include <optional>

#include "app/Tolvgetp.h"
#include "tests/app/DialogTestSupport.h"
#include "tests/app/SaverTestSupport.h"

namespace {

using SaverMonitorsTest = SaverTest;

struct TSideBySideCase {
  const char* Name;
  size_t Primary;
  TRect PrimaryArea, Neighbour;
};

const TSideBySideCase kSideBySide[] = {
    {"primary on the left", 0, {0, 0, 640, 480}, {640, 0, 1280, 480}},
    {"primary on the right", 1, {640, 0, 1280, 480}, {0, 0, 640, 480}},
};

TEST_F(SaverMonitorsTest, ThePasswordPromptIsCentredOnThePrimary) {
  for (const TSideBySideCase& c : kSideBySide) {
    Monitors = {{0, 0, 640, 480}, {640, 0, 1280, 480}};
    PrimaryMonitor = c.Primary;
    StorePwd("pw");
    StartSaver();
    std::optional<TRect> promptBounds;
    TTicker watcher([&] {
      if (auto* prompt = dynamic_cast<TfrmPassword*>(Application.ModalForm())) promptBounds = prompt->BoundsRect();
    });
    World->At(100);
    World->Key('A');
    World->At(300);
    World->Key(VK_ESCAPE);
    World->RunUntil(400);
    ASSERT_TRUE(promptBounds.has_value()) << c.Name;
    const TRect& prompt = *promptBounds;
    const TRect& primary = c.PrimaryArea;
    EXPECT_EQ(prompt.Left, primary.Left + (primary.Width() - prompt.Width()) / 2) << c.Name;
    EXPECT_EQ(prompt.Top, primary.Top + (primary.Height() - prompt.Height()) / 2) << c.Name;
    TRect inside;
    EXPECT_TRUE(IntersectRect(inside, prompt, primary) && inside == prompt) << c.Name;
    EXPECT_FALSE(Ended()) << c.Name;
  }
}

// The banner stopped half over the edge between the monitors: its letters show on the
// primary, and the neighbour shows only the marble beneath.
TEST_F(SaverMonitorsTest, TheBannerShowsOnThePrimaryOnly) {
  for (const TSideBySideCase& c : kSideBySide) {
    Monitors = {{0, 0, 640, 480}, {640, 0, 1280, 480}};
    PrimaryMonitor = c.Primary;
    StartSaver();
    TSprite& banner = *Saver().spriteHelpdesk;
    banner.Show(banner.GetCurrentFrame());
    banner.MoveTo(640 - banner.GetWidth() / 2, banner.GetY());
    World->ProcessMessages();

    const TBitmap& shown = Saver().Surface();
    const TBitmap& background = Saver().sbBackground->Picture().Bitmap();
    int lettersOnPrimary = 0, changedOnNeighbour = 0;
    const TRect bounds = banner.GetBounds();
    for (int32_t y = bounds.Top; y < bounds.Bottom; ++y) {
      for (int32_t x = bounds.Left; x < bounds.Right; ++x) {
        const bool changed = shown.PixelColor(x, y) != background.PixelColor(x, y);
        if (x >= c.PrimaryArea.Left && x < c.PrimaryArea.Right) {
          lettersOnPrimary += shown.PixelColor(x, y) == clBlack;
        } else {
          changedOnNeighbour += changed;
        }
      }
    }
    EXPECT_GT(lettersOnPrimary, 0) << c.Name;
    EXPECT_EQ(changedOnNeighbour, 0) << c.Name;
  }
}

}  // namespace
