// The composed screen: desktop colour around a borderless window erased with its colour.

#include "tests/platform/ui/UiTestSupport.h"

TEST_F(UiTest, ShownFormIsErasedWithItsColour) {
  TForm* form = new TForm(&Application);
  form->SetBorderStyle(bsNone);
  form->SetColor(clRed);
  form->SetBounds(10, 20, 50, 40);
  form->Show();
  Application.ProcessMessages();
  EXPECT_EQ(World.WindowPixel(*form, 5, 5), clRed);
  EXPECT_EQ(World.ScreenPixel(15, 25), clRed);
  EXPECT_EQ(World.ScreenPixel(5, 5), clTeal);
}

// Over several monitors a form centred on the screen lands in the middle of the primary one,
// wherever that lies among the others, and only one centred on the desktop in the middle of
// the whole screen.
TEST_F(UiTest, CentredFormsGoToTheMiddleOfThePrimaryMonitor) {
  struct TCase {
    const char* Name;
    std::vector<TRect> Monitors;
    size_t Primary;
    TPosition Position;
    TPoint TopLeft;
  };
  const std::vector<TRect> sideBySide{{0, 0, 640, 480}, {640, 0, 1280, 480}};
  const TCase cases[] = {
      {"one monitor", {{0, 0, 640, 480}}, 0, poScreenCenter, {220, 190}},
      {"primary on the left", sideBySide, 0, poScreenCenter, {220, 190}},
      {"primary on the right", sideBySide, 1, poScreenCenter, {860, 190}},
      {"primary lower and larger", {{0, 0, 800, 600}, {800, 120, 1824, 888}}, 1, poScreenCenter, {1212, 454}},
      {"owner's centre falls back to the primary", sideBySide, 1, poMainFormCenter, {860, 190}},
      {"desktop centre spans both", sideBySide, 1, poDesktopCenter, {540, 190}},
  };
  for (const TCase& c : cases) {
    World.Backend().SetMonitors(c.Monitors, c.Primary);
    TForm* form = new TForm(&Application);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 200, 100);
    form->SetPosition(c.Position);
    form->Show();
    Application.ProcessMessages();
    const THeadlessBackend::TWindow* window = World.Backend().Window(form->Handle());
    ASSERT_NE(window, nullptr) << c.Name;
    EXPECT_EQ(window->Params.ClientBounds, (TRect{c.TopLeft.X, c.TopLeft.Y, c.TopLeft.X + 200, c.TopLeft.Y + 100}))
        << c.Name;
    delete form;
  }
}
