#include "toolkit/Sprframe.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/core/Filer.h"
#include "platform/core/Streams.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/RasterOps.h"
#include "platform/graphics/TransparentDraw.h"
#include "toolkit/StripMasks.h"

namespace {

// Frames alive, for the checks that no frame outlives its list.
int& InstanceCount() {
  static int count = 0;
  return count;
}

// A frame record may claim any 16-bit size. Records are refused beyond this side, judged on
// their own size alone: nothing real comes near it, and a stream that claims more is damaged
// or hostile.
constexpr int32_t kMaxFrameSideForRead = 2048;

// Strip coordinates and frame sizes are stored in signed 16 bits.
constexpr int32_t kMaxStripSide = INT16_MAX;

std::string SizeText(int64_t width, int64_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// Puts a strip canvas into a known state for the list's own copies (a user may have drawn
// into the strips with other settings); the painter's end gives the user's settings back.
void PrepareStripCanvas(TPainter& painter) {
  TCanvas& canvas = painter.Canvas();
  canvas.SetCopyMode(SRCCOPY);
  canvas.SetBkColor(clWhite);
  canvas.SetTextColor(clBlack);
  canvas.ResetClip();
}

void EnsureMonochrome(TBitmap& mask) {
  if (mask.PixelFormat() != pf1bit) mask.SetPixelFormat(pf1bit);
}

}  // namespace

int FrameInstanceCount() { return InstanceCount(); }

// ---------------------------------------------------------------------------------------------
// TPersistentList

TPersistentList::~TPersistentList() { TPersistentList::Clear(); }

void TPersistentList::Clear() {
  for (auto& item : Items_) item.reset();
  Items_.Clear();
}

// ---------------------------------------------------------------------------------------------
// TFrame

void TFrame::TInstance::Register() {
  ++InstanceCount();
  Registered_ = true;
}

TFrame::TInstance::~TInstance() {
  if (Registered_) --InstanceCount();
}

TFrame::TFrame(TFrameList* List) {
  // Refused before anything is counted or placed, so a failed construction leaves no trace.
  if (List == nullptr) throw EFrame("Creation of frame failed. Framelist cannot be nil");
  InitFrame({}, List, nullptr);
  Instance_.Register();
}

TFrame::TFrame(std::string_view Name, TFrameList* List, const TBitmap* Bitmap,
               TColor TransparentColor) {
  if (List == nullptr) throw EFrame("Creation of frame failed. Framelist cannot be nil");
  InitFrame(Name, List, Bitmap);
  if (Bitmap != nullptr) List->PlaceInStrip(*Bitmap, StripX_, StripY_);
  Instance_.Register();
  BuildMask(TransparentColor, true);
}

TFrame::~TFrame() {
  // Only a frame the list holds has columns of its own in the strips; a frame that failed
  // to read, or one being cleared with all the others, gives nothing back.
  if (FrameList_ != nullptr && !FrameList_->Clearing() && FrameList_->Contains(this)) {
    FrameList_->ReleaseStripArea(this);
  }
}

void TFrame::InitFrame(std::string_view Name, TFrameList* List, const TBitmap* Bitmap) {
  Name_.Set(Name);
  FrameList_ = List;
  FrameWidth_ = Bitmap != nullptr ? int16_t(Bitmap->Width()) : int16_t(0);
  FrameHeight_ = Bitmap != nullptr ? int16_t(Bitmap->Height()) : int16_t(0);
  StripX_ = -1;
  StripY_ = -1;
}

void TFrame::Assign(const TPersistent* Source) {
  if (const auto* frame = dynamic_cast<const TFrame*>(Source)) {
    Name_.Set(frame->Name_.View());
    StripX_ = frame->StripX_;
    StripY_ = frame->StripY_;
    FrameWidth_ = frame->FrameWidth_;
    FrameHeight_ = frame->FrameHeight_;
    return;
  }
  TBitmap::Assign(Source);
}

TIOBitmap& TFrame::ImageStrip() const { return FrameList_->ImageStrip(); }
TIOBitmap& TFrame::MaskStrip() const { return FrameList_->MaskStrip(); }
TCanvas& TFrame::ImageCanvas() const { return FrameList_->ImageCanvas(); }

void TFrame::BuildMask(TColor Color, bool Fresh) {
  TIOBitmap& image = ImageStrip();
  TIOBitmap& mask = MaskStrip();
  EnsureMonochrome(mask);
  const TRect r = ClipToStrips(FrameRect(), image, mask);
  if (r.IsEmpty()) return;

  const TColor current = FrameList_->TransparentColor();
  if (current != 0 && !Fresh) OrMarked(image, mask, r, current);
  MarkColor(image, mask, r, Color);
  // With colour 0 the transparent pixels are black already.
  if (Color != 0) BlackenMarked(image, mask, r);
  // The kernels write the rows directly; copies kept of the strips (drawn runs) hear it here.
  image.Changed(r);
  mask.Changed(r);
}

void TFrame::ReadData(TStream& Stream) {
  if (Stream.ReadLE<uint8_t>() != 0) throw EFrame("Frame.ReadData: TestByte not equal to zero");
  Stream.ReadBuffer(Name_.Bytes, sizeof Name_.Bytes);
  StripX_ = Stream.ReadLE<int16_t>();
  StripY_ = Stream.ReadLE<int16_t>();
  FrameWidth_ = Stream.ReadLE<int16_t>();
  FrameHeight_ = Stream.ReadLE<int16_t>();
  if (FrameList_ == nullptr) throw EFrame("Frame.ReadData: no FrameList");
  if (FrameWidth_ > kMaxFrameSideForRead || FrameHeight_ > kMaxFrameSideForRead) {
    throw EFrame("Frame.ReadData: frame size " + SizeText(FrameWidth_, FrameHeight_) + " is too large, at most " +
                 std::to_string(kMaxFrameSideForRead) + " pixels a side");
  }
  FrameList_->SetHasStripData(true);
}

void TFrame::WriteData(TStream& Stream) const {
  Stream.WriteLE<uint8_t>(0);
  Stream.WriteBuffer(Name_.Bytes, sizeof Name_.Bytes);
  Stream.WriteLE<int16_t>(StripX_);
  Stream.WriteLE<int16_t>(StripY_);
  Stream.WriteLE<int16_t>(FrameWidth_);
  Stream.WriteLE<int16_t>(FrameHeight_);
}

// ---------------------------------------------------------------------------------------------
// TFrameList

TFrameList::TFrameList(TColor TransparentColor)
    : TransparentColor_(TransparentColor),
      ImageStrip_(std::make_unique<TIOBitmap>()),
      MaskStrip_(std::make_unique<TIOBitmap>()) {
  MaskStrip_->SetMonochrome(true);
}

TFrameList::~TFrameList() { TFrameList::Clear(); }

TTransparentDraw& TFrameList::TransparentDraw() {
  if (!TransparentDraw_) TransparentDraw_ = std::make_unique<TTransparentDraw>();
  return *TransparentDraw_;
}

void TFrameList::DefineProperties(TFiler& Filer) {
  TPersistentList::DefineProperties(Filer);
  Filer.DefineBinaryProperty(
      "Data", [this](TStream& stream) { ReadData(stream); },
      [this](TStream& stream) { WriteData(stream); }, true);
}

void TFrameList::Assign(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TFrameList*>(Source);
  if (source == nullptr) {
    TPersistentList::Assign(Source);
    return;
  }
  if (source == this) return;
  Clear();
  TransparentColor_ = source->TransparentColor_;
  Clearing_ = false;
  HasStripData_ = source->HasStripData_;
  ImageStrip_->Assign(source->ImageStrip_.get());
  MaskStrip_->Assign(source->MaskStrip_.get());
  for (int i = 0; i < source->Count(); ++i) {
    auto frame = TFrame::Create(this);
    frame->Assign(source->Frames(i));
    AddItem(std::move(frame));
  }
}

void TFrameList::Clear() {
  if (Count() == 0) return;
  Clearing_ = true;
  TPersistentList::Clear();
  MaskStrip_->SetSize(0, 0);
  ImageStrip_->SetSize(0, 0);
  Clearing_ = false;
}

int TFrameList::IndexOfFrame(std::string_view Name) const {
  for (int i = 0; i < Count(); ++i) {
    if (Frames(i)->Name().Equals(Name)) return i;
  }
  return -1;
}

TFrame* TFrameList::AddFrame(std::string_view Name, const TBitmap& Bitmap) {
  auto frame = TFrame::CreateFromBitmap(Name, this, &Bitmap, TransparentColor_);
  TFrame* added = frame.get();
  AddItem(std::move(frame));
  return added;
}

void TFrameList::DeleteFrame(int Index) {
  TFrame* frame = Frames(Index);
  std::unique_ptr<TPersistent> owned = std::move(Items()[Index]);
  Items().Delete(Index);
  ReleaseStripArea(frame);
  owned.reset();
}

void TFrameList::SetTransparentColor(TColor Color) {
  for (int i = 0; i < Count(); ++i) Frames(i)->BuildMask(Color, false);
  TransparentColor_ = Color;
}

void TFrameList::MaxFrameSize(int32_t& MaxWidth, int32_t& MaxHeight) const {
  MaxWidth = 0;
  MaxHeight = 0;
  for (int i = 0; i < Count(); ++i) {
    const TFrame* frame = Frames(i);
    if (frame->FrameWidth() > MaxWidth) MaxWidth = frame->FrameWidth();
    if (frame->FrameHeight() > MaxHeight) MaxHeight = frame->FrameHeight();
  }
}

TCanvas& TFrameList::ImageCanvas() const { return ImageStrip_->Canvas(); }

void TFrameList::PlaceInStrip(const TBitmap& Bitmap, int16_t& X, int16_t& Y) {
  const bool atEnd = X == -1 || Y == -1;
  const int32_t x = atEnd ? ImageStrip_->Width() : X;
  const int32_t y = atEnd ? 0 : Y;
  // Refused before anything changes: a place or size beyond 16 bits would be stored wrapped.
  const int64_t right = std::max<int64_t>(int64_t(x) + Bitmap.Width(), ImageStrip_->Width());
  const int64_t bottom = std::max<int64_t>(int64_t(y) + Bitmap.Height(), ImageStrip_->Height());
  if (right > kMaxStripSide || bottom > kMaxStripSide) {
    throw EFrame("TFrameList.PlaceInStrip: a frame of " + SizeText(Bitmap.Width(), Bitmap.Height()) +
                 " at " + std::to_string(x) + ", " + std::to_string(y) + " would make the strip " +
                 SizeText(right, bottom) + ", more than " + std::to_string(kMaxStripSide) + " pixels a side");
  }
  X = int16_t(x);
  Y = int16_t(y);
  if (ImageStrip_->Width() == 0) {
    ImageStrip_->Assign(&Bitmap);
    MaskStrip_->SetSize(ImageStrip_->Width(), ImageStrip_->Height());
  }
  if (ImageStrip_->Width() < X + Bitmap.Width()) {
    ImageStrip_->SetWidth(X + Bitmap.Width());
    MaskStrip_->SetWidth(ImageStrip_->Width());
  }
  if (ImageStrip_->Height() < Y + Bitmap.Height()) {
    ImageStrip_->SetHeight(Y + Bitmap.Height());
    MaskStrip_->SetHeight(ImageStrip_->Height());
  }
  TPainter painter(ImageStrip_->Canvas());
  PrepareStripCanvas(painter);
  painter.Canvas().Draw(X, Y, Bitmap);
}

void TFrameList::ReleaseStripArea(const TFrame* Frame) {
  if (Clearing_ || Frame == nullptr) return;
  const int32_t x = Frame->StripX();
  const int32_t y = Frame->StripY();
  const int32_t w = Frame->FrameWidth();
  // A frame without columns of its own (never placed, or a hand-made record) has nothing
  // to give back, and a negative width must not widen the strips.
  if (w <= 0) return;

  for (int i = 0; i < Count(); ++i) {
    TFrame* other = Frames(i);
    if (other->StripX() > x) other->SetStripPlace(int16_t(other->StripX() - w), other->StripY());
  }
  for (TIOBitmap* strip : {ImageStrip_.get(), MaskStrip_.get()}) {
    const int32_t width = strip->Width();
    TCanvas& canvas = strip->Canvas();
    {
      TPainter painter(canvas);
      PrepareStripCanvas(painter);
      BitBlt(canvas, x, y, width - w - x, strip->Height() - y, &canvas, x + w, y, SRCCOPY);
    }
    strip->SetWidth(std::max(width - w, 0));
  }
}

void TFrameList::ReadData(TStream& Stream) {
  HasStripData_ = false;
  const int16_t count = Stream.ReadLE<int16_t>();
  const int firstRead = Count();
  for (int i = 0; i < count; ++i) {
    auto frame = TFrame::Create(this);
    frame->ReadData(Stream);
    AddItem(std::move(frame));
  }
  if (!HasStripData_) return;

  ImageStrip_->ReadData(Stream);
  EnsureMonochrome(*MaskStrip_);
  MaskStrip_->SetSize(ImageStrip_->Width(), ImageStrip_->Height());
  for (int i = firstRead; i < Count(); ++i) Frames(i)->BuildMask(TransparentColor_, true);
}

void TFrameList::WriteData(TStream& Stream) {
  if (Count() > INT16_MAX) {
    throw EFrame("TFrameList.WriteData: " + std::to_string(Count()) +
                 " frames cannot be stored, at most 32767");
  }
  // The strip is stored with the colours the frames were made with, so the transparent
  // pixels get their colour back for the writing and are blackened again afterwards.
  const TColor kept = TransparentColor_;
  SetTransparentColor(0);
  try {
    Stream.WriteLE<int16_t>(int16_t(Count()));
    for (int i = 0; i < Count(); ++i) Frames(i)->WriteData(Stream);
    ImageStrip_->WriteData(Stream);
  } catch (...) {
    SetTransparentColor(kept);
    throw;
  }
  SetTransparentColor(kept);
}

bool TFrameList::Contains(const TFrame* Frame) const {
  for (const auto& item : Items()) {
    if (item.get() == Frame) return true;
  }
  return false;
}

void TFrameList::AddItem(std::unique_ptr<TFrame> Frame) { Items().Add(std::move(Frame)); }
