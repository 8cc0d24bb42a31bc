/*
 * Reads BMP bytes into a TBmpImage and writes one back out. ReadHeaders checks the file and info
 * headers and works out a TLayout of sizes and offsets. ReadPalette and ReadRows then copy the
 * colour table and the rows, every access going through TByteReader, which raises EReadError past
 * the end. WriteBmp first checks the image, then sizes the whole file and fills a TByteWriter with
 * a 40-byte header, the palette and bottom-up padded rows. Stored header fields are reused where
 * they still fit.
 */
#include "platform/core/BmpCodec.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"

namespace {

// Header fields are read at fixed offsets from the file's start: the info header begins at 14, so
// its width is at 18 and its height at 22.
constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kV4HeaderSize = 108;
constexpr uint32_t kV5HeaderSize = 124;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
constexpr size_t kBitfieldsMasksSize = 12;

// Little-endian fields of a byte buffer; a field past the end means the data ended early.
class TByteReader {
 public:
  TByteReader(const uint8_t* data, size_t size) : Data_(data), Size_(size) {}
  uint16_t U16(size_t at) const {
    Need(at, 2);
    return uint16_t(Data_[at] | (Data_[at + 1] << 8));
  }
  uint32_t U32(size_t at) const {
    Need(at, 4);
    return uint32_t(Data_[at]) | uint32_t(Data_[at + 1]) << 8 | uint32_t(Data_[at + 2]) << 16 |
           uint32_t(Data_[at + 3]) << 24;
  }
  int32_t I32(size_t at) const { return int32_t(U32(at)); }
  // Compares in two steps so that at + count cannot overflow; at == Size_ with count 0 passes.
  // With Size_ 10, at 8 and count 4, 4 > 2 throws.
  void Need(uint64_t at, uint64_t count) const {
    if (at > Size_ || count > Size_ - at) throw EReadError();
  }
  // Unchecked: each caller has called Need for the bytes it touches.
  const uint8_t* At(size_t at) const { return Data_ + at; }

