// The still part of the scene: marble, titles and the red rule line, drawn once into the
// sprite box's background picture when the window is shown.

#include "app/Tolvmain.h"
#include "app/MarbleTiles.h"
#include "platform/graphics/RasterOps.h"

int32_t RuleTop = 0;
int32_t RuleBottom = 0;
int32_t SlotCount = 0;
int32_t TopMargin = 32;

void ResetSaverLayout() {
  RuleTop = 0;
  RuleBottom = 0;
  SlotCount = 0;
  TopMargin = 32;
}

namespace {

constexpr TColor kRuleLineColor = RGB(215, 0, 0);
constexpr int32_t kEdgeGap = 8;

}  // namespace

void TfrmScreensaver::ComposeBackground() {
  LayMarble();

  const int32_t labelHeight = lblStaticFont->Height();
  const int32_t logoBottom = spriteLogo->GetY() + spriteLogo->GetHeight();
  const int32_t titleRow = logoBottom - labelHeight + 3;
  const int32_t titleLeft = spriteLogo->GetX() + spriteLogo->GetWidth() + kEdgeGap;
  DrawTitle(-kEdgeGap, titleRow, "Varden Roll Division Europe", clBlue);
  DrawTitle(titleLeft, titleRow, "HALLBROOK", clRed);
  DrawTitle(titleLeft, titleRow - lblStaticFont->Height() + 4, "TOLVAN", clRed);

  const int32_t lineY = logoBottom + kEdgeGap;
  DrawRedLine(lineY);
  // A 480-line screen has no room to spare between the red line and the first slot.
  if (SceneArea.Height() == 480) TopMargin = 0;
  RuleTop = lineY + TopMargin;

  // Assign takes size, format and pixels together; sizing first would only fill a 32-bit
  // screen-sized bitmap that is thrown away at once.
  CleanBackground->Assign(&BackgroundPicture());
}

void TfrmScreensaver::LayMarble() {
  LayMarbleTiles(BackgroundPicture().Canvas(), sbBackground->Width(), sbBackground->Height(),
                 imgMarble->Picture().Bitmap(), MarbleSeed);
}

void TfrmScreensaver::DrawRedLine(int32_t Y) {
  TCanvas& canvas = BackgroundPicture().Canvas();
  canvas.Pen().SetColor(kRuleLineColor);
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetStyle(psSolid);
  canvas.MoveTo(SceneArea.Left + kEdgeGap, Y);
  canvas.LineTo(SceneArea.Right - kEdgeGap, Y);
}

void TfrmScreensaver::DrawTitle(int32_t X, int32_t Y, const std::string& Text, TColor Color) {
  lblStaticFont->SetCaption(Text);
  if (X < 0) X = X + SceneArea.Right - lblStaticFont->Width();
  if (Y < 0) Y = Y + SceneArea.Bottom - lblStaticFont->Height();
  TCanvas& canvas = BackgroundPicture().Canvas();
  canvas.Brush().SetStyle(bsClear);
  canvas.Font().Assign(&lblStaticFont->Font());
  canvas.Font().SetColor(clBlack);
  canvas.TextOut(X - 1, Y - 1, Text);
  canvas.Font().SetColor(Color);
  canvas.TextOut(X, Y, Text);
  canvas.Brush().SetStyle(bsSolid);
}

std::unique_ptr<TBitmap> TfrmScreensaver::NewPaletteBitmap(int32_t Width, int32_t Height) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->Assign(&imgPalette->Picture().Bitmap());
  bitmap->SetWidth(Width);
  bitmap->SetHeight(Height);
  BitBlt(bitmap->Canvas(), 0, 0, Width, Height, nullptr, 0, 0, WHITENESS);
  return bitmap;
}
