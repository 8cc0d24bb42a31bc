// Painting: what a paint message draws and in which order, forms that erase themselves,
// drawing outside paint messages, and what reaches the screen.

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/RasterOps.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace {

// A form that answers the two messages a screen saver's window answers itself.
class TSaverLikeForm : public TForm {
 public:
  using TForm::TForm;
  // WM_ERASEBKGND is counted and answered with 1 without reaching TForm, so the form's colour is
  // never painted over what its canvas holds. A SC_SCREENSAVE system command is also answered with
  // 1. Every other message goes on to TForm.
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_ERASEBKGND) {
      ++Erases;
      Message.Result = 1;
      return;
    }
    // The low four bits of WParam are masked off before comparing, so SC_SCREENSAVE | 0x2 matches
    // too.
    if (Message.Msg == WM_SYSCOMMAND && (Message.WParam & 0xFFF0) == SC_SCREENSAVE) {
      Message.Result = 1;
      return;
    }
    TForm::WndProc(Message);
  }
  // Counts every WM_ERASEBKGND received, including the ones swallowed.
  int Erases = 0;
};

// The brush is set to solid before filling, so the fill uses the given colour whatever brush the
// canvas had before.
void Fill(TCanvas& canvas, const TRect& area, TColor color) {
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(color);
  canvas.FillRect(area);
}

}  // namespace

// The form is red, but its canvas is filled blue before Show. Erases reaching 2 shows the erase
// messages still arrive. Because each one is swallowed, the red is never drawn and the blue
// survives the invalidate and the expose.
TEST_F(UiTest, AFormThatHandlesEraseBackgroundIsNeverErased) {
  auto* form = new TSaverLikeForm(&Application);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 100, 100);
  form->SetColor(clRed);
  Fill(form->Canvas(), {0, 0, 100, 100}, clBlue);
  form->Show();
  World.RunFor(1);
  form->Invalidate();
  World.Expose(*form);
  World.RunFor(1);
  EXPECT_EQ(form->Erases, 2);
  EXPECT_EQ(World.WindowPixel(*form, 50, 50), clBlue);
}