 private:
  const uint8_t* Data_;
  size_t Size_;
};

struct TLayout {
  int32_t Width = 0;
  int32_t Height = 0;  // rows, positive
  bool TopDown = false;
  int FileBitsPerPixel = 0;
  uint32_t Compression = kBiRgb;
  size_t TableOffset = 0;
  size_t TableEntries = 0;
  // 4 for RGBQUAD entries, 3 for the core header's RGBTRIPLE entries.
  size_t TableEntrySize = 4;
  size_t PixelOffset = 0;
};

bool IsSupportedHeaderSize(uint32_t size) {
  return size == kCoreHeaderSize || size == kInfoHeaderSize || size == kV4HeaderSize || size == kV5HeaderSize;
}

bool IsSupportedBitsPerPixel(int bpp) { return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24 || bpp == 32; }

// The only bit fields taken are the ones that describe plain B, G, R, X bytes.
void CheckStandardMasks(const TByteReader& in, size_t at) {
  // Read at offset 54, right after a 40-byte header, which is also where V4 and V5 headers keep
  // their masks.
  if (in.U32(at) != 0x00FF0000 || in.U32(at + 4) != 0x0000FF00 || in.U32(at + 8) != 0x000000FF) {
    throw EInvalidGraphic();
  }
}

TLayout ReadHeaders(const TByteReader& in, TBmpImage& image) {
  in.Need(0, 2);
  if (in.At(0)[0] != 'B' || in.At(0)[1] != 'M') throw EInvalidGraphic();
  // A file shorter than 18 bytes raises EReadError here.
  uint32_t headerSize = in.U32(kFileHeaderSize);
  if (!IsSupportedHeaderSize(headerSize)) throw EInvalidGraphic();
  in.Need(kFileHeaderSize, headerSize);

  TLayout layout;
  layout.TableOffset = kFileHeaderSize + headerSize;
  int64_t height = 0;
  // The 12-byte core header has 16-bit unsigned sizes and no compression or colour-count fields,
  // so ClrUsedField stays 0 and the full table is used.
  if (headerSize == kCoreHeaderSize) {
    layout.Width = in.U16(18);
    height = in.U16(20);
    layout.FileBitsPerPixel = in.U16(24);
    layout.TableEntrySize = 3;
  } else {
    layout.Width = in.I32(18);
    // Kept in an int64 so that negating INT32_MIN gives 2^31, which the check below rejects.
    height = in.I32(22);
    layout.FileBitsPerPixel = in.U16(28);
    layout.Compression = in.U32(30);
    image.SizeImageField = in.U32(34);
    image.HasSizeImageField = true;
    image.XPelsPerMeter = in.I32(38);
    image.YPelsPerMeter = in.I32(42);
    image.ClrUsedField = in.U32(46);
    image.ClrImportant = in.U32(50);
  }
  layout.TopDown = height < 0;
  height = height < 0 ? -height : height;
  // A core header's 16-bit width can be 0, and an info header's can be negative; both are refused.
  if (layout.Width <= 0 || height <= 0 || height > INT32_MAX) throw EInvalidGraphic();
  layout.Height = int32_t(height);
  if (!IsSupportedBitsPerPixel(layout.FileBitsPerPixel)) throw EInvalidGraphic();

  // Only 32-bit bit fields with the standard masks are taken; any other compression, run-length
  // encoding included, is refused.
  if (layout.Compression == kBiBitfields && layout.FileBitsPerPixel == 32) {
    // A 40-byte header is followed by the three masks; larger headers hold them.
    CheckStandardMasks(in, kFileHeaderSize + kInfoHeaderSize);
    if (headerSize == kInfoHeaderSize) layout.TableOffset += kBitfieldsMasksSize;
  } else if (layout.Compression != kBiRgb) {
    throw EInvalidGraphic();
  }

  // Only 8 bpp and below have a table. At 8 bpp a count of 0 means 256 entries, and 300 is
  // refused. Above 8 bpp any stored count is ignored.
  if (layout.FileBitsPerPixel <= 8) {
    size_t fullTable = size_t(1) << layout.FileBitsPerPixel;
    if (image.ClrUsedField > fullTable) throw EInvalidGraphic();
    layout.TableEntries = image.ClrUsedField == 0 ? fullTable : image.ClrUsedField;
  }
  uint64_t tableEnd = layout.TableOffset + uint64_t(layout.TableEntries) * layout.TableEntrySize;
  in.Need(layout.TableOffset, tableEnd - layout.TableOffset);
  layout.PixelOffset = in.U32(10);
  // The pixels may start after a gap, but never inside the table.
  if (layout.PixelOffset < tableEnd) throw EInvalidGraphic();
  return layout;
}

void ReadPalette(const TByteReader& in, const TLayout& layout, TBmpImage& image) {
  // The bounds were checked by ReadHeaders; each entry's fourth byte, if any, is dropped, leaving
  // blue in the low byte.
  image.Palette.resize(layout.TableEntries);
  for (size_t i = 0; i < layout.TableEntries; ++i) {
    const uint8_t* bgr = in.At(layout.TableOffset + i * layout.TableEntrySize);
    image.Palette[i] = uint32_t(bgr[0]) | uint32_t(bgr[1]) << 8 | uint32_t(bgr[2]) << 16;
  }
}

// The high nibble is the left pixel. With width 5 the loop fills 0 to 3 and the last line fills 4
// from the high nibble of byte 2.
void WidenNibbles(const uint8_t* source, uint8_t* dest, int32_t width) {
  for (int32_t x = 0; x + 1 < width; x += 2) {
    dest[x] = source[x / 2] >> 4;
    dest[x + 1] = source[x / 2] & 0x0F;
  }
  if (width % 2 != 0) dest[width - 1] = source[width / 2] >> 4;
}

void ReadRows(const TByteReader& in, const TLayout& layout, TBmpImage& image) {
  uint64_t fileRowBits = uint64_t(layout.Width) * uint64_t(layout.FileBitsPerPixel);
  // Uses the image's depth, which is 8 where the file's is 4.
  uint64_t imageRowBits = uint64_t(layout.Width) * uint64_t(image.BitsPerPixel);
  // Keeps every row length an int, as the image's Stride() is.
  if (imageRowBits > uint64_t(INT32_MAX) - 7) throw EInvalidGraphic();
  // File rows are padded to 32 bits: 5 pixels at 24 bpp are 120 bits, giving 16 bytes against an
  // image stride of 15.
  size_t fileStride = size_t((fileRowBits + 31) / 32 * 4);
  // No overflow: fileStride < 2^29 and Height < 2^31. The rows must all be there before
  // anything is allocated for them.
  in.Need(layout.PixelOffset, uint64_t(fileStride) * uint64_t(layout.Height));

  size_t stride = size_t(image.Stride());
  image.Pixels.resize(stride * size_t(layout.Height));
  for (int32_t y = 0; y < layout.Height; ++y) {
    // A bottom-up file stores the last row first.
    int32_t fileRow = layout.TopDown ? y : layout.Height - 1 - y;
    const uint8_t* source = in.At(layout.PixelOffset + size_t(fileRow) * fileStride);
    uint8_t* dest = image.Pixels.data() + size_t(y) * stride;
    if (layout.FileBitsPerPixel == 4) {
      WidenNibbles(source, dest, layout.Width);
    } else {
      // For 1, 8, 24 and 32 bpp the image stride never exceeds the file stride, so the copy stays
      // inside the row and drops only the padding.
      std::memcpy(dest, source, stride);
    }
  }
}

// Little-endian output into a buffer sized in advance.
class TByteWriter {
 public:
  // No bounds checks: WriteBmp sizes the buffer exactly, and the zeroed bytes serve as padding for
  // Skip.
  explicit TByteWriter(size_t size) : Bytes_(size, 0) {}
  void U8(uint8_t v) { Bytes_[At_++] = v; }
  void U16(uint16_t v) {
    U8(uint8_t(v));
    U8(uint8_t(v >> 8));
  }
  void U32(uint32_t v) {
    U16(uint16_t(v));
    U16(uint16_t(v >> 16));
  }
  void Copy(const uint8_t* data, size_t count) {
    if (count != 0) std::memcpy(Bytes_.data() + At_, data, count);
    At_ += count;
  }
  void Skip(size_t count) { At_ += count; }  // the buffer is zeroed
  std::vector<uint8_t> Take() { return std::move(Bytes_); }

