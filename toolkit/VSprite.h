#pragma once
// The abstract sprite: what a sprite box needs to know of any sprite, without knowing how the
// sprite keeps its images. Position and depth are held in 16 bits, as the stored forms and
// the box's arithmetic expect, but pass through the interface as 32-bit values.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Types.h"

class TCanvas;

class TVSprite : public TComponent {
 public:
  explicit TVSprite(TComponent* AOwner) : TComponent(AOwner) {}

  const char* ClassName() const override { return "TVSprite"; }

  // Read without dispatch by the box and the application.
  bool Visible() const { return Visible_; }

  // The order of these declarations is the order of the slots subclasses override.
  // The setters keep the low 16 bits (40000 is stored as -25536); the getters sign-extend.
  virtual void SetVisible(bool Value);
  virtual void SetX(int32_t Value);
  virtual void SetY(int32_t Value);
  virtual void SetZ(int32_t Value);
  virtual int32_t GetX() const;
  virtual int32_t GetY() const;
  virtual int32_t GetZ() const;
  // The bounds' corner may differ from the drawing position in a subclass; here it is the same.
  virtual int32_t GetLeft() const;
  virtual void SetLeft(int32_t Value);
  virtual int32_t GetTop() const;
  virtual void SetTop(int32_t Value);
  // The size of what the sprite shows now; negative when it shows nothing.
  virtual int32_t GetWidth() const = 0;
  virtual int32_t GetHeight() const = 0;
  // Draws the current image with its top-left at (Origin.Left + X, Origin.Top + Y); Origin's
  // right and bottom are not used.
  virtual void DrawTo(TCanvas& Canvas, int32_t X, int32_t Y, const TRect& Origin) = 0;
  // The same with the image's width and height multiplied by Scale.
  virtual void DrawScaledTo(TCanvas& Canvas, int32_t X, int32_t Y, const TRect& Origin,
                            double Scale) = 0;
  // True when R and the bounds share at least one pixel.
  virtual bool Intersects(const TRect& R) const;

  // (GetLeft, GetTop, GetLeft + GetWidth, GetTop + GetHeight); empty for a negative size.
  TRect GetBounds() const;

  // The part of its sprite box, in the box's coordinates, outside which the sprite is not
  // drawn: a scene laid out on one monitor of a box that spans several keeps its sprites
  // off the others. Empty (the default) draws the sprite wherever it lies in the box.
  const TRect& ClipArea() const { return ClipArea_; }
  void SetClipArea(const TRect& Value) { ClipArea_ = Value; }

 private:
  bool Visible_ = false;
  TRect ClipArea_;
  int16_t X_ = 0;
  int16_t Y_ = 0;
  int16_t Z_ = 0;
};
