#pragma once
// A bitmap in memory: size, pixel format, colour table and pixels, with its own canvas.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/BmpCodec.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Persistent.h"
#include "platform/core/Types.h"
#include "platform/graphics/PixelMemory.h"

class TCanvas;
class TStream;

// An operation the bitmap cannot do in its present state (see TBitmap::LendPixels).
class EInvalidGraphicOperation : public Exception {
 public:
  using Exception::Exception;
};

// How a row of pixels is laid out (see TBitmap::ScanLine).
enum TPixelFormat {
  pf1bit,   // monochrome: one byte per pixel, 0x00 black or 0xFF white
  pf8bit,   // one byte per pixel, an index into the colour table
  pf24bit,  // three bytes per pixel: blue, green, red
  pf32bit,  // one uint32_t per pixel, 0x00RRGGBB: the device format
};

// A 32-bit pixel (also a colour table entry) is 0x00RRGGBB, the byte order of BMP files and
// of the screen; TColor is 0x00BBGGRR. System colours are resolved first.
constexpr uint32_t PixelWhite = 0x00FFFFFFu;
constexpr uint32_t PixelBlack = 0x00000000u;
uint32_t ColorToPixel(TColor color);
constexpr TColor PixelToColor(uint32_t pixel) {
  return TColor(((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu));
}

class TBitmap : public TPersistent {
 public:
  TBitmap();
  TBitmap(int32_t width, int32_t height, TPixelFormat format = pf32bit);
  ~TBitmap() override;
  TBitmap(const TBitmap&) = delete;  // copies go through Assign, as the toolkit's do
  TBitmap& operator=(const TBitmap&) = delete;

  const char* ClassName() const override { return "TBitmap"; }

  // Copies size, pixel format, colour table and pixels. nullptr empties this bitmap. Any
  // source that is not a TBitmap raises EConvertError. The two bitmaps share one copy of the
  // pixels until either asks for writable rows, which gives that one pixels of its own (a
  // screen-sized picture kept as a clean copy costs nothing until the picture is drawn on).
  void Assign(const TPersistent* Source) override;

  int32_t Width() const { return Width_; }
  int32_t Height() const { return Height_; }
  // Keep the top-left pixels; area gained is white (the nearest table entry when pf8bit).
  void SetWidth(int32_t width);
  void SetHeight(int32_t height);
  void SetSize(int32_t width, int32_t height);
  // A new size whose pixels are left undefined, nothing kept and nothing filled: for a
  // caller that writes every pixel straight away (a whole converted copy, say), which saves
  // a pass over the memory. Reading a pixel before writing it gives an unspecified value.
  void SetSizeForOverwrite(int32_t width, int32_t height);
  bool Empty() const { return Width_ <= 0 || Height_ <= 0; }
  TRect BoundsRect() const { return {0, 0, Width_, Height_}; }

  TPixelFormat PixelFormat() const { return Format_; }
  // Converts the pixels: to pf1bit white stays white and every other colour turns black;
  // to pf8bit each colour becomes the nearest table entry (a table is made when there is
  // none: index 0 black, 255 white).
  void SetPixelFormat(TPixelFormat format);
  bool Monochrome() const { return Format_ == pf1bit; }
  // true: pf1bit; false from monochrome: pf32bit, the device format. Otherwise nothing.
  void SetMonochrome(bool monochrome);

  // The colour table of a pf8bit bitmap, entries 0x00RRGGBB; empty for the other formats.
  const std::vector<uint32_t>& ColorTable() const { return ColorTable_; }
  // At most 256 entries; pixels keep their indices (an index past the end reads black).
  // Ignored unless the bitmap is pf8bit: set the format first.
  void SetColorTable(std::vector<uint32_t> table);
  // The table index whose colour is nearest to color (pf8bit only; cached per colour).
  uint8_t NearestIndex(TColor color) const;

  // Rows top-down, Stride() bytes apart, laid out as TPixelFormat says. Rows to write into
  // are asked for as such; writing through them notifies nobody, so the writer calls
  // Changed(area) once done, which also tells copies kept elsewhere that they went stale.
  // Every write into the pixels goes through WritableScanLine: pixels shared with another
  // bitmap (see Assign) are copied there first, and a row pointer taken earlier from
  // ScanLine may still show the shared copy.
  const uint8_t* ScanLine(int32_t row) const { return Memory_ + size_t(row) * size_t(Stride_); }
  uint8_t* WritableScanLine(int32_t row) {
    if (SharesPixels()) OwnPixels();
    return Memory_ + size_t(row) * size_t(Stride_);
  }
  int32_t Stride() const { return Stride_; }
  static int32_t BytesPerPixel(TPixelFormat format);

  // Memory that belongs to someone else, such as a window's pixels: Height rows of Width
  // pf32bit pixels, Stride bytes apart (at least Width * 4, a multiple of 4).
  struct TLentPixels {
    uint32_t* Memory = nullptr;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Stride = 0;
  };
  // From now on the bitmap draws into Lent, and is pf32bit of Lent's size. With KeepPixels
  // the current pixels are copied in where they fit; without, Lent holds what it held (and
  // the memory used before is not read: a lender remaking its memory may have freed it).
  // While memory is lent, whatever would reallocate it (SetSize to another size,
  // SetPixelFormat to another format, Assign of another size or format, loading, emptying)
  // raises EInvalidGraphicOperation: the lender decides the size, and a bitmap that quietly
  // went back to memory of its own would no longer be shown. Assign of a bitmap of the same
  // size and format copies the pixels in.
  void LendPixels(const TLentPixels& Lent, bool KeepPixels);
  // The lender takes its memory back: the bitmap is empty, with memory of its own again.
  void TakeBackPixels();
  bool PixelsLent() const { return Lent_; }
  // Whether the pixels are one copy with another bitmap's (see Assign).
  bool SharesPixels() const { return Pixels_.use_count() > 1; }

  // The pixel at x, y as a colour; clNone outside the bitmap.
  TColor PixelColor(int32_t x, int32_t y) const;

  // The canvas drawing on this bitmap; made on first use, owned by the bitmap.
  TCanvas& Canvas();
  bool HasCanvas() const { return Canvas_ != nullptr; }

  // Stored form: a 32-bit length, then a whole BMP file (length 0 for an empty bitmap).
  // Reading raises EInvalidGraphic or EReadError on bad data and leaves the bitmap as it
  // was. A bitmap read and written again unchanged gives the same bytes.
  virtual void ReadData(TStream& Stream);
  virtual void WriteData(TStream& Stream) const;
  void LoadFromStream(TStream& Stream);        // one whole BMP file, to the end of Stream
  void SaveToStream(TStream& Stream) const;    // one whole BMP file
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName) const;

  // Conversions to and from the codec's plain image.
  TBmpImage ToBmpImage() const;
  void FromBmpImage(TBmpImage image);

  // Called with the changed area (within the bounds) after every change made through the
  // bitmap's own operations, any canvas on it, or a writer's Changed. A change of the whole
  // bitmap (a new size, format, table or pixels) reports the whole bounds, even when empty.
  std::function<void(const TRect& Area)> OnChange;
  // Tells OnChange of a whole change.
  void Changed();
  // Tells OnChange that Area changed; nothing when no part of it lies inside the bitmap.
  void Changed(const TRect& Area);

  // For copies of the pixels kept elsewhere (in another format, say): a bitmap's Identity is
  // its own for its whole life, and its ChangeCount grows with every change reported. A copy
  // made at count C is stale exactly in the rows for which RowChangedSince(row, C) holds:
  // the rows of the areas reported since.
  uint64_t Identity() const { return Identity_; }
  uint64_t ChangeCount() const { return ChangeCount_; }
  bool RowChangedSince(int32_t row, uint64_t count) const {
    return size_t(row) >= RowChanges_.size() || RowChanges_[size_t(row)] > count;
  }

 private:
  // Fill is the word every pixel word starts with.
  void Reallocate(int32_t width, int32_t height, TPixelFormat format, uint32_t fill = 0);
  void SetGeometry(int32_t width, int32_t height, TPixelFormat format);
  uint32_t WhiteWord() const;
  using TPixelWords = std::vector<uint32_t, TPixelAllocator<uint32_t>>;
  // Pixels of this bitmap's own in place of shared ones, the same values.
  void OwnPixels();
  void ResizeKeeping(int32_t width, int32_t height);
  uint8_t WhiteByte() const;

  void AssignRows(const TBitmap& Source);
  // Reads one BMP file of Length bytes, all there in Stream.
  void ReadBmpFrom(TStream& Stream, int64_t Length);
  // Raises EInvalidGraphicOperation while memory is lent.
  void CheckOwnMemory(const char* Operation) const;
  // After Pixels_ changed: rows start in it again.
  void UseOwnMemory() { Memory_ = Pixels_ ? reinterpret_cast<uint8_t*>(Pixels_->data()) : nullptr; }

  int32_t Width_ = 0;
  int32_t Height_ = 0;
  int32_t Stride_ = 0;
  TPixelFormat Format_ = pf32bit;
  // Held as words so that 32-bit rows are real uint32_t objects; bytes may alias anything.
  // Shared between bitmaps assigned from one another until one of them writes; empty while
  // memory is lent.
  std::shared_ptr<TPixelWords> Pixels_;
  // The first row: in Pixels_, or in lent memory.
  uint8_t* Memory_ = nullptr;
  bool Lent_ = false;
  std::vector<uint32_t> ColorTable_;
  mutable std::unordered_map<uint32_t, uint8_t> NearestCache_;
  // Header fields of the file last read, written back so that an unchanged bitmap gives
  // the same bytes; cleared by any change of format or colour table.
  std::unique_ptr<TBmpImage> FileHeader_;
  std::unique_ptr<TCanvas> Canvas_;
  const uint64_t Identity_;
  uint64_t ChangeCount_ = 0;
  // The count of each row's last reported change.
  std::vector<uint64_t> RowChanges_;
};