// SendMessage returns the handler's Result. The saver form gives 1, also with low bits set in
// WParam. A plain form gives 0 from TForm's default handling.
TEST_F(UiTest, SystemCommandsReachTheFormsHandlerWithAResult) {
  auto* saver = ShownForm<TSaverLikeForm>();
  TForm* plain = ShownForm();
  EXPECT_EQ(SendMessage(saver->Handle(), WM_SYSCOMMAND, SC_SCREENSAVE, 0), 1);
  EXPECT_EQ(SendMessage(saver->Handle(), WM_SYSCOMMAND, SC_SCREENSAVE | 0x2, 0), 1);
  EXPECT_EQ(SendMessage(plain->Handle(), WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
  // Other commands go on to the default handling: SC_CLOSE closes.
  int asked = 0;
  // Refusing the close keeps the form visible. asked being 1 shows SC_CLOSE went past the saver's
  // own handling into TForm's close path.
  saver->OnCloseQuery = [&](TObject*, bool& canClose) {
    ++asked;
    canClose = false;
  };
  World.SysCommand(*saver, SC_CLOSE);
  World.RunFor(1);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(saver->Visible());
}

// The label spans form pixels 10 to 49 by 10 to 29. White under OnPaint shows the erase came
// first. OnPaint then turns the whole form green, and yellow at the label's corner (48,28) shows
// the controls are painted after OnPaint.
TEST_F(UiTest, APaintMessageErasesThenRunsOnPaintThenPaintsTheControls) {
  TForm* form = ShownForm(100, 60);
  form->SetColor(clWhite);
  auto* label = new TLabel(form);
  label->SetParent(form);
  label->SetBounds(10, 10, 40, 20);
  label->SetAutoSize(false);
  label->SetColor(clYellow);
  std::vector<TColor> underOnPaint;
  form->OnPaint = [&](TObject*) {
    // (20,15) lies inside the label, so this reads what the canvas holds there before OnPaint
    // draws anything.
    underOnPaint.push_back(form->Canvas().Pixels(20, 15));
    Fill(form->Canvas(), {0, 0, 100, 60}, clGreen);  // the label still ends up on top
  };
  form->Invalidate();
  World.RunFor(1);
  ASSERT_EQ(underOnPaint.size(), 1u);
  EXPECT_EQ(underOnPaint[0], clWhite);  // erased before OnPaint
  EXPECT_EQ(World.WindowPixel(*form, 5, 5), clGreen);
  EXPECT_EQ(World.WindowPixel(*form, 48, 28), clYellow);
}

// The blue was drawn outside a paint message. Invalidating the square from (10,10) to (20,20)
// repaints only that square in clBtnFace: (15,15) changes and (25,25) stays blue.
TEST_F(UiTest, OnlyTheInvalidAreaIsPainted) {
  TForm* form = ShownForm(100, 60);
  Fill(form->Canvas(), {0, 0, 100, 60}, clBlue);
  World.RunFor(1);
  form->InvalidateRect({10, 10, 20, 20});
  World.RunFor(1);
  EXPECT_EQ(World.WindowPixel(*form, 15, 15), ColorToRGB(clBtnFace));
  EXPECT_EQ(World.WindowPixel(*form, 25, 25), clBlue);
}

// The timer disables itself on its first tick, so it draws once. LastDamage then holds just the
// filled rectangle, so drawing outside a paint message presents exactly the area drawn.
TEST_F(UiTest, DrawingOnTheFormCanvasOutsidePaintShowsAfterTheMessageAndOnlyThere) {
  TForm* form = ShownForm(100, 60);
  World.RunFor(1);
  auto* timer = new TTimer(form);
  timer->SetInterval(10);
  timer->OnTimer = [&](TObject* sender) {
    static_cast<TTimer*>(sender)->SetEnabled(false);
    Fill(form->Canvas(), {30, 20, 40, 25}, clRed);
  };
  ASSERT_TRUE(World.AdvanceToNextTimer());
  EXPECT_EQ(World.WindowPixel(*form, 35, 22), clRed);
  const auto* window = World.Backend().Window(form->Handle());
  EXPECT_EQ(window->LastDamage, (std::vector<TRect>{{30, 20, 40, 25}}));
}

// The two 30-by-30 fills overlap in the 10-by-10 square from (20,20) to (30,30). Presenting each
// pixel once gives 900 + 900 - 100 = 1700. The later blue wins in the overlap, as (25,25) shows.
TEST_F(UiTest, DrawingsThatOverlapInOneMessageArePresentedOncePerPixel) {
  TForm* form = ShownForm(100, 60);
  World.RunFor(1);
  auto* timer = new TTimer(form);
  timer->SetInterval(10);
  timer->OnTimer = [&](TObject* sender) {
    static_cast<TTimer*>(sender)->SetEnabled(false);
    Fill(form->Canvas(), {0, 0, 30, 30}, clRed);
    Fill(form->Canvas(), {20, 20, 50, 50}, clBlue);
  };
  const uint64_t before = World.Backend().PresentedPixels();
  ASSERT_TRUE(World.AdvanceToNextTimer());
  EXPECT_EQ(World.Backend().PresentedPixels() - before, 900u + 900u - 100u);
  EXPECT_EQ(World.WindowPixel(*form, 25, 25), clBlue);
}

// BitBlt through the window's device context writes a lime band into rows 40 to 44. The screen
// check adds 10 to each coordinate, where the form lies. An unknown handle gives a null context.
TEST_F(UiTest, TheWindowDeviceContextDrawsStraightOntoTheWindow) {
  auto* form = ShownForm<TSaverLikeForm>(100, 60);
  auto* timer = new TTimer(form);
  timer->SetInterval(10);
  timer->OnTimer = [&](TObject* sender) {
    static_cast<TTimer*>(sender)->SetEnabled(false);
    TBitmap rows(100, 5, pf32bit);
    Fill(rows.Canvas(), {0, 0, 100, 5}, clLime);
    HDC dc = GetWindowDC(form->Handle());
    // ASSERT_NE inside the handler returns only from the handler, so a null context skips the blit
    // and the pixel checks after RunUntil fail.
    ASSERT_NE(dc, nullptr);
    BitBlt(*dc, 0, 40, 100, 5, &rows.Canvas(), 0, 0, SRCCOPY);
    // ReleaseDC gives 1 once the context it was handed has been released.
    EXPECT_EQ(ReleaseDC(form->Handle(), dc), 1);
  };
  World.RunUntil(10);
  EXPECT_EQ(World.WindowPixel(*form, 50, 42), clLime);
  EXPECT_EQ(World.ScreenPixel(10 + 50, 10 + 42), clLime);
  EXPECT_EQ(GetWindowDC(12345), nullptr);
}

// The image covers form pixels 20 to 59 by 10 to 39. (20,10) and (59,39) are its corners, and
// (60,40) just outside shows the form's clBtnFace.
TEST_F(UiTest, AnImageShowsItsPictureAndRepaintsWhenThePictureChanges) {
  TForm* form = ShownForm(100, 80);
  auto* image = new TImage(form);
  image->SetParent(form);
  image->SetBounds(20, 10, 40, 30);
  // An empty picture gets a bitmap of the control's size on first use of the canvas.
  TCanvas& canvas = image->Canvas();
  EXPECT_EQ(image->Picture().Width(), 40);
  EXPECT_EQ(image->Picture().Height(), 30);
  Fill(canvas, {0, 0, 40, 30}, clNavy);
  World.RunFor(1);
  EXPECT_EQ(World.WindowPixel(*form, 20, 10), clNavy);
  EXPECT_EQ(World.WindowPixel(*form, 59, 39), clNavy);
  EXPECT_EQ(World.WindowPixel(*form, 60, 40), ColorToRGB(clBtnFace));
  // A change of the picture's pixels invalidates the image.
  Fill(canvas, {5, 5, 6, 6}, clYellow);
  World.RunFor(1);
  EXPECT_EQ(World.WindowPixel(*form, 25, 15), clYellow);
}

// A change at picture (x,y) maps to form (x+20, y+10), clipped to the control. So 35 to 45 becomes
// 55 to 60, and 45 to 50 falls wholly outside and presents nothing. Stretched or centred, the
// whole control, (20,10) to (60,40), repaints.
TEST_F(UiTest, AnImageRepaintsOnlyWhereItsPictureChangedUnlessStretchedOrCentred) {
  TForm* form = ShownForm(100, 80);
  auto* image = new TImage(form);
  image->SetParent(form);
  image->SetBounds(20, 10, 40, 30);
  // Wider than the control: what lies beyond its right edge is not shown.
  image->Picture().SetGraphic(std::make_unique<TBitmap>(50, 30, pf32bit));
  struct {
    const char* Name;
    bool Stretch, Center;
    TRect Change;     // picture coordinates
    TRect Repainted;  // form coordinates
  } const cases[] = {
      {"in place", false, false, {5, 5, 7, 8}, {25, 15, 27, 18}},
      {"over the control's edge", false, false, {35, 0, 45, 2}, {55, 10, 60, 12}},
      {"beyond the control's edge", false, false, {45, 0, 50, 2}, {}},
      {"stretched", true, false, {5, 5, 7, 8}, {20, 10, 60, 40}},
      {"centred", false, true, {5, 5, 7, 8}, {20, 10, 60, 40}},
      {"the whole picture", false, false, {0, 0, 50, 30}, {20, 10, 60, 40}},
  };
  const auto* window = World.Backend().Window(form->Handle());
  for (const auto& c : cases) {
    image->SetStretch(c.Stretch);
    image->SetCenter(c.Center);
    // This tick flushes the repaint caused by changing Stretch and Center, so the present count
    // and damage read next belong to the fill alone.
    World.RunFor(1);
    const int presents = window->PresentCount;
    Fill(image->Picture().Bitmap().Canvas(), c.Change, c.Name[0] == 's' ? clRed : clNavy);
    World.RunFor(1);
    // When nothing should repaint, the present count is compared instead, since LastDamage would
    // still hold the previous case's rectangle.
    if (c.Repainted.IsEmpty()) {
      EXPECT_EQ(window->PresentCount, presents) << c.Name;
    } else {
      EXPECT_EQ(window->LastDamage, (std::vector<TRect>{c.Repainted})) << c.Name;
    }
  }
}

// The move at form (25,15) arrives as image (5,5), and the right-button click at form (59,39)
// arrives as (39,29), the image's bottom-right pixel. mbRight is logged as 1.
TEST_F(UiTest, AnImagePassesMouseEventsInItsOwnCoordinates) {
  TForm* form = ShownForm(100, 80);
  auto* image = new TImage(form);
  image->SetParent(form);
  image->SetBounds(20, 10, 40, 30);
  std::vector<std::string> events;
  image->OnMouseDown = [&](TObject* sender, TMouseButton button, TShiftState, int32_t x, int32_t y) {
    EXPECT_EQ(sender, image);
    events.push_back("down " + std::to_string(int(button)) + " " + std::to_string(x) + "," + std::to_string(y));
  };
  image->OnMouseMove = [&](TObject*, TShiftState, int32_t x, int32_t y) {
    events.push_back("move " + std::to_string(x) + "," + std::to_string(y));
  };
  World.MoveOn(*form, 25, 15);
  World.MoveOn(*form, 5, 5);  // outside the image: the form's
  World.ClickOn(*form, 59, 39, mbRight);
  World.RunFor(1);
  EXPECT_EQ(events, (std::vector<std::string>{"move 5,5", "down 1 39,29"}));
}

// A hidden label still sizes itself to its caption in its font: heights 24 and 38 for font heights
// -20 and -33. Giving it a font of its own turns ParentFont off.
TEST_F(UiTest, AnInvisibleLabelMeasuresTextInItsFont) {
  // The scene sizes its titles and rule lines this way.
  TForm* form = new TForm(&Application);
  struct TCase {
    int32_t Height;
    int32_t Expected;
  };
  for (const TCase& c : {TCase{-20, 24}, TCase{-33, 38}}) {
    auto* label = new TLabel(form);
    label->SetParent(form);
    label->SetVisible(false);
    label->Font().SetName("Arial");
    label->Font().SetHeight(c.Height);
    label->Font().SetStyle(fsBold);
    label->SetCaption("TOLVAN");
    EXPECT_EQ(label->Height(), c.Expected) << "font height " << c.Height;
    EXPECT_GT(label->Width(), 0);
    EXPECT_FALSE(label->ParentFont());
  }
}

// While ParentFont holds, the label follows the form's font height and colour, and shrinks when
// the form's font does. Its own height of -20 ends that link.
TEST_F(UiTest, LabelsTakeTheirParentsFontAndColourUntilGivenTheirOwn) {
  TForm* form = ShownForm();
  form->SetColor(clWhite);
  form->Font().SetHeight(-16);
  auto* label = new TLabel(form);
  label->SetParent(form);
  label->SetCaption("Hello");
  EXPECT_EQ(label->Font().Height(), -16);
  EXPECT_EQ(label->Color(), clWhite);
  int32_t height = label->Height();
  form->Font().SetHeight(-11);
  EXPECT_LT(label->Height(), height);
  label->Font().SetHeight(-20);
  // A second and third change to the form's font are made after the label got its own height, and
  // still leave the label at -20.
  form->Font().SetHeight(-11);
  form->Font().SetHeight(-9);
  EXPECT_EQ(label->Font().Height(), -20);
}

// At width 60 with word wrap on, the eight words need at least three lines. The height being a
// whole multiple of one line's height shows it is counted in lines.
TEST_F(UiTest, AWordWrappedLabelBreaksBetweenWordsToFitItsWidth) {
  TForm* form = ShownForm();
  auto* label = new TLabel(form);
  label->SetParent(form);
  label->SetCaption("one two three four five six seven eight");
  int32_t oneLine = label->Height();
  label->SetWidth(60);
  label->SetWordWrap(true);
  EXPECT_EQ(label->Width(), 60);
  EXPECT_GE(label->Height(), 3 * oneLine);
  EXPECT_EQ(label->Height() % oneLine, 0);
}

// The panel sits at (20,20) and the image at (5,5) inside it, so the image's origin is form
// (25,25). A click at (26,27) arrives as (1,2), and the maroon fill shows at (25,25).
TEST_F(UiTest, ControlsOnAPanelLieAtThePanelsOffset) {
  TForm* form = ShownForm(120, 80);
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(20, 20, 60, 40);
  auto* image = new TImage(form);
  image->SetParent(panel);
  image->SetBounds(5, 5, 10, 10);
  Fill(image->Canvas(), {0, 0, 10, 10}, clMaroon);
  std::vector<std::string> downs;
  image->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t x, int32_t y) {
    downs.push_back(std::to_string(x) + "," + std::to_string(y));
  };
  World.ClickOn(*form, 26, 27);
  World.RunFor(1);
  EXPECT_EQ(downs, (std::vector<std::string>{"1,2"}));
  EXPECT_EQ(World.WindowPixel(*form, 25, 25), clMaroon);
  EXPECT_EQ(World.WindowPixel(*form, 20, 20), clWhite);  // the panel's raised bevel
}

// Two runs of one script, each in its own 200-by-150 headless world, must give identical screens.
// That includes the random red pixels the timer draws, so those must come out the same in both
// runs.
TEST(UiDeterminism, TheSameScriptGivesTheSamePixels) {
  auto run = [] {
    THeadlessWorld world(200, 150);
    auto* form = new TForm(&Application);
    form->SetCaption("Same");
    form->SetBorderStyle(bsDialog);
    form->SetPosition(poScreenCenter);
    form->SetClientWidth(150);
    form->SetClientHeight(60);
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(8, 8, 100, 21);
    auto* timer = new TTimer(form);
    timer->SetInterval(30);
    Randomize();
    timer->OnTimer = [form](TObject*) {
      int32_t x = Random(150);
      // The red dots land at x from 0 to 149 and y from 35 to 59.
      int32_t y = 35 + Random(25);
      form->Canvas().SetPixels(x, y, clRed);
    };
    form->Show();
    world.Type("abc");
    world.Wait(100);
    world.Key(VK_LEFT, ssShift);
    world.RunUntil(1000);
    return world.ScreenPixels();
  };
  std::unique_ptr<TBitmap> first = run();
  std::unique_ptr<TBitmap> second = run();
  ASSERT_EQ(first->Width(), second->Width());
  for (int32_t y = 0; y < first->Height(); ++y)
    for (int32_t x = 0; x < first->Width(); ++x)
      ASSERT_EQ(first->PixelColor(x, y), second->PixelColor(x, y)) << x << "," << y;
}

// The black stay-on-top form stays over the white normal form shown after it, and keeps the focus.
// A later stay-on-top form goes above it, and hiding that one shows the black again.
TEST_F(UiTest, AStayOnTopFormStaysAboveFormsShownAfterIt) {
  auto makeForm = [](TColor color, bool onTop) {
    auto* form = new TForm(&Application);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 100, 100);
    form->SetColor(color);
    if (onTop) form->SetFormStyle(fsStayOnTop);
    return form;
  };
  TForm* saver = makeForm(clBlack, true);
  saver->Show();
  TForm* normal = makeForm(clWhite, false);
  normal->Show();
  World.RunFor(1);
  EXPECT_EQ(World.ScreenPixel(50, 50), clBlack);
  EXPECT_EQ(World.FocusedWindow(), saver->Handle());
  // Another stay-on-top window shown later goes above it.
  TForm* prompt = makeForm(clRed, true);
  prompt->Show();
  World.RunFor(1);
  EXPECT_EQ(World.ScreenPixel(50, 50), clRed);
  prompt->Hide();
  World.RunFor(1);
  EXPECT_EQ(World.ScreenPixel(50, 50), clBlack);
}

