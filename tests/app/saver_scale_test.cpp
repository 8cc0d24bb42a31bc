// The saver on a scaled desktop: laid out for a screen Scale times smaller and shown with
// each of its pixels as Scale x Scale screen pixels; input acts as on an unscaled one.

#include <memory>
#include <string>

#include "app/Tolvabou.h"
#include "app/Tolvgetp.h"
#include "platform/ui/ScaledBackend.h"
#include "tests/app/DialogTestSupport.h"
#include "tests/app/SaverTestSupport.h"

namespace {

class SaverScaleTest : public SaverTest {
 protected:
  void UseScale(int32_t Scale, const std::string& MoreSettings = "") {
    WriteControlIni("[ScreenSaver.Tolvan]\nScale=" + std::to_string(Scale) + "\n" + MoreSettings);
  }

  // The main window's pixels after Arguments ran until Time on a Width x Height screen.
  std::unique_ptr<TBitmap> MainWindowAt(const std::string& Switch, int32_t Width, int32_t Height, int64_t Time) {
    EXPECT_TRUE(Start({Switch}, Width, Height));
    World->RunUntil(Time);
    auto pixels = std::make_unique<TBitmap>();
    pixels->Assign(&World->WindowPixels(*Application.MainForm()));
    return pixels;
  }
};

TEST_F(SaverScaleTest, EveryPixelIsThePixelOfTheSmallerScreenRepeated) {
  struct TCase {
    const char* Switch;
    int32_t Width;
    int32_t Height;
    int64_t Time;
  };
  // The saver well into its first rule, with the hammer on the marble; the about dialog
  // with its controls; and a screen of odd size, whose last column and row of the small
  // picture are cut to one screen pixel.
  const TCase cases[] = {
      {"/s", 1280, 960, 9000},
      {"/c", 1280, 960, 100},
      {"/s", 1281, 961, 3000},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Switch) + " " + std::to_string(c.Width) + "x" + std::to_string(c.Height));
    UseScale(1);
    const std::unique_ptr<TBitmap> small = MainWindowAt(c.Switch, (c.Width + 1) / 2, (c.Height + 1) / 2, c.Time);
    UseScale(2);
    const std::unique_ptr<TBitmap> large = MainWindowAt(c.Switch, c.Width, c.Height, c.Time);
    EXPECT_NE(dynamic_cast<TScaledBackend*>(CurrentBackend()), nullptr);

    ASSERT_EQ(large->Width(), std::min(small->Width() * 2, c.Width));
    ASSERT_EQ(large->Height(), std::min(small->Height() * 2, c.Height));
    int32_t wrong = 0;
    for (int32_t y = 0; y < large->Height(); ++y)
      for (int32_t x = 0; x < large->Width(); ++x)
        if (large->PixelColor(x, y) != small->PixelColor(x / 2, y / 2) && ++wrong <= 3)
          ADD_FAILURE() << "pixel " << x << "," << y;
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(SaverScaleTest, KeysClicksAndMovesEndItAsOnAnUnscaledScreen) {
  // Screen positions; the mouse comes to rest at From first, then goes to To (the mouse
  // staying put when there is no To).
  struct TCase {
    const char* Name;
    uint16_t Key;
    TPoint Click;
    TPoint From;
    TPoint To;
    bool Ends;
  };
  const TPoint none{-1, -1};
  const TCase cases[] = {
      {"a key", 'Q', none, none, none, true},
      {"a click in the far corner", 0, {1279, 959}, none, none, true},
      {"a move by one screen pixel, inside one of the saver's pixels", 0, none, {400, 300}, {401, 300}, true},
      {"a move by one screen pixel upwards", 0, none, {401, 301}, {401, 300}, true},
      {"the mouse resting where it was", 0, none, {401, 301}, {401, 301}, false},
  };
  for (const TCase& c : cases) {
    UseScale(2);
    StartSaver(1280, 960);
    World->At(500);
    if (c.Key != 0) World->Key(c.Key);
    if (c.Click != none) World->Click(c.Click.X, c.Click.Y, mbRight);
    if (c.From != none) {
      World->MouseMove(c.From.X, c.From.Y);
      World->Wait(100);
      World->MouseMove(c.To.X, c.To.Y);
    }
    World->RunUntil(2000);
    EXPECT_EQ(Ended(), c.Ends) << c.Name;
  }
}

TEST_F(SaverScaleTest, ThePasswordPromptTakesClicksAtItsScaledPlace) {
  UseScale(2, "PWD=pw\n");
  StartSaver(1280, 960);
  // The prompt runs a loop of its own: the click on its OK button is queued once it shows.
  bool clicked = false;
  TRect logical, device;
  TTicker clicker([&] {
    auto* prompt = dynamic_cast<TfrmPassword*>(Application.ModalForm());
    if (prompt == nullptr || clicked) return;
    clicked = true;
    logical = prompt->ClientScreenRect();
    device = World->Backend().Window(prompt->Handle())->Params.ClientBounds;
    const TPoint ok = prompt->butOK->FormOrigin();
    World->At(World->Now() + 100);
    World->Type("pw");
    World->Wait(100);
    World->ClickOn(*prompt, 2 * (ok.X + prompt->butOK->Width() / 2), 2 * (ok.Y + prompt->butOK->Height() / 2));
  });
  World->At(100);
  World->Key('A');
  World->RunUntil(2000);
  EXPECT_TRUE(clicked);
  EXPECT_TRUE(Ended());
  EXPECT_LE(World->Now(), 500);
  // Centred on the saver's screen of 640 x 480, shown twice its size.
  EXPECT_NEAR((logical.Left + logical.Right) / 2, 320, 4);
  EXPECT_EQ(device, (TRect{2 * logical.Left, 2 * logical.Top, 2 * logical.Right, 2 * logical.Bottom}));
}

TEST_F(SaverScaleTest, APreviewIsScaledNoFurtherThanKeeps320By240) {
  struct TCase {
    int32_t Scale;
    int32_t Width;
    int32_t Height;
    int32_t LaidOutWidth;  // the saver's screen: the preview's width over the factor used
  };
  const TCase cases[] = {
      {8, 1280, 960, 320},  // 8 would leave 160 x 120: 4 is used
      {2, 1280, 960, 640},
      {2, 200, 150, 200},   // a small preview is drawn at 1
  };
  for (const TCase& c : cases) {
    UseScale(c.Scale);
    ASSERT_TRUE(Start({"/p", "0x2a00003"}, c.Width, c.Height));
    EXPECT_EQ(Screen.Width(), c.LaidOutWidth) << c.Scale << " on " << c.Width;
    EXPECT_EQ(Saver().ClientWidth(), c.LaidOutWidth) << c.Scale << " on " << c.Width;
    EXPECT_EQ(World->WindowPixels(Saver()).Width(), c.Width) << c.Scale << " on " << c.Width;
  }
}

}  // namespace
