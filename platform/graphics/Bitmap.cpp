#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/graphics/Blit.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/DeviceColor.h"

uint32_t ColorToPixel(TColor color) {
  const uint32_t c = uint32_t(ColorToRGB(color));
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

namespace {

// Used when a bitmap becomes pf8bit without a table: a 6x6x6 colour cube and a grey ramp,
// black first and white last so that the bitwise operations read black and white as such.
std::vector<uint32_t> DefaultColorTable() {
  std::vector<uint32_t> table;
  table.reserve(256);
  table.push_back(PixelBlack);
  for (uint32_t r = 0; r < 6; ++r)
    for (uint32_t g = 0; g < 6; ++g)
      for (uint32_t b = 0; b < 6; ++b) {
        if ((r == 0 && g == 0 && b == 0) || (r == 5 && g == 5 && b == 5)) continue;
        table.push_back((r * 51) << 16 | (g * 51) << 8 | (b * 51));
      }
  for (uint32_t i = 1; table.size() < 255; ++i) {
    const uint32_t v = i * 255 / 42;
    table.push_back(v << 16 | v << 8 | v);
  }
  table.push_back(PixelWhite);
  return table;
}

int32_t NonNegative(int32_t v) { return v < 0 ? 0 : v; }

// Pixel storage is addressed with 32-bit strides; anything near that is a bad size anyway.
void CheckStorage(int32_t width, int32_t height, TPixelFormat format) {
  const int64_t stride = int64_t(NonNegative(width)) * TBitmap::BytesPerPixel(format);
  if (stride > INT32_MAX / 2 || stride * NonNegative(height) > (int64_t(1) << 31))
    throw EOutOfResources("A bitmap of " + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels is too large");
}

}  // namespace

namespace {

uint64_t NewIdentity() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

}  // namespace

TBitmap::TBitmap() : Identity_(NewIdentity()) {}

TBitmap::TBitmap(int32_t width, int32_t height, TPixelFormat format) : Identity_(NewIdentity()) {
  if (format == pf8bit) ColorTable_ = DefaultColorTable();
  Format_ = format;
  // A new bitmap is white, like the area a resize gains.
  Reallocate(width, height, format, WhiteWord());
}

uint32_t TBitmap::WhiteWord() const {
  const uint32_t white = DeviceValue(*this, clWhite);
  // Every byte of a white pixel is the same, except the unused fourth byte of pf32bit.
  return Format_ == pf32bit ? white : (white & 0xFFu) * 0x01010101u;
}

TBitmap::~TBitmap() = default;

int32_t TBitmap::BytesPerPixel(TPixelFormat format) {
  switch (format) {
    case pf1bit:
    case pf8bit: return 1;
    case pf24bit: return 3;
    case pf32bit: return 4;
  }
  return 4;
}

void TBitmap::SetGeometry(int32_t width, int32_t height, TPixelFormat format) {
  CheckStorage(width, height, format);
  Width_ = NonNegative(width);
  Height_ = NonNegative(height);
  Format_ = format;
  Stride_ = Width_ * BytesPerPixel(format);
}

void TBitmap::Reallocate(int32_t width, int32_t height, TPixelFormat format, uint32_t fill) {
  SetGeometry(width, height, format);
  // A fresh vector, so that a smaller size gives the memory of the larger one back.
  Pixels_ = std::make_shared<TPixelWords>((size_t(Stride_) * size_t(Height_) + 3) / 4, fill);
  UseOwnMemory();
  RowChanges_.assign(size_t(Height_), ++ChangeCount_);
}

void TBitmap::OwnPixels() {
  Pixels_ = std::make_shared<TPixelWords>(*Pixels_);
  UseOwnMemory();
}

void TBitmap::Changed() {
  // Operations that swap in whole new pixels come here, so the row record follows the height.
  RowChanges_.assign(size_t(Height_), ++ChangeCount_);
  if (OnChange) OnChange(BoundsRect());
}

void TBitmap::Changed(const TRect& Area) {
  TRect inside;
  if (!IntersectRect(inside, Area, BoundsRect())) return;
  if (RowChanges_.size() != size_t(Height_)) {
    RowChanges_.assign(size_t(Height_), ++ChangeCount_);
  } else {
    std::fill(RowChanges_.begin() + inside.Top, RowChanges_.begin() + inside.Bottom, ++ChangeCount_);
  }
  if (OnChange) OnChange(inside);
}

void TBitmap::ResizeKeeping(int32_t width, int32_t height) {
  width = NonNegative(width);
  height = NonNegative(height);
  if (width == Width_ && height == Height_) return;
  CheckStorage(width, height, Format_);
  // Still held by any bitmap sharing it, or freed once the kept part is copied.
  const std::shared_ptr<TPixelWords> oldWords = std::move(Pixels_);
  const auto* old = oldWords ? reinterpret_cast<const uint8_t*>(oldWords->data()) : nullptr;
  const int32_t oldHeight = Height_, oldStride = Stride_;
  // White first, in one pass; then the kept part goes back over it.
  Reallocate(width, height, Format_, WhiteWord());
  const int32_t keepRows = std::min(oldHeight, Height_);
  const int32_t keepBytes = std::min(oldStride, Stride_);
  if (keepBytes > 0) {
    for (int32_t y = 0; y < keepRows; ++y) std::memcpy(WritableScanLine(y), old + size_t(y) * oldStride, keepBytes);
  }
}

void TBitmap::SetWidth(int32_t width) { SetSize(width, Height_); }
void TBitmap::SetHeight(int32_t height) { SetSize(Width_, height); }

void TBitmap::SetSize(int32_t width, int32_t height) {
  if (NonNegative(width) == Width_ && NonNegative(height) == Height_) return;
  CheckOwnMemory("resized");
  ResizeKeeping(width, height);
  Changed();
}

void TBitmap::SetSizeForOverwrite(int32_t width, int32_t height) {
  CheckOwnMemory("resized");
  SetGeometry(width, height, Format_);
  // Elements made without a value are left unwritten (TPixelAllocator::construct).
  Pixels_ = std::make_shared<TPixelWords>((size_t(Stride_) * size_t(Height_) + 3) / 4);
  UseOwnMemory();
  Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
  if (format == Format_) return;
  CheckOwnMemory("converted");
  TBitmap converted;
  if (format == pf8bit) converted.ColorTable_ = DefaultColorTable();
  converted.Reallocate(Width_, Height_, format);
  if (!Empty()) {
    // A plain copy with the default colours converts as required: to monochrome only white
    // stays white, to 8 bits each colour takes its nearest entry.
    TCanvas canvas(converted);
    BlitBitmap(canvas, 0, 0, Width_, Height_, this, clWhite, 0, 0, Width_, Height_, SRCCOPY);
  }
  Format_ = format;
  Stride_ = converted.Stride_;
  Pixels_ = std::move(converted.Pixels_);
  UseOwnMemory();
  ColorTable_.swap(converted.ColorTable_);
  if (format != pf8bit) ColorTable_.clear();
  NearestCache_.clear();
  FileHeader_.reset();
  Changed();
}

void TBitmap::SetMonochrome(bool monochrome) {
  if (monochrome) {
    SetPixelFormat(pf1bit);
  } else if (Format_ == pf1bit) {
    SetPixelFormat(pf32bit);
  }
}

void TBitmap::SetColorTable(std::vector<uint32_t> table) {
  if (Format_ != pf8bit) return;
  if (table.size() > 256) table.resize(256);
  for (auto& entry : table) entry &= PixelWhite;
  if (table == ColorTable_) return;
  ColorTable_ = std::move(table);
  NearestCache_.clear();
  FileHeader_.reset();
  Changed();
}

uint8_t TBitmap::NearestIndex(TColor color) const {
  const uint32_t pixel = ColorToPixel(color);
  if (auto found = NearestCache_.find(pixel); found != NearestCache_.end()) return found->second;
  uint8_t best = 0;
  int64_t bestDistance = INT64_MAX;
  for (size_t i = 0; i < ColorTable_.size(); ++i) {
    const uint32_t entry = ColorTable_[i];
    const int64_t dr = int64_t(entry >> 16 & 0xFF) - int64_t(pixel >> 16 & 0xFF);
    const int64_t dg = int64_t(entry >> 8 & 0xFF) - int64_t(pixel >> 8 & 0xFF);
    const int64_t db = int64_t(entry & 0xFF) - int64_t(pixel & 0xFF);
    const int64_t distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = uint8_t(i);
      if (distance == 0) break;
    }
  }
  NearestCache_.emplace(pixel, best);
  return best;
}

TColor TBitmap::PixelColor(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= Width_ || y >= Height_) return clNone;
  return PixelToColor(ReadPixel(*this, x, y));
}

