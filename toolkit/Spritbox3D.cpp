// Depth projection: where a sprite at depth Z is shown and how large, and the same mapping
// for the areas the box redraws, so that erasing and drawing stay in register.

#include <algorithm>
#include <cmath>

#include "platform/core/Real48.h"
#include "toolkit/Spritbox.h"

namespace {

// Far outside any box, yet small enough that adding a size or the box's place to it cannot
// overflow 32 bits.
constexpr int64_t kFarAway = int64_t(1) << 29;

// How far an image may reach past the projected edge of an area that holds it: one pixel
// from truncating its corner, one from rounding its size.
constexpr int32_t kRoundingSlack = 2;

int32_t Hold(int64_t Value) { return int32_t(std::clamp(Value, -kFarAway, kFarAway)); }

// The fixed point plus the point's distance from it scaled by DiaF / D: product first, then
// a division truncating towards zero. Wide enough for any 32-bit inputs: |Distance| < 2^32
// and |DiaF| <= 2^31, so the product stays below 2^63.
int32_t ProjectAxis(int32_t Value, int32_t Fixed, int32_t DiaF, int64_t D) {
  const int64_t distance = int64_t(Value) - Fixed;
  const int64_t quotient = distance * DiaF / D;
  return Hold(Fixed + std::clamp(quotient, -2 * kFarAway, 2 * kFarAway));
}

// Rounded the way frame drawing rounds (the scale as the frame sees it, halves to even), so
// the box's bounds test and the drawn image agree to the pixel.
int32_t ScaledSize(int32_t Size, double Scale) {
  const long double product = static_cast<long double>(Size) * TReal48::FromDouble(Scale).ToDouble();
  return Hold(int64_t(std::clamp(std::nearbyintl(product), -(long double)kFarAway, (long double)kFarAway)));
}

}  // namespace

bool TThreeD::Project(int32_t X, int32_t Y, int32_t Z, int32_t& PX, int32_t& PY, double& Scale) const {
  const int64_t d = int64_t(ZDis_) + Z;
  if (d == 0) {
    PX = XDis_;
    PY = YDis_;
    Scale = 0;
    return false;
  }
  PX = ProjectAxis(X, XDis_, DiaF_, d);
  PY = ProjectAxis(Y, YDis_, DiaF_, d);
  Scale = double(DiaF_) / double(d);
  return true;
}

TRect TThreeD::ProjectRect(int32_t X, int32_t Y, int32_t Width, int32_t Height, int32_t Z) const {
  int32_t px = 0;
  int32_t py = 0;
  double scale = 0;
  // A negative scale would turn the image inside out; such depths are not shown.
  if (!Project(X, Y, Z, px, py, scale) || scale < 0) return {};
  return {px, py, px + ScaledSize(Width, scale), py + ScaledSize(Height, scale)};
}

TRect TSpriteBox::ProjectArea(const TRect& Area, int32_t Z) const {
  TRect shown = ThreeD_->ProjectRect(Area.Left, Area.Top, Area.Width(), Area.Height(), Z);
  if (shown.IsEmpty()) return shown;
  // An image inside the area is placed by its own truncated corner and rounded size, which
  // can reach up to two pixels past the area's rounded far edge: redraw that much more, or a
  // moving sprite leaves a column or row of itself behind.
  shown.Right = Hold(int64_t(shown.Right) + kRoundingSlack);
  shown.Bottom = Hold(int64_t(shown.Bottom) + kRoundingSlack);
  return shown;
}

void TSpriteBox::DrawProjected(TVSprite& Sprite, TCanvas& Canvas, const TRect& Area, const TRect& Origin) {
  // The box tests the projected bounds itself: the sprite's own test knows only where it
  // stands, not where it is shown.
  const TRect shown = ThreeD_->ProjectRect(Sprite.GetX(), Sprite.GetY(), Sprite.GetWidth(), Sprite.GetHeight(),
                                           Sprite.GetZ());
  TRect common;
  if (!IntersectRect(common, shown, Area)) return;
  int32_t px = 0;
  int32_t py = 0;
  double scale = 0;
  ThreeD_->Project(Sprite.GetX(), Sprite.GetY(), Sprite.GetZ(), px, py, scale);
  Sprite.DrawScaledTo(Canvas, px, py, Origin, scale);
}

void TSpriteBox::PaintProjected(TVSprite& Sprite, TCanvas& Canvas, const TRect& Origin) {
  int32_t px = 0;
  int32_t py = 0;
  double scale = 0;
  if (!ThreeD_->Project(Sprite.GetX(), Sprite.GetY(), Sprite.GetZ(), px, py, scale) || scale < 0) return;
  Sprite.DrawScaledTo(Canvas, px, py, Origin, scale);
}
