// Hit testing: after a plot that leaves it visible, a sprite compares itself with the other
// visible sprites of its box and tells its OnHit handler about each one it touches.

#include "platform/core/Exceptions.h"
#include "toolkit/Spritbox.h"
#include "toolkit/Spriteob.h"

namespace {

// Where one sprite's frame lies in its mask strip, and the strip.
struct TMaskPlace {
  const TBitmap* Strip;
  int32_t OffsetX;  // add to a box x to get the strip x
  int32_t OffsetY;
};

TMaskPlace MaskPlaceOf(const TSprite& Sprite) {
  const TFrame& frame = *Sprite.FrameList().Frames(Sprite.FrameIndex());
  return {Sprite.CurrentMask(), frame.StripX() - Sprite.GetLeft(), frame.StripY() - Sprite.GetTop()};
}

// The slow path, for rows reaching outside a strip or a strip that is not monochrome: a
// pixel outside the strip has no mask and counts as transparent.
bool OpaqueAt(const TMaskPlace& Mask, int32_t X, int32_t Y) {
  const int32_t x = X + Mask.OffsetX;
  const int32_t y = Y + Mask.OffsetY;
  const TColor colour = Mask.Strip->PixelColor(x, y);
  return colour != clWhite && colour != clNone;
}

// The columns [Left, Right) of box row Y in which the mask is opaque, as a byte row:
// nullptr when the row or the span is not wholly inside a monochrome strip.
const uint8_t* MonoRow(const TMaskPlace& Mask, int32_t Y, int32_t Left, int32_t Right) {
  const TBitmap& strip = *Mask.Strip;
  const int32_t y = Y + Mask.OffsetY;
  const int32_t x0 = Left + Mask.OffsetX;
  const int32_t x1 = Right + Mask.OffsetX;
  if (strip.PixelFormat() != pf1bit || y < 0 || y >= strip.Height() || x0 < 0 || x1 > strip.Width()) {
    return nullptr;
  }
  return strip.ScanLine(y) + x0;
}

// True when some pixel of Common is opaque in both masks. The masks are read in place at each
// frame's own position in its strip, so nothing is copied, stretched or allocated.
bool CommonOpaquePixel(const TMaskPlace& P, const TMaskPlace& Q, const TRect& Common) {
  const int32_t width = Common.Width();
  for (int32_t y = Common.Top; y < Common.Bottom; ++y) {
    const uint8_t* p = MonoRow(P, y, Common.Left, Common.Right);
    const uint8_t* q = MonoRow(Q, y, Common.Left, Common.Right);
    if (p != nullptr && q != nullptr) {
      // Black is 0x00: a pixel is opaque in both exactly where the OR of the two is black.
      for (int32_t x = 0; x < width; ++x) {
        if ((p[x] | q[x]) == 0) return true;
      }
      continue;
    }
    for (int32_t x = Common.Left; x < Common.Right; ++x) {
      if (OpaqueAt(P, x, y) && OpaqueAt(Q, x, y)) return true;
    }
  }
  return false;
}

}  // namespace

TIOBitmap* TSprite::CurrentMask() const {
  return FrameIndex_ == -1 ? nullptr : &FrameList_->MaskStrip();
}

bool TSprite::OpaqueOverlap(const TSprite& Other, const TRect& Common) const {
  // A subclass may report a size without showing a frame; it has no pixels to touch.
  if (CurrentMask() == nullptr || Other.CurrentMask() == nullptr) return false;
  return CommonOpaquePixel(MaskPlaceOf(*this), MaskPlaceOf(Other), Common);
}

void TSprite::CheckHits() {
  if (!OnHit || HitTest_ == htNone || SpriteBox_ == nullptr) return;
  // Taken once: a handler must not take sprites out of the box while the test runs.
  const int count = SpriteBox_->SpriteCount();
  for (int i = 0; i < count; ++i) {
    auto* other = dynamic_cast<TSprite*>(SpriteBox_->GetSprite(i));
    if (other == nullptr) throw EInvalidCast();
    if (other == this || !other->Visible()) continue;
    // Read afresh for every entry: a handler may have moved either sprite meanwhile.
    TRect common;
    if (!IntersectRect(common, GetBounds(), other->GetBounds())) continue;
    if (HitTest_ == htPixel && !OpaqueOverlap(*other, common)) continue;
    OnHit(this, other);
  }
}
