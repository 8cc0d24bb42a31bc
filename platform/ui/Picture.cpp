/*
 * A picture holder that owns at most one bitmap and forwards that bitmap's change notices as its
 * own. Every path that replaces the bitmap goes through SetGraphic, which rewires OnChange and
 * then reports a change: Assign, LoadFromFile, ReadData and the lazy creation in Bitmap. The
 * streamed form is a one-byte name length, the class name, then the bitmap's own data.
 */
#include "platform/core/Exceptions.h"
#include "platform/core/Filer.h"
#include "platform/core/Streams.h"
#include "platform/ui/ExtCtrls.h"

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

// Forwards each damaged rectangle of the bitmap as the picture's own change. This must run again
// after every replacement, which SetGraphic does.
void TPicture::Attach() {
  if (Bitmap_) Bitmap_->OnChange = [this](const TRect& area) { Changed(area); };
}

void TPicture::SetGraphic(std::unique_ptr<TBitmap> Graphic) {
  Bitmap_ = std::move(Graphic);
  Attach();
  Changed();
}

TBitmap& TPicture::Bitmap() {
  // The first call creates an empty bitmap, which also fires Changed.
  if (!Bitmap_) SetGraphic(std::make_unique<TBitmap>());
  return *Bitmap_;
}

void TPicture::Assign(const TPersistent* Source) {
  // A picture source is reduced to its graphic, which may be null and then clears this one. A
  // bitmap is copied. Any other non-null source goes to the base class.
  if (auto* picture = dynamic_cast<const TPicture*>(Source)) {
    Source = picture->Graphic();
  } else if (Source != nullptr && dynamic_cast<const TBitmap*>(Source) == nullptr) {
    TPersistent::Assign(Source);  // raises the platform's "Cannot assign" error
    return;
  }
  if (Source == nullptr) {
    SetGraphic(nullptr);
    return;
  }
  // A fresh bitmap is filled from the source, so the two pictures do not share one.
  auto copy = std::make_unique<TBitmap>();
  copy->Assign(Source);
  SetGraphic(std::move(copy));
}

void TPicture::LoadFromFile(const std::string& FileName) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->LoadFromFile(FileName);
  SetGraphic(std::move(bitmap));
}

void TPicture::SaveToFile(const std::string& FileName) const {
  if (Bitmap_) Bitmap_->SaveToFile(FileName);
}

// The last argument makes the filer write Data only while a bitmap is held.
void TPicture::DefineProperties(TFiler& Filer) {
  Filer.DefineBinaryProperty(
      "Data", [this](TStream& stream) { ReadData(stream); }, [this](TStream& stream) { WriteData(stream); },
      Bitmap_ != nullptr);
}

void TPicture::ReadData(TStream& Stream) {
  // The name length is one byte. A zero length leaves the name empty, which fails the check below
  // and throws.
  uint8_t length = Stream.ReadLE<uint8_t>();
  std::string className(length, '\0');
  if (length > 0) Stream.ReadBuffer(className.data(), length);
  // The current bitmap is left untouched when the name does not match.
  if (className != "TBitmap") throw EInvalidGraphic("Unsupported picture format: " + className);
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->ReadData(Stream);
  SetGraphic(std::move(bitmap));
}

void TPicture::WriteData(TStream& Stream) const {
  if (!Bitmap_) return;
  static const std::string className = "TBitmap";
  // Mirrors ReadData: the length byte, here 7, then the seven name characters, then the bitmap's
  // data.
  Stream.WriteLE<uint8_t>(uint8_t(className.size()));
  Stream.WriteBuffer(className.data(), int64_t(className.size()));
  Bitmap_->WriteData(Stream);
}
