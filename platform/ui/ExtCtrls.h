#pragma once
// The image control with its picture, and the panel.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Controls.h"

// Holds at most one graphic, a bitmap. Every change of the picture or of its bitmap's pixels
// is told through OnChange with the area of the bitmap it changed: the whole bounds when the
// graphic itself changed (another one, none, a new size).
class TPicture : public TPersistent {
 public:
  TPicture();
  ~TPicture() override;

  const char* ClassName() const override { return "TPicture"; }
  void Assign(const TPersistent* Source) override;
  // Data: a length byte, the graphic's class name ("TBitmap"), then the bitmap's stored form.
  void DefineProperties(TFiler& Filer) override;

  // The graphic, or nullptr when the picture is empty.
  TBitmap* Graphic() const { return Bitmap_.get(); }
  // Takes over Graphic (nullptr empties the picture).
  void SetGraphic(std::unique_ptr<TBitmap> Graphic);
  // The bitmap, made (empty) when the picture has none.
  TBitmap& Bitmap();
  int32_t Width() const { return Bitmap_ ? Bitmap_->Width() : 0; }
  int32_t Height() const { return Bitmap_ ? Bitmap_->Height() : 0; }

  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName) const;

  std::function<void(const TRect& Area)> OnChange;
  void Changed(const TRect& Area) {
    if (OnChange) OnChange(Area);
  }
  void Changed() { Changed(Bitmap_ ? Bitmap_->BoundsRect() : TRect{}); }

 private:
  void ReadData(TStream& Stream);
  void WriteData(TStream& Stream) const;
  void Attach();
  std::unique_ptr<TBitmap> Bitmap_;
};

class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* AOwner);
  ~TImage() override;

  const char* ClassName() const override { return "TImage"; }
  const TPropertyTable& PublishedProperties() const override;

  TPicture& Picture() { return Picture_; }
  const TPicture& Picture() const { return Picture_; }
  // The picture's bitmap's canvas; an empty picture first gets a bitmap of the control's size.
  TCanvas& Canvas();

  bool AutoSize() const { return AutoSize_; }
  void SetAutoSize(bool Value);
  bool Stretch() const { return Stretch_; }
  void SetStretch(bool Value);
  bool Center() const { return Center_; }
  void SetCenter(bool Value);
  bool Transparent() const { return Transparent_; }
  void SetTransparent(bool Value) { Transparent_ = Value; }

  // Draws the picture at the control's top-left (stretched or centred when asked).
  void Paint() override;
  // Where Paint puts the picture, in the control's coordinates: the whole control when
  // stretched, the picture's size at the top-left or centred otherwise; empty without one.
  TRect PictureRect() const;

 protected:
  // Area of the picture changed. A change of the whole picture repaints the whole control
  // (after sizing it to the picture with AutoSize), and so does any change while the
  // picture is stretched or centred; otherwise only where Area is shown is repainted.
  virtual void PictureChanged(const TRect& Area);
  // Whether a change of Area leaves the picture's size and place on the control as they were.
  bool ChangesInPlace(const TRect& Area) const;

 private:
  TPicture Picture_;
  bool AutoSize_ = false;
  bool Stretch_ = false;
  bool Center_ = false;
  bool Transparent_ = false;
};

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

// A plain parent for other controls, with a bevel and an optional centred caption.
class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* AOwner);
  const char* ClassName() const override { return "TPanel"; }
  const TPropertyTable& PublishedProperties() const override;

  TBevelCut BevelOuter() const { return BevelOuter_; }
  void SetBevelOuter(TBevelCut Value);
  TBevelCut BevelInner() const { return BevelInner_; }
  void SetBevelInner(TBevelCut Value);
  TAlignment Alignment() const { return Alignment_; }
  void SetAlignment(TAlignment Value);

  void Paint() override;

 private:
  TBevelCut BevelOuter_ = bvRaised;
  TBevelCut BevelInner_ = bvNone;
  TAlignment Alignment_ = taCenter;
};
