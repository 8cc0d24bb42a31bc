// Bitmaps to and from BMP files and streams.

#include <bit>
#include <cstring>

#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/graphics/Bitmap.h"

// Rows are copied with memcpy straight between file bytes and uint32_t words.
static_assert(std::endian::native == std::endian::little,
              "32-bit pixels are stored as the file's B, G, R, X bytes");

namespace {

// Unweighted sum of the three channels, 0..765.
uint32_t Brightness(uint32_t entry) {
  return (entry >> 16 & 0xFF) + (entry >> 8 & 0xFF) + (entry & 0xFF);
}

// Which bit value of a two-colour file means white. The usual table is black, white; a file
// with the entries the other way round is read (and written back) as it is.
int WhiteBitOf(const std::vector<uint32_t>& palette) {
  if (palette.size() < 2) return 1;
  // Equal brightness counts bit 1 as white. For the table white, black: 0 < 765, so bit 0 is
  // white.
  return Brightness(palette[1] & 0xFFFFFF) >= Brightness(palette[0] & 0xFFFFFF) ? 1 : 0;
}

void UnpackMonochrome(const TBmpImage& image, TBitmap& bitmap) {
  const uint8_t white = uint8_t(WhiteBitOf(image.Palette));
  const int32_t stride = image.Stride();
  for (int32_t y = 0; y < image.Height; ++y) {
    const uint8_t* in = image.Pixels.data() + size_t(y) * stride;
    uint8_t* out = bitmap.WritableScanLine(y);
    for (int32_t x = 0; x < image.Width; ++x) {
      // Bits are packed most significant first: pixel 10 is in byte 1, shifted right by 5.
      const uint8_t bit = (in[x >> 3] >> (7 - (x & 7))) & 1;
      out[x] = bit == white ? 0xFF : 0x00;
    }
  }
}

void PackMonochrome(const TBitmap& bitmap, TBmpImage& image) {
  const uint8_t white = uint8_t(WhiteBitOf(image.Palette));
  const int32_t stride = image.Stride();
  for (int32_t y = 0; y < image.Height; ++y) {
    const uint8_t* in = bitmap.ScanLine(y);
    uint8_t* out = image.Pixels.data() + size_t(y) * stride;
    for (int32_t x = 0; x < image.Width; ++x) {
      const uint8_t bit = in[x] ? white : uint8_t(1 - white);
      out[x >> 3] |= uint8_t(bit << (7 - (x & 7)));
    }
  }
}

}  // namespace

TBmpImage TBitmap::ToBmpImage() const {
  TBmpImage image;
  // Starts from the header that was read, so fields the bitmap does not model are written back
  // unchanged.
  if (FileHeader_) image = *FileHeader_;
  image.Width = Width_;
  image.Height = Height_;
  switch (Format_) {
    case pf1bit:
      image.BitsPerPixel = 1;
      // A two-entry file table is kept even when its order is reversed, so WhiteBitOf packs bits
      // the way the file had them.
      if (image.Palette.size() != 2) image.Palette = {PixelBlack, PixelWhite};
      break;
    case pf8bit:
      image.BitsPerPixel = 8;
      image.Palette = ColorTable_;
      break;
    case pf24bit:
      image.BitsPerPixel = 24;
      image.Palette.clear();
      break;
    case pf32bit:
      image.BitsPerPixel = 32;
      image.Palette.clear();
      break;
  }
  const bool sizeKept = FileHeader_ && FileHeader_->Width == Width_ &&
                        FileHeader_->Height == Height_ &&
                        FileHeader_->BitsPerPixel == image.BitsPerPixel;
  // A zero size field stays zero. Otherwise it is recomputed as rows rounded up to 4 bytes: width
  // 10 at 24 bits gives (240 + 31) / 32 * 4 = 32 bytes per row.
  if (FileHeader_ && !sizeKept && image.SizeImageField != 0) {
    image.SizeImageField = uint32_t((Width_ * image.BitsPerPixel + 31) / 32 * 4 * Height_);
  }
  if (!FileHeader_) {
    image.ClrUsedField = Format_ == pf8bit ? uint32_t(ColorTable_.size()) : 0;
    image.ClrImportant = 0;
  }
  // Zero fill makes the row padding zero and gives PackMonochrome clear bits to OR into.
  image.Pixels.assign(size_t(image.Stride()) * size_t(Height_), 0);
  if (Format_ == pf1bit) {
    PackMonochrome(*this, image);
  } else {
    for (int32_t y = 0; y < Height_; ++y)
      std::memcpy(image.Pixels.data() + size_t(y) * image.Stride(), ScanLine(y),
                  size_t(Width_) * size_t(BytesPerPixel(Format_)));
  }
  return image;
}

