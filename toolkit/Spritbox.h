#pragma once
// The sprite box: an image control whose picture is the clean background, and the registry
// of the sprites drawn over it in depth order. Sprites are drawn on the canvas of the form
// that holds the box, never into the picture, so erasing a sprite is recomposing the area it
// covered from the picture and the other sprites.

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/Lists.h"
#include "platform/core/Persistent.h"
#include "platform/core/Types.h"
#include "platform/graphics/ConvertedCopy.h"
#include "platform/graphics/Painter.h"
#include "platform/ui/ExtCtrls.h"
#include "toolkit/Sprsqnce.h"

class TCanvas;

// A depth RedrawArea takes as "the area is already where it is drawn".
constexpr int32_t NoProjection = -9999;

// The perspective settings of a box; all five are stored with the form.
class TThreeD : public TPersistent {
 public:
  const char* ClassName() const override { return "TThreeD"; }
  const TPropertyTable& PublishedProperties() const override;
  void Assign(const TPersistent* Source) override;

  bool Enabled() const { return Enabled_; }
  void SetEnabled(bool Value) { Enabled_ = Value; }
  // The fixed point that projection leaves in place.
  int32_t XDis() const { return XDis_; }
  void SetXDis(int32_t Value) { XDis_ = Value; }
  int32_t YDis() const { return YDis_; }
  void SetYDis(int32_t Value) { YDis_ = Value; }
  // Added to every depth before dividing.
  int32_t ZDis() const { return ZDis_; }
  void SetZDis(int32_t Value) { ZDis_ = Value; }
  // The scale at depth Z is DiaF / (ZDis + Z).
  int32_t DiaF() const { return DiaF_; }
  void SetDiaF(int32_t Value) { DiaF_ = Value; }

  // Where the point (X, Y) at depth Z is shown, and how much larger. Works whether or not
  // Enabled is set. False when ZDis + Z is 0: such a depth has no image, and PX, PY and Scale
  // are then XDis, YDis and 0. Results lying far beyond any screen are held at +-2^29 rather
  // than wrapped, so a wild setting moves a sprite off the box instead of onto a random spot.
  bool Project(int32_t X, int32_t Y, int32_t Z, int32_t& PX, int32_t& PY, double& Scale) const;
  // The rectangle a Width x Height image at (X, Y), depth Z, covers when projected; empty
  // when that depth has no image or a negative scale, which the box never draws.
  TRect ProjectRect(int32_t X, int32_t Y, int32_t Width, int32_t Height, int32_t Z) const;

 private:
  bool Enabled_ = false;
  int32_t XDis_ = 0;
  int32_t YDis_ = 0;
  int32_t ZDis_ = 0;
  int32_t DiaF_ = 0;
};

class TSpriteBox : public TImage {
 public:
  explicit TSpriteBox(TComponent* AOwner);
  // The sprites survive and belong to no box afterwards.
  ~TSpriteBox() override;

  const char* ClassName() const override { return "TSpriteBox"; }
  const TPropertyTable& PublishedProperties() const override;

  TThreeD& ThreeD() { return *ThreeD_; }
  const TThreeD& ThreeD() const { return *ThreeD_; }

  // The registry, furthest back first. Registering and reordering draw nothing.
  int SpriteCount() const { return Sprites_.Count(); }
  TVSprite* GetSprite(int Index) const { return Sprites_[Index]; }  // EListError outside
  // Sprites join and leave through TSprite::SetSpriteBox, which keeps both sides in step.
  void AddSprite(TVSprite* Sprite);
  // The index the sprite had, -1 when it was not registered.
  int RemoveSprite(TVSprite* Sprite);
  // Puts a sprite whose depth changed back into order.
  void ReorderSprite(TVSprite* Sprite);
  // -1 or +1 when the entry at Index must move that way to keep depths descending, else 0.
  // The comparisons are strict so that sprites of equal depth keep their order of arrival.
  int ZOrderStep(int Index) const;
  void MoveIntoOrder(int Index);

  // The parent form's canvas; nullptr when the parent is no form.
  TCanvas* ParentCanvas() const;
  // Clips the parent form's canvas to the box, within any clip already in force. A second
  // call before EndClip does nothing, so EndClip restores the clip of the first (and the
  // rest of the canvas's settings as the first found them).
  void BeginClip();
  void EndClip();
  bool ClipActive() const { return ClipPainter_.has_value(); }

  // The background, then every visible sprite back to front, straight onto the form.
  void Paint() override;
  // Recomposes Area (box coordinates) from the background and the visible sprites that touch
  // it, straight on the form's surface, which is off screen until the message is served. Z is
  // the depth the area lies at.
  virtual void RedrawArea(const TRect& Area, int32_t Z);

 protected:
  // A change of part of the picture (a committed line, a wipe) redraws just that part with
  // the sprites over it; anything else repaints the box as an image does.
  void PictureChanged(const TRect& Area) override;

 private:
  // The places where depth projection takes over.
  TRect ProjectArea(const TRect& Area, int32_t Z) const;
  void DrawProjected(TVSprite& Sprite, TCanvas& Canvas, const TRect& Area, const TRect& Origin);
  void PaintProjected(TVSprite& Sprite, TCanvas& Canvas, const TRect& Origin);

  // The picture as it is best copied onto Target: in Target's format when it is the device's,
  // up to date in the rows of Area (box coordinates). nullptr when the picture is empty.
  TBitmap* BackgroundFor(const TCanvas& Target, const TRect& Area);
  void PaintBackground();
  void PrepareComposition(TPainter& Painter, const TRect& Area) const;
  void ComposeBackground(TPainter& Painter, const TRect& Area);
  void ComposePlacedBackground(TPainter& Painter, const TRect& Area);
  void ComposeSprites(TPainter& Painter, const TRect& Area);

  // Between BeginClip and EndClip: what gives the canvas back.
  std::optional<TPainter> ClipPainter_;
  std::unique_ptr<TThreeD> ThreeD_;
  TList<TVSprite*> Sprites_;
  // The picture in the device format: every redrawn area starts with a copy of the
  // background, which from a palette picture would convert each pixel each time.
  TConvertedCopy DeviceBackground_;
};