// A shown form draws into its window's own memory: what it drew before it had a window is
// there, and a resize keeps what still fits while the form repaints. A window's end gives the
// surface memory of its own back.
TEST_F(UiTest, AFormsSurfaceIsItsWindowsMemory) {
  // The red square is drawn before Show. Once shown, the surface and the window share one pixel
  // buffer, with the same first scan line pointer, so the red is in the window without a copy.
  auto* form = new TSaverLikeForm(&Application);
  form->SetBorderStyle(bsNone);
  form->SetBounds(10, 10, 100, 60);
  Fill(form->Canvas(), {0, 0, 10, 10}, clRed);
  form->Show();
  World.RunFor(1);
  const TBitmap& window = World.WindowPixels(*form);
  EXPECT_TRUE(form->Surface().PixelsLent());
  EXPECT_EQ(form->Surface().ScanLine(0), window.ScanLine(0)) << "one buffer, not a copy";
  EXPECT_EQ(World.WindowPixel(*form, 5, 5), clRed);

  // Erases is recorded before the resize, so the check after the tick sees the resize cause a new
  // erase.
  const int erases = form->Erases;
  // Surface and window take the new 150-by-40 size at once, before any tick, and the red corner at
  // (5,5) still fits and stays.
  form->SetBounds(10, 10, 150, 40);
  EXPECT_EQ(form->Surface().BoundsRect(), (TRect{0, 0, 150, 40}));
  EXPECT_EQ(World.WindowPixels(*form).BoundsRect(), (TRect{0, 0, 150, 40}));
  EXPECT_EQ(World.WindowPixel(*form, 5, 5), clRed);
  World.RunFor(1);
  EXPECT_GT(form->Erases, erases) << "the new size is painted";
  // Drawing right after the resize writes into the window at once: (145,35) shows lime without a
  // tick.
  Fill(form->Canvas(), {140, 30, 150, 40}, clLime);
  EXPECT_EQ(World.WindowPixel(*form, 145, 35), clLime);

  // The backend's side of the end: the bitmap it was lent to gets memory of its own again.
  TBitmap surface(20, 10, pf32bit);
  TWindowParams params;
  params.ClientBounds = {0, 0, 20, 10};
  const TWindowHandle handle = World.Backend().CreateWindow(params);
  World.Backend().AttachSurface(handle, surface);
  EXPECT_TRUE(surface.PixelsLent());
  World.Backend().DestroyWindow(handle);
  EXPECT_FALSE(surface.PixelsLent());
  EXPECT_TRUE(surface.Empty());
}