void TBitmap::FromBmpImage(TBmpImage image) {
  CheckOwnMemory("loaded");
  if (image.Width < 0 || image.Height < 0) throw EInvalidGraphic();
  TPixelFormat format = pf32bit;
  switch (image.BitsPerPixel) {
    case 1: format = pf1bit; break;
    case 4:
    case 8: format = pf8bit; break;
    case 24: format = pf24bit; break;
    case 32: format = pf32bit; break;
    default: throw EInvalidGraphic();
  }
  // The pixel data must cover every row before anything is copied.
  if (image.Pixels.size() < size_t(image.Stride()) * size_t(image.Height)) throw EInvalidGraphic();
  // Built in a separate bitmap, so a throw from Reallocate or a copy leaves this one as it was.
  TBitmap loaded;
  loaded.Reallocate(image.Width, image.Height, format);
  if (format == pf8bit) {
    loaded.ColorTable_ = image.Palette;
    if (loaded.ColorTable_.size() > 256) loaded.ColorTable_.resize(256);
  }
  if (format == pf1bit) {
    UnpackMonochrome(image, loaded);
  } else {
    for (int32_t y = 0; y < image.Height; ++y)
      std::memcpy(loaded.WritableScanLine(y), image.Pixels.data() + size_t(y) * image.Stride(),
                  size_t(loaded.Stride_));
  }
  if (format == pf32bit) {
    // The fourth byte of a file's pixel is unused; ours is always 0.
    for (auto& word : *loaded.Pixels_) word &= PixelWhite;
  }
  // The header fields alone are kept: the pixels are the bitmap's now.
  image.Pixels = {};
  loaded.FileHeader_ = std::make_unique<TBmpImage>(std::move(image));

  // The new state goes in only after every step that can throw has succeeded.
  Width_ = loaded.Width_;
  Height_ = loaded.Height_;
  Stride_ = loaded.Stride_;
  Format_ = loaded.Format_;
  Pixels_ = std::move(loaded.Pixels_);
  UseOwnMemory();
  ColorTable_.swap(loaded.ColorTable_);
  NearestCache_.clear();
  FileHeader_ = std::move(loaded.FileHeader_);
  Changed();
}

void TBitmap::ReadData(TStream& Stream) {
  const int32_t length = Stream.ReadLE<int32_t>();
  if (length < 0) throw EInvalidGraphic();
  if (length == 0) {
    // Goes through Assign(nullptr), which raises while memory is lent.
    Assign(nullptr);
    return;
  }
  // A length that runs past the stream is bad data, not a reason to allocate it.
  if (int64_t(length) > Stream.Size() - Stream.Position()) throw EReadError();
  ReadBmpFrom(Stream, length);
}

void TBitmap::ReadBmpFrom(TStream& Stream, int64_t Length) {
  // A stream in memory is parsed where it holds the file, without a copy.
  if (const uint8_t* inPlace = Stream.BytesAhead(Length)) {
    Stream.Seek(Length, TSeekOrigin::Current);
    FromBmpImage(ReadBmp(inPlace, size_t(Length)));
    return;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(Length));
  Stream.ReadBuffer(bytes.data(), Length);
  FromBmpImage(ReadBmp(bytes.data(), bytes.size()));
}

void TBitmap::WriteData(TStream& Stream) const {
  // Writes length 0, which ReadData reads back as an empty bitmap.
  if (Empty()) {
    Stream.WriteLE<int32_t>(0);
    return;
  }
  const std::vector<uint8_t> bytes = WriteBmp(ToBmpImage());
  Stream.WriteLE<int32_t>(int32_t(bytes.size()));
  Stream.WriteBuffer(bytes.data(), int64_t(bytes.size()));
}

void TBitmap::LoadFromStream(TStream& Stream) {
  const int64_t remaining = Stream.Size() - Stream.Position();
  // An empty remainder is not a file.
  if (remaining <= 0) throw EInvalidGraphic();
  ReadBmpFrom(Stream, remaining);
}

void TBitmap::SaveToStream(TStream& Stream) const {
  const std::vector<uint8_t> bytes = WriteBmp(ToBmpImage());
  Stream.WriteBuffer(bytes.data(), int64_t(bytes.size()));
}

void TBitmap::LoadFromFile(const std::string& FileName) { FromBmpImage(LoadBmpFile(FileName)); }

void TBitmap::SaveToFile(const std::string& FileName) const {
  SaveBmpFile(ToBmpImage(), FileName);
}
