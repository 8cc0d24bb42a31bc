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
