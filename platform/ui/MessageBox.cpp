// The application's message box: the desktop's own where the backend offers one (Windows),
// otherwise a small modal dialog of our own with an icon, the text and an OK button that
// Enter and Esc both press.

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "platform/ui/Application.h"
#include "platform/ui/Backend.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Style.h"

namespace {

constexpr int32_t kMargin = 12;
constexpr int32_t kIconSize = 32;
constexpr int32_t kIconGap = 16;
constexpr int32_t kButtonWidth = 75;
constexpr int32_t kButtonHeight = 23;

enum class TIconKind { None, Information, Warning, Error };

// Masks with MB_ICONMASK so other flag bits do not matter. 0x10 gives Error, 0x30 gives Warning
// and 0x40 gives Information; any other icon value, such as 0x20, gives no icon.
TIconKind IconOf(uint32_t flags) {
  switch (flags & MB_ICONMASK) {
    case MB_ICONINFORMATION: return TIconKind::Information;
    case MB_ICONWARNING: return TIconKind::Warning;
    case MB_ICONERROR: return TIconKind::Error;
    default: return TIconKind::None;
  }
}

// The half width of the disc of radius 15.5 centred in the icon, on pixel row y.
int32_t DiscHalfWidth(int32_t y) {
  // Samples the row at its centre, measured from 16. For example, y = 16 gives dy = 0.5 and
  // sqrt(240.25 - 0.25), about 15.49, which rounds to 15. y = 0 gives dy = -15.5 and half width 0.
  double dy = y + 0.5 - 16.0;
  double r = 15.5;
  return dy * dy > r * r ? -1 : int32_t(std::lround(std::sqrt(r * r - dy * dy)));
}

// The classic 32 by 32 pictures, drawn with filled rows so they stay crisp.
class TMessageIcon : public TGraphicControl {
 public:
  TMessageIcon(TComponent* owner, TIconKind kind) : TGraphicControl(owner), Kind_(kind) {
    Width_ = kIconSize;
    Height_ = kIconSize;
  }

  void Paint() override {
    TCanvas* canvas = PaintCanvas();
    if (canvas == nullptr) return;
    // Shapes are given in icon pixels and offset by the control's origin on the form canvas.
    // Rectangles exclude their right and bottom edges, so row fills one line from x1 up to x2 - 1.
    TPoint o = FormOrigin();
    auto row = [&](int32_t y, int32_t x1, int32_t x2, TColor color) {
      FillSolid(*canvas, {o.X + x1, o.Y + y, o.X + x2, o.Y + y + 1}, color);
    };
    auto box = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor color) {
      FillSolid(*canvas, {o.X + x1, o.Y + y1, o.X + x2, o.Y + y2}, color);
    };
    switch (Kind_) {
      case TIconKind::Information:
        Disc(row, clWhite);
        box(14, 6, 18, 10, clBlue);   // the dot
        box(12, 12, 18, 14, clBlue);  // the stem with its serifs
        box(14, 14, 18, 24, clBlue);
        box(12, 24, 20, 26, clBlue);
        break;
      case TIconKind::Warning:
        for (int32_t y = 1; y < 31; ++y) {
          // The half width grows from 1 at y = 1 to 29 * 15 / 29 + 1 = 16 at y = 30.
          int32_t half = (y - 1) * 15 / 29 + 1;
          row(y, 16 - half, 16 + half, clBlack);
          // The yellow fill is one pixel narrower on each side. Rows 1, 2 and 30 stay wholly
          // black, which forms the triangle's border.
          if (y > 2 && y < 30) row(y, 16 - half + 1, 16 + half - 1, clYellow);
        }
        box(15, 9, 17, 22, clBlack);  // the exclamation mark
        box(15, 24, 17, 27, clBlack);
        break;
      case TIconKind::Error:
        Disc(row, clRed);
        for (int32_t t = 9; t < 23; ++t) {  // a bold cross, three pixels wide
          // Each row draws three pixels on the falling diagonal and three on its mirror about x =
          // 16. For example, t = 9 fills x 8 to 10 and x 21 to 23.
          box(t - 1, t, t + 2, t + 1, clWhite);
          box(30 - t, t, 33 - t, t + 1, clWhite);
        }
        break;
      case TIconKind::None:
        break;
    }
  }

