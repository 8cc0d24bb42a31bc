// The sprite box: depth order, full repaint, partial redraw and clipping.

#include "toolkit/Spritbox.h"

#include "platform/core/Properties.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/RasterOps.h"
#include "platform/ui/Forms.h"
#include "toolkit/Spriteob.h"

namespace {

// Restores a canvas's clip when drawing ends, also when a sprite's drawing raises.
class TScratchClip {
 public:
  TScratchClip(TCanvas& Canvas, const TRect& Clip) : Canvas_(Canvas) { Canvas_.SetClipRect(Clip); }
  ~TScratchClip() { Canvas_.ResetClip(); }
  TScratchClip(const TScratchClip&) = delete;
  TScratchClip& operator=(const TScratchClip&) = delete;

 private:
  TCanvas& Canvas_;
};

class TBoxClip {
 public:
  explicit TBoxClip(TSpriteBox& Box) : Box_(Box) { Box_.BeginClip(); }
  ~TBoxClip() { Box_.EndClip(); }
  TBoxClip(const TBoxClip&) = delete;
  TBoxClip& operator=(const TBoxClip&) = delete;

 private:
  TSpriteBox& Box_;
};

}  // namespace

TBitmap* TempBitmapOfSize(int32_t Width, int32_t Height) {
  TBitmap* temp = TempBitmap();
  if (temp == nullptr) return nullptr;
  // Only ever grows, so that steady animation allocates nothing.
  if (temp->Width() < Width || temp->Height() < Height)
    temp->SetSize(std::max(temp->Width(), Width), std::max(temp->Height(), Height));
  return temp;
}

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
  if (canvas == nullptr || ClipActive_) return;
  ClipActive_ = true;
  SavedClip_ = canvas->ClipRect();
  SavedHadClip_ = canvas->HasClip();
  // Within the clip in force: during a paint message that is the area being painted.
  TRect clip;
  IntersectRect(clip, BoundsRect(), SavedClip_);
  canvas->SetClipRect(clip);
}

void TSpriteBox::EndClip() {
  TCanvas* canvas = ParentCanvas();
  if (canvas == nullptr || !ClipActive_) return;
  ClipActive_ = false;
  // A canvas that had no clip gets none back, so that it keeps following the form's size.
  if (SavedHadClip_) {
    canvas->SetClipRect(SavedClip_);
  } else {
    canvas->ResetClip();
  }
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

TBitmap* TSpriteBox::BackgroundFor(const TCanvas& Target) {
  TBitmap* picture = Picture().Graphic();
  if (picture == nullptr || picture->Empty()) {
    DeviceBackground_.Release();
    return nullptr;
  }
  if (Target.Bitmap().PixelFormat() != pf32bit) return picture;
  return &DeviceBackground_.Pixels(*picture);
}

void TSpriteBox::PaintBackground() {
  TCanvas* canvas = PaintCanvas();
  if (canvas == nullptr || Stretch() || Center()) {
    TImage::Paint();
    return;
  }
  TBitmap* background = BackgroundFor(*canvas);
  if (background == nullptr) return;
  const TRect area = FormRect();
  canvas->SetCopyMode(cmSrcCopy);
  canvas->Draw(area.Left, area.Top, *background);
}

void TSpriteBox::Paint() {
  PaintBackground();
  TCanvas* canvas = ParentCanvas();
  if (canvas == nullptr) return;
  const TRect origin = BoundsRect();
  const int count = SpriteCount();
  for (int i = 0; i < count; ++i) {
    TVSprite* sprite = GetSprite(i);
    if (!sprite->Visible()) continue;
    TBoxClip clip(*this);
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
  TCanvas* canvas = ParentCanvas();
  if (canvas == nullptr || TempBitmap() == nullptr) return;
  // Nothing outside the box reaches the form, so only the part inside it is composed: a
  // sprite hanging far over the edge costs no more and grows the scratch bitmap no further.
  if (!IntersectRect(area, area, ClientRect())) return;
  const int32_t width = area.Width();
  const int32_t height = area.Height();
  TCanvas& scratch = TempBitmapOfSize(width, height)->Canvas();
  const TRect target{0, 0, width, height};

  ComposeBackground(scratch, area, target);
  {
    // Sprites larger than the area, such as a whole sentence, cost only the area's pixels.
    TScratchClip clip(scratch, target);
    ComposeSprites(scratch, area, target);
  }
  TBoxClip clip(*this);
  BitBlt(*canvas, area.Left + Left_, area.Top + Top_, width, height, &scratch, 0, 0, SRCCOPY);
}

void TSpriteBox::ComposeBackground(TCanvas& Scratch, const TRect& Area, const TRect& Target) {
  TBitmap* background = BackgroundFor(Scratch);
  TRect inside;
  const bool covered =
      background != nullptr && IntersectRect(inside, Area, background->BoundsRect()) && inside == Area;
  // Where the picture does not reach, the area shows black, as an empty picture does.
  if (!covered) BitBlt(Scratch, 0, 0, Target.Right, Target.Bottom, nullptr, 0, 0, BLACKNESS);
  if (background != nullptr) {
    BitBlt(Scratch, 0, 0, Target.Right, Target.Bottom, &background->Canvas(), Area.Left, Area.Top,
           SRCCOPY);
  }
}

void TSpriteBox::ComposeSprites(TCanvas& Scratch, const TRect& Area, const TRect& Target) {
  const int count = SpriteCount();
  for (int i = 0; i < count; ++i) {
    TVSprite* sprite = GetSprite(i);
    if (!sprite->Visible()) continue;
    if (ThreeD_->Enabled()) {
      DrawProjected(*sprite, Scratch, Area, Target);
    } else if (sprite->Intersects(Area)) {
      sprite->DrawTo(Scratch, sprite->GetX() - Area.Left, sprite->GetY() - Area.Top, Target);
    }
  }
}