// A full-screen form sized before it is shown holds no screen of its own on the way to its
// window; something drawing on it then gets the pixels, white where it did not draw.
TEST_F(UiTest, AFormHasPixelsOfItsOwnBeforeItsWindowOnlyWhenDrawnOn) {
  // Sizing alone allocates nothing, even at 640 by 480. The first draw, after shrinking to 60 by
  // 40, creates pixels at that size, white apart from the red square.
  auto* form = new TForm(&Application);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 640, 480);
  const TForm& seen = *form;
  EXPECT_TRUE(seen.Surface().Empty()) << "sized only";
  form->SetBounds(0, 0, 60, 40);
  Fill(form->Canvas(), {0, 0, 10, 10}, clRed);
  EXPECT_EQ(seen.Surface().BoundsRect(), (TRect{0, 0, 60, 40}));
  EXPECT_EQ(seen.Surface().PixelColor(30, 30), clWhite);
  // The reads elsewhere go through the const reference seen. Here the form itself is asked, and
  // the surface comes back at 80 by 40, keeping the red and white in the new columns.
  form->SetBounds(0, 0, 80, 40);
  EXPECT_EQ(form->Surface().BoundsRect(), (TRect{0, 0, 80, 40})) << "resized when next used";
  EXPECT_EQ(seen.Surface().PixelColor(5, 5), clRed);
  EXPECT_EQ(seen.Surface().PixelColor(70, 5), clWhite);
}
