// The sprite box: depth order, full repaint, partial redraw and clipping.

#include "toolkit/Spritbox.h"

#include <optional>

#include "platform/core/Properties.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/RasterOps.h"
#include "platform/ui/Forms.h"
#include "toolkit/Spriteob.h"

// ---------------------------------------------------------------------------------------------
// TThreeD

const TPropertyTable& TThreeD::PublishedProperties() const {
  static const TPropertyTable Table = TProperties<TThreeD>(TPersistent::PublishedProperties())
                                          .Boolean("Enabled", &TThreeD::Enabled, &TThreeD::SetEnabled)
                                          .Integer("XDis", &TThreeD::XDis, &TThreeD::SetXDis)
                                          .Integer("YDis", &TThreeD::YDis, &TThreeD::SetYDis)
                                          .Integer("ZDis", &TThreeD::ZDis, &TThreeD::SetZDis)
                                          .Integer("DiaF", &TThreeD::DiaF, &TThreeD::SetDiaF);
  return Table;
}

void TThreeD::Assign(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TThreeD*>(Source);
  if (source == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  Enabled_ = source->Enabled_;
  XDis_ = source->XDis_;
  YDis_ = source->YDis_;
  ZDis_ = source->ZDis_;
  DiaF_ = source->DiaF_;
}

// ---------------------------------------------------------------------------------------------
// TSpriteBox: registry

TSpriteBox::TSpriteBox(TComponent* AOwner) : TImage(AOwner), ThreeD_(std::make_unique<TThreeD>()) {
  Width_ = 210;
  Height_ = 210;
}

TSpriteBox::~TSpriteBox() {
  for (int i = Sprites_.Count() - 1; i >= 0; --i) {
    if (auto* sprite = dynamic_cast<TSprite*>(Sprites_[i])) {
      sprite->SetSpriteBox(nullptr);
    } else {
      // Only a sprite component can be told it left; any other entry is just dropped.
      Sprites_.Delete(i);
    }
  }
}

const TPropertyTable& TSpriteBox::PublishedProperties() const {
  static const TPropertyTable Table =
      TProperties<TSpriteBox>(TImage::PublishedProperties())
          .Object("ThreeD", [](TSpriteBox& box) -> TThreeD& { return box.ThreeD(); });
  return Table;
}

void TSpriteBox::AddSprite(TVSprite* Sprite) {
  if (Sprite == nullptr || Sprites_.IndexOf(Sprite) >= 0) return;
  MoveIntoOrder(Sprites_.Add(Sprite));
}

int TSpriteBox::RemoveSprite(TVSprite* Sprite) { return Sprites_.Remove(Sprite); }

void TSpriteBox::ReorderSprite(TVSprite* Sprite) {
  const int index = Sprites_.IndexOf(Sprite);
  if (index >= 0) MoveIntoOrder(index);
}

int TSpriteBox::ZOrderStep(int Index) const {
  const int count = Sprites_.Count();
  if (count == 1) return 0;
  const int32_t z = Sprites_[Index]->GetZ();
  if (Index > 0 && Sprites_[Index - 1]->GetZ() < z) return -1;
  if (Index < count - 1 && Sprites_[Index + 1]->GetZ() > z) return 1;
  return 0;
}

void TSpriteBox::MoveIntoOrder(int Index) {
  for (int step = ZOrderStep(Index); step != 0; step = ZOrderStep(Index)) {
    Sprites_.Exchange(Index, Index + step);
    Index += step;
  }
}

// ---------------------------------------------------------------------------------------------
// TSpriteBox: drawing

TCanvas* TSpriteBox::ParentCanvas() const {
  auto* form = dynamic_cast<TForm*>(Parent());
  return form != nullptr ? &form->Canvas() : nullptr;
}

void TSpriteBox::BeginClip() {
  TCanvas* canvas = ParentCanvas();
  if (canvas == nullptr || ClipPainter_) return;
  ClipPainter_.emplace(*canvas);
  // Within the clip in force: during a paint message that is the area being painted.
  ClipPainter_->IntersectClip(BoundsRect());
}

void TSpriteBox::EndClip() {
  if (ParentCanvas() == nullptr) return;
  ClipPainter_.reset();
}

// The form's canvas with box coordinates, clipped to Area within the box and the clip in
// force, and with the settings a fresh canvas has, which the sprites' masks are made for.
void TSpriteBox::PrepareComposition(TPainter& Painter, const TRect& Area) const {
  Painter.Translate(Left_, Top_);
  Painter.IntersectClip(ClientRect());
  Painter.IntersectClip(Area);
  TCanvas& canvas = Painter.Canvas();
  canvas.SetCopyMode(cmSrcCopy);
  canvas.SetBkColor(clWhite);
  canvas.SetTextColor(clBlack);
}

void TSpriteBox::PictureChanged(const TRect& Area) {
  auto* form = dynamic_cast<TForm*>(Parent());
  // A paint already due there (the scene being drawn after a resize) shows the change anyway.
  if (form == nullptr || !ChangesInPlace(Area) || form->PaintDue(Area.Offset(Left_, Top_))) {
    TImage::PictureChanged(Area);
    return;
  }
  RedrawArea(Area, NoProjection);
}

TBitmap* TSpriteBox::BackgroundFor(const TCanvas& Target, const TRect& Area) {
  TBitmap* picture = Picture().Graphic();
  if (picture == nullptr || picture->Empty()) {
    DeviceBackground_.Release();
    return nullptr;
  }
  if (Target.Bitmap().PixelFormat() != pf32bit) return picture;
  return &DeviceBackground_.Pixels(*picture, Area.Top, Area.Bottom);
}

void TSpriteBox::PaintBackground() {
  TCanvas* canvas = PaintCanvas();
  if (canvas == nullptr || Stretch() || Center()) {
    TImage::Paint();
    return;
  }
  // A paint copies from the kept device-format copy, as the recompositions do, converting
  // only the rows it paints that are not kept yet. A palette picture converted at every paint
  // costs twice a plain copy; kept, an exposure costs a copy, and the rows are the ones the
  // moving sprites recompose from anyway.
  TBitmap* picture = Picture().Graphic();
  if (picture == nullptr || picture->Empty()) return;
  const TRect area = FormRect();
  const TRect clip = canvas->EffectiveClip();
  TBitmap* background = BackgroundFor(*canvas, {0, clip.Top - area.Top, picture->Width(), clip.Bottom - area.Top});
  canvas->SetCopyMode(cmSrcCopy);
  canvas->Draw(area.Left, area.Top, *background);
}

void TSpriteBox::Paint() {
  PaintBackground();
  TCanvas* canvas = ParentCanvas();
  if (canvas == nullptr) return;
  TPainter painter(*canvas);
  // Within the clip in force: during a paint message that is the area being painted.
  painter.IntersectClip(BoundsRect());
  const TRect origin = BoundsRect();
  const int count = SpriteCount();
  for (int i = 0; i < count; ++i) {
    TVSprite* sprite = GetSprite(i);
    if (!sprite->Visible()) continue;
    // Each sprite finds the canvas as the box set it, whatever the one before left.
    TPainterSave save(painter);
    if (!sprite->ClipArea().IsEmpty()) painter.IntersectClip(sprite->ClipArea().Offset(origin.Left, origin.Top));
    if (ThreeD_->Enabled()) {
      PaintProjected(*sprite, *canvas, origin);
    } else {
      sprite->DrawTo(*canvas, sprite->GetX(), sprite->GetY(), origin);
    }
  }
}

void TSpriteBox::RedrawArea(const TRect& Area, int32_t Z) {
  TRect area = Area;
  if (ThreeD_->Enabled() && Z != NoProjection) area = ProjectArea(area, Z);
  // Before its form has a window nothing is on show: the form's first paint draws the box
  // whole, and a screen-sized surface is not made only to compose into it.
  auto* form = dynamic_cast<TForm*>(Parent());
  if (form != nullptr && form->Handle() == 0) return;
  // The box composes on its form and needs no frame to exist: a change of its picture
  // reaches the screen through here too, frames or none.
  TCanvas* canvas = ParentCanvas();
  if (canvas == nullptr) return;
  // Nothing outside the box reaches the form, so only the part inside it is composed: a
  // sprite hanging far over the edge costs no more.
  if (!IntersectRect(area, area, ClientRect())) return;
  // Composed straight on the form: its surface reaches the screen only after the message,
  // so the area is never seen half done.
  TPainter painter(*canvas);
  PrepareComposition(painter, area);
  if (painter.ClipRect().IsEmpty()) return;
  ComposeBackground(painter, area);
  ComposeSprites(painter, area);
}

void TSpriteBox::ComposeBackground(TPainter& Painter, const TRect& Area) {
  if (Stretch() || Center()) {
    ComposePlacedBackground(Painter, Area);
    return;
  }
  TBitmap* background = BackgroundFor(Painter.Canvas(), Area);
  TRect inside;
  const bool covered =
      background != nullptr && IntersectRect(inside, Area, background->BoundsRect()) && inside == Area;
  // Where the picture does not reach, the area shows black, as an empty picture does.
  if (!covered) Painter.BitBlt(Area.Left, Area.Top, Area.Width(), Area.Height(), nullptr, 0, 0, BLACKNESS);
  if (background != nullptr) {
    Painter.BitBlt(Area.Left, Area.Top, Area.Width(), Area.Height(), &background->Canvas(), Area.Left,
                   Area.Top, SRCCOPY);
  }
}

// A stretched or centred picture is drawn as a full paint places it, under the clip that holds
// it to the area: the kept copy follows the picture's own coordinates, which such a box does
// not show one to one.
void TSpriteBox::ComposePlacedBackground(TPainter& Painter, const TRect& Area) {
  const TBitmap* picture = Picture().Graphic();
  const TRect place = PictureRect();
  TRect inside;
  // Where the picture does not reach, the area shows black, as it does unscaled.
  if (!(IntersectRect(inside, Area, place) && inside == Area))
    Painter.BitBlt(Area.Left, Area.Top, Area.Width(), Area.Height(), nullptr, 0, 0, BLACKNESS);
  if (place.IsEmpty()) return;
  const TRect shown = Painter.Map(place);
  TCanvas& canvas = Painter.Canvas();
  if (Stretch()) {
    canvas.StretchDraw(shown, *picture);
  } else {
    canvas.Draw(shown.Left, shown.Top, *picture);
  }
}

// Sprites larger than the area, such as a whole sentence, cost only the area's pixels: the
// clip holds them to it.
void TSpriteBox::ComposeSprites(TPainter& Painter, const TRect& Area) {
  // Sprites place themselves at the origin they are given: the box's corner on the form.
  const TRect origin = Painter.Map(ClientRect());
  const int count = SpriteCount();
  for (int i = 0; i < count; ++i) {
    TVSprite* sprite = GetSprite(i);
    if (!sprite->Visible()) continue;
    // Only a sprite held to a part of the box costs a save of the clip.
    std::optional<TPainterSave> clipped;
    if (!sprite->ClipArea().IsEmpty()) {
      clipped.emplace(Painter);
      Painter.IntersectClip(sprite->ClipArea());
    }
    if (ThreeD_->Enabled()) {
      DrawProjected(*sprite, Painter.Canvas(), Area, origin);
    } else if (sprite->Intersects(Area)) {
      sprite->DrawTo(Painter.Canvas(), sprite->GetX(), sprite->GetY(), origin);
    }
  }
}