 private:
  std::vector<uint8_t> Bytes_;
  size_t At_ = 0;
};

// The pixel vector must hold exactly Stride() * Height bytes; 8 bpp and below need between 1 and
// 2^bpp palette entries.
void CheckWritable(const TBmpImage& image) {
  int bpp = image.BitsPerPixel;
  if (!IsSupportedBitsPerPixel(bpp) || image.Empty()) throw EInvalidGraphic();
  // The same bound as the reader's, so that Stride() cannot overflow.
  if (uint64_t(image.Width) * uint64_t(bpp) > uint64_t(INT32_MAX) - 7) throw EInvalidGraphic();
  if (image.Pixels.size() != uint64_t(image.Stride()) * uint64_t(image.Height)) throw EInvalidGraphic();
  if (bpp <= 8 && (image.Palette.empty() || image.Palette.size() > (size_t(1) << bpp))) {
    throw EInvalidGraphic();
  }
}

// The stored header fields go back out when they still describe the image, so a file read
// and written again is unchanged; otherwise the usual values are written.
uint32_t ClrUsedToWrite(const TBmpImage& image, size_t entries) {
  // At 8 bpp, 256 entries keep a stored 0 or 256 and otherwise write 0; 16 entries with a stored 0
  // write 16.
  if (image.BitsPerPixel > 8) return 0;
  bool full = entries == (size_t(1) << image.BitsPerPixel);
  if (image.ClrUsedField == entries || (full && image.ClrUsedField == 0)) return image.ClrUsedField;
  return full ? 0 : uint32_t(entries);
}

uint32_t SizeImageToWrite(const TBmpImage& image, uint64_t imageSize) {
  // A new image has no stored field, so it gets the computed size.
  if (image.HasSizeImageField && (image.SizeImageField == 0 || image.SizeImageField == imageSize)) {
    return image.SizeImageField;
  }
  return uint32_t(imageSize);
}

}  // namespace

