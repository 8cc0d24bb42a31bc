/*
 * TImage shows the bitmap held in its Picture at its place on the form: unscaled at the top left,
 * centred in the control, or stretched over the client area. The constructor hooks the picture's
 * OnChange to PictureChanged, which repaints only the touched area when the bitmap was drawn on in
 * place; any other change applies AutoSize and repaints the whole control. The destructor unhooks
 * it. Canvas creates a blank bitmap the control's size on first use, so an empty image can be
 * drawn on directly.
 */
#include "platform/core/Properties.h"
#include "platform/graphics/RasterOps.h"
#include "platform/ui/ExtCtrls.h"

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner) {
  Width_ = 105;
  Height_ = 105;
  Picture_.OnChange = [this](const TRect& area) { PictureChanged(area); };
}

TImage::~TImage() { Picture_.OnChange = nullptr; }

TCanvas& TImage::Canvas() {
  if (Picture_.Graphic() == nullptr) {
    Picture_.SetGraphic(std::make_unique<TBitmap>(Width_, Height_, pf32bit));
  }
  return Picture_.Graphic()->Canvas();
}

void TImage::SetAutoSize(bool Value) {
  if (Value == AutoSize_) return;
  AutoSize_ = Value;
  // Runs the picture's change notification, which reaches PictureChanged, so turning AutoSize on
  // can resize the control to the current bitmap at once.
  Picture_.Changed();
}

void TImage::SetStretch(bool Value) {
  if (Value == Stretch_) return;
  Stretch_ = Value;
  Invalidate();
}

void TImage::SetCenter(bool Value) {
  if (Value == Center_) return;
  Center_ = Value;
  Invalidate();
}

// A change counts as in place only for an unstretched, uncentred, non-empty bitmap and an Area
// that does not cover the whole bitmap; e.g. a 100x100 bitmap changed in (0,0,10,10) qualifies,
// one changed over all of (0,0,100,100) does not.
bool TImage::ChangesInPlace(const TRect& Area) const {
  const TBitmap* graphic = Picture_.Graphic();
  if (graphic == nullptr || graphic->Empty() || Stretch_ || Center_) return false;
  // The whole bounds stand for a new graphic or size, which may leave old pixels uncovered.
  TRect common;
  return !(IntersectRect(common, Area, graphic->BoundsRect()) && common == graphic->BoundsRect());
}

void TImage::PictureChanged(const TRect& Area) {
  if (ChangesInPlace(Area)) {
    const TRect place = FormRect();
    TRect shown;
    // Area is in bitmap coordinates, which equal client coordinates at the top-left placement;
    // offsetting by FormRect moves it into form coordinates, and clipping to the control keeps a
    // bitmap larger than the control from invalidating beyond it.
    if (IntersectRect(shown, Area.Offset(place.Left, place.Top), place)) InvalidateFormRect(shown);
    return;
  }
  const TBitmap* graphic = Picture_.Graphic();
  if (AutoSize_ && graphic != nullptr && !graphic->Empty())
    SetBounds(Left_, Top_, graphic->Width(), graphic->Height());
  Invalidate();
}

TRect TImage::PictureRect() const {
  const TBitmap* graphic = Picture_.Graphic();
  if (graphic == nullptr || graphic->Empty()) return TRect{};
  if (Stretch_) return ClientRect();
  int32_t x = 0;
  int32_t y = 0;
  if (Center_) {
    // A 105-wide control and a 45-wide bitmap give x = 30; a bitmap wider than the control gives a
    // negative offset, cropping it evenly on both sides.
    x = (Width_ - graphic->Width()) / 2;
    y = (Height_ - graphic->Height()) / 2;
  }
  return Bounds(x, y, graphic->Width(), graphic->Height());
}

void TImage::Paint() {
  TCanvas* canvas = PaintCanvas();
  const TBitmap* graphic = Picture_.Graphic();
  if (canvas == nullptr || graphic == nullptr || graphic->Empty()) return;
  const TRect place = FormRect();
  const TRect area = PictureRect().Offset(place.Left, place.Top);
  // A plain copy, so the bitmap's pixels replace what lies under them whatever copy mode the
  // canvas was left in.
  canvas->SetCopyMode(cmSrcCopy);
  if (Stretch_) {
    canvas->StretchDraw(area, *graphic);
  } else {
    canvas->Draw(area.Left, area.Top, *graphic);
  }
}

const TPropertyTable& TImage::PublishedProperties() const {
  static const TPropertyTable Table =
      TProperties<TImage>(TGraphicControl::PublishedProperties())
          .Object("Picture", [](TImage& i) -> TPicture& { return i.Picture(); })
          .Boolean("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize)
          .Boolean("Stretch", &TImage::Stretch, &TImage::SetStretch)
          .Boolean("Center", &TImage::Center, &TImage::SetCenter)
          .Boolean("Transparent", &TImage::Transparent, &TImage::SetTransparent);
  return Table;
}