TCanvas& TBitmap::Canvas() {
  if (!Canvas_) Canvas_ = std::make_unique<TCanvas>(*this);
  return *Canvas_;
}

void TBitmap::Assign(const TPersistent* Source) {
  if (Source == this) return;
  if (Source == nullptr) {
    CheckOwnMemory("emptied");
    Reallocate(0, 0, Format_);
    FileHeader_.reset();
    Changed();
    return;
  }
  const auto* bitmap = dynamic_cast<const TBitmap*>(Source);
  if (bitmap == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  if (Lent_ || bitmap->Lent_) {
    AssignRows(*bitmap);
  } else {
    Width_ = bitmap->Width_;
    Height_ = bitmap->Height_;
    Stride_ = bitmap->Stride_;
    Format_ = bitmap->Format_;
    Pixels_ = bitmap->Pixels_;
    UseOwnMemory();
  }
  if (ColorTable_ != bitmap->ColorTable_) {
    ColorTable_ = bitmap->ColorTable_;
    NearestCache_.clear();
  }
  FileHeader_ = bitmap->FileHeader_ ? std::make_unique<TBmpImage>(*bitmap->FileHeader_) : nullptr;
  Changed();
}

// Lent memory has rows of its own stride, so pixels go over row by row; into lent memory
// only when nothing has to be reallocated.
void TBitmap::AssignRows(const TBitmap& Source) {
  if (Lent_ && (Source.Width_ != Width_ || Source.Height_ != Height_ || Source.Format_ != Format_))
    CheckOwnMemory("given pixels of another size or format");
  if (!Lent_) Reallocate(Source.Width_, Source.Height_, Source.Format_);
  const size_t bytes = size_t(Width_) * size_t(BytesPerPixel(Format_));
  for (int32_t y = 0; y < Height_; ++y) std::memcpy(Memory_ + size_t(y) * size_t(Stride_), Source.ScanLine(y), bytes);
}

void TBitmap::CheckOwnMemory(const char* Operation) const {
  if (Lent_) throw EInvalidGraphicOperation(std::string("A bitmap drawing into lent memory cannot be ") + Operation);
}

void TBitmap::LendPixels(const TLentPixels& Lent, bool KeepPixels) {
  if (Lent.Width < 0 || Lent.Height < 0 || Lent.Stride % 4 != 0 ||
      int64_t(Lent.Stride) < int64_t(Lent.Width) * 4 ||
      (Lent.Memory == nullptr && Lent.Width > 0 && Lent.Height > 0))
    throw EInvalidGraphicOperation("Lent pixels of a size that does not fit their memory");
  if (KeepPixels && !Lent_ && Format_ != pf32bit) SetPixelFormat(pf32bit);
  auto* memory = reinterpret_cast<uint8_t*>(Lent.Memory);
  if (KeepPixels) {
    const int32_t rows = std::min(Height_, Lent.Height);
    const size_t bytes = size_t(std::min(Width_, Lent.Width)) * 4;
    // Memory of the bitmap's own goes back band by band as it is copied, so that a screen's
    // pixels are not resident twice on the way into a window; pixels shared with another
    // bitmap stay as they are.
    constexpr int32_t kBand = 64;
    const bool release = !Lent_ && Pixels_ && !SharesPixels();
    const size_t ownBytes = release ? Pixels_->capacity() * sizeof(uint32_t) : 0;
    for (int32_t y = 0; y < rows && bytes > 0; ++y) {
      std::memmove(memory + size_t(y) * size_t(Lent.Stride), Memory_ + size_t(y) * size_t(Stride_), bytes);
      if (release && (y + 1) % kBand == 0)
        ReleasePixelPages(Pixels_->data(), ownBytes, size_t(y + 1 - kBand) * size_t(Stride_),
                          size_t(y + 1) * size_t(Stride_));
    }
  }
  Pixels_.reset();
  Memory_ = memory;
  Lent_ = true;
  Width_ = Lent.Width;
  Height_ = Lent.Height;
  Stride_ = Lent.Stride;
  Format_ = pf32bit;
  ColorTable_.clear();
  NearestCache_.clear();
  FileHeader_.reset();
  Changed();
}

void TBitmap::TakeBackPixels() {
  if (!Lent_) return;
  Lent_ = false;
  Reallocate(0, 0, pf32bit);
  Changed();
}