 private:
  template <class Row>
  static void Disc(Row& row, TColor fill) {
    for (int32_t y = 0; y < kIconSize; ++y) {
      int32_t half = DiscHalfWidth(y);
      if (half < 0) continue;
      row(y, 16 - half, 16 + half, clBlack);
      int32_t inner = DiscHalfWidth(y) - 1;
      if (y > 0 && y < kIconSize - 1 && inner > 0) row(y, 16 - inner, 16 + inner, fill);
    }
  }

  TIconKind Kind_;
};

}  // namespace

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, uint32_t Flags) {
  // A value from the desktop's own box is returned as is; the box below is built only when the
  // backend gives none.
  if (TBackend* backend = CurrentBackend()) {
    if (std::optional<int> answer = backend->SystemMessageBox(Text, Caption, Flags)) return *answer;
  }
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBorderStyle(bsDialog);
  form->SetBorderIcons(biSystemMenu);
  form->SetPosition(poScreenCenter);
  // Above everything, the full-screen saver included.
  form->SetFormStyle(fsStayOnTop);
  form->SetCaption(Caption);

  TIconKind kind = IconOf(Flags);
  int32_t textLeft = kMargin;
  int32_t contentBottom = kMargin;
  if (kind != TIconKind::None) {
    auto* icon = new TMessageIcon(form.get(), kind);
    icon->SetParent(form.get());
    icon->SetBounds(kMargin, kMargin, kIconSize, kIconSize);
    // With an icon the text starts at 12 + 32 + 16 = 60, and the content reaches at least y = 44.
    textLeft = kMargin + kIconSize + kIconGap;
    contentBottom = kMargin + kIconSize;
  }

  auto* label = new TLabel(form.get());
  // Shows "&" in the text literally instead of treating it as an accelerator mark.
  label->SetShowAccelChar(false);
  label->SetParent(form.get());
  label->SetCaption(Text);
  int32_t textTop = kMargin;
  // The caption must be set first, because the label's AutoSize height is used here. A
  // 16-pixel-high label beside the icon gets textTop = 12 + (32 - 16) / 2 = 20.
  if (kind != TIconKind::None && label->Height() < kIconSize) textTop += (kIconSize - label->Height()) / 2;
  label->SetLeft(textLeft);
  label->SetTop(textTop);
  contentBottom = std::max(contentBottom, textTop + label->Height());

  // The widest of the text span, the button with its margins (99), and the caption's width plus
  // 48. Without an icon, a 200-pixel label gives 224.
  int32_t clientWidth = std::max({textLeft + label->Width() + kMargin, kButtonWidth + 2 * kMargin,
                                  CaptionWidth(form->Font(), Caption, false) + 48});
  int32_t buttonTop = contentBottom + kMargin;
  form->SetClientWidth(clientWidth);
  form->SetClientHeight(buttonTop + kButtonHeight + kMargin);

  auto* ok = new TButton(form.get());
  ok->SetParent(form.get());
  ok->SetCaption("OK");
  // Centred: a client width of 224 puts the button at x = 74.
  ok->SetBounds((clientWidth - kButtonWidth) / 2, buttonTop, kButtonWidth, kButtonHeight);
  // Default and Cancel together make both Enter and Esc click the one button, and Click sets mrOk
  // on the form.
  ok->SetDefault(true);
  ok->SetCancel(true);
  ok->SetModalResult(mrOk);

  form->ShowModal();
  // The fallback box offers only OK, so IDOK is returned however the dialog closes.
  return IDOK;
}