// Headers come first because they fill the image's header fields; Width and BitsPerPixel are set
// before ReadRows, which relies on Stride().
TBmpImage ReadBmp(const uint8_t* data, size_t size) {
  TByteReader in(data, size);
  TBmpImage image;
  TLayout layout = ReadHeaders(in, image);
  image.Width = layout.Width;
  image.Height = layout.Height;
  image.BitsPerPixel = layout.FileBitsPerPixel == 4 ? 8 : layout.FileBitsPerPixel;
  ReadPalette(in, layout, image);
  ReadRows(in, layout, image);
  return image;
}

TBmpImage ReadBmpStream(TStream& stream, size_t size) {
  // Read in pieces, so that a damaged length costs no more memory than the bytes that
  // are really there.
  constexpr size_t kChunk = size_t(1) << 20;
  std::vector<uint8_t> bytes(std::min(size, kFileHeaderSize));
  stream.ReadBuffer(bytes.data(), int64_t(bytes.size()));
  // A file that does not start with "BM" is refused before the rest is read; under 2 bytes,
  // ReadBmp refuses it.
  if (bytes.size() >= 2 && (bytes[0] != 'B' || bytes[1] != 'M')) throw EInvalidGraphic();
  while (bytes.size() < size) {
    size_t have = bytes.size();
    size_t more = std::min(size - have, kChunk);
    bytes.resize(have + more);
    stream.ReadBuffer(bytes.data() + have, int64_t(more));
  }
  return ReadBmp(bytes.data(), bytes.size());
}

std::vector<uint8_t> WriteBmp(const TBmpImage& image) {
  CheckWritable(image);
  size_t entries = image.BitsPerPixel <= 8 ? image.Palette.size() : 0;
  size_t stride = size_t(image.Stride());
  size_t fileStride = (size_t(image.Width) * size_t(image.BitsPerPixel) + 31) / 32 * 4;
  uint64_t imageSize = uint64_t(fileStride) * uint64_t(image.Height);
  // 14 + 40 = 54 bytes of headers, then 4 bytes for each palette entry.
  uint64_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + 4 * entries;
  uint64_t fileSize = pixelOffset + imageSize;
  // The file size must fit the header's 32-bit field.
  if (fileSize > UINT32_MAX) throw EInvalidGraphic();

  TByteWriter out{size_t(fileSize)};
  out.U8('B');
  out.U8('M');
  out.U32(uint32_t(fileSize));
  out.U32(0);
  out.U32(uint32_t(pixelOffset));
  out.U32(kInfoHeaderSize);
  out.U32(uint32_t(image.Width));
  // A positive height tells readers the rows are bottom-up.
  out.U32(uint32_t(image.Height));
  out.U16(1);
  out.U16(uint16_t(image.BitsPerPixel));
  out.U32(kBiRgb);
  out.U32(SizeImageToWrite(image, imageSize));
  out.U32(uint32_t(image.XPelsPerMeter));
  out.U32(uint32_t(image.YPelsPerMeter));
  out.U32(ClrUsedToWrite(image, entries));
  // A stored count of important colours larger than the table is written as 0, meaning all.
  out.U32(image.ClrImportant <= entries ? image.ClrImportant : 0);
  // The reserved top byte is written as 0.
  for (size_t i = 0; i < entries; ++i) out.U32(image.Palette[i] & 0x00FFFFFF);
  for (int32_t y = image.Height - 1; y >= 0; --y) {
    out.Copy(image.Pixels.data() + size_t(y) * stride, stride);
    // The padding bytes stay at the buffer's zeros.
    out.Skip(fileStride - stride);
  }
  return out.Take();
}

TBmpImage LoadBmpFile(const std::string& path) {
  TFileStream file(path, TFileMode::OpenRead);
  int64_t size = file.Size();
  // A negative size from the stream is treated as a read failure.
  if (size < 0) throw EReadError();
  return ReadBmpStream(file, size_t(size));
}

void SaveBmpFile(const TBmpImage& image, const std::string& path) {
  std::vector<uint8_t> bytes = WriteBmp(image);  // before the file is created: a bad image leaves none
  TFileStream file(path, TFileMode::Create);
  file.WriteBuffer(bytes.data(), int64_t(bytes.size()));
}
