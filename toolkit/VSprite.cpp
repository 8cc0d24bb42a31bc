#include "toolkit/VSprite.h"

void TVSprite::SetVisible(bool Value) { Visible_ = Value; }
// The conversions wrap: callers are told to stay within 16 bits, and a value outside wraps
// rather than saturating, as the stored forms always have.
void TVSprite::SetX(int32_t Value) { X_ = static_cast<int16_t>(Value); }
void TVSprite::SetY(int32_t Value) { Y_ = static_cast<int16_t>(Value); }
void TVSprite::SetZ(int32_t Value) { Z_ = static_cast<int16_t>(Value); }
int32_t TVSprite::GetX() const { return X_; }
int32_t TVSprite::GetY() const { return Y_; }
int32_t TVSprite::GetZ() const { return Z_; }
int32_t TVSprite::GetLeft() const { return GetX(); }
void TVSprite::SetLeft(int32_t Value) { SetX(Value); }
int32_t TVSprite::GetTop() const { return GetY(); }
void TVSprite::SetTop(int32_t Value) { SetY(Value); }

TRect TVSprite::GetBounds() const {
  const int32_t left = GetLeft();
  const int32_t top = GetTop();
  return {left, top, left + GetWidth(), top + GetHeight()};
}

bool TVSprite::Intersects(const TRect& R) const {
  TRect common;
  return IntersectRect(common, GetBounds(), R);
}
