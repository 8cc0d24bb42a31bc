/*
 * Tests the BMP codec: ReadBmp, WriteBmp, ReadBmpStream, LoadBmpFile and SaveBmpFile. A fixture
 * writes BMP files field by field, so the reader is checked against bytes the writer under test
 * did not make. Each read case compares the decoded image with pixels stored top row first. Write
 * tests read their output back and check header fields at fixed offsets. Corruption and truncation
 * tests change or cut a valid file and expect EReadError when data runs short, and EInvalidGraphic
 * when the header itself is refused.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/BmpCodec.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"

namespace {

using TBytes = std::vector<uint8_t>;

// A BMP file made field by field, independent of the writer under test.
struct TBmpFixture {
  uint32_t HeaderSize = 40;
  int32_t Width = 0;
  int32_t Height = 0;  // negative: rows top-down
  uint16_t BitsPerPixel = 8;
  uint32_t Compression = 0;
  bool StandardMasks = false;    // the three masks that follow a 40-byte BI_BITFIELDS header
  std::vector<uint32_t> Palette = {};  // 0x00RRGGBB
  uint32_t ClrUsed = 0;
  std::vector<TBytes> FileRows = {};  // in file order, without padding

  // Lays out the file header, the info header, any masks, the palette and the padded rows. For the
  // corruption base (3 x 2, 8 bpp, four entries), the pixel offset is 14 + 40 + 0 + 4 * 4 = 70 and
  // the stride is (3 * 8 + 31) / 32 * 4 = 4.
  TBytes Build() const {
    size_t entrySize = HeaderSize == 12 ? 3 : 4;
    size_t masks = StandardMasks ? 12 : 0;
    size_t offset = 14 + HeaderSize + masks + Palette.size() * entrySize;
    // Rounds each row's bits up to a whole number of 32-bit words; 9 pixels at 1 bpp give (9 + 31)
    // / 32 * 4 = 4 bytes.
    size_t stride = (size_t(Width) * BitsPerPixel + 31) / 32 * 4;
    TBytes out;
    // Appends the value's low bytes first, so every field is little-endian whatever the host.
    auto put = [&out](uint64_t value, int bytes) {
      for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
    };
    out.push_back('B');
    out.push_back('M');
    // The file size field is the pixel offset plus all padded rows.
    put(offset + stride * FileRows.size(), 4);
    put(0, 4);
    put(offset, 4);
    put(HeaderSize, 4);
    if (HeaderSize == 12) {
      // The 12-byte core header holds 16-bit dimensions, so the width and height are cut to 16
      // bits here.
      put(uint16_t(Width), 2);
      put(uint16_t(Height), 2);
      put(1, 2);
      put(BitsPerPixel, 2);
    } else {
      put(uint32_t(Width), 4);
      put(uint32_t(Height), 4);
      put(1, 2);
      put(BitsPerPixel, 2);
      put(Compression, 4);
      // The stored image size is the padded row length times the row count.
      put(stride * FileRows.size(), 4);
      put(2835, 4);
      put(2835, 4);
      put(ClrUsed, 4);
      put(0, 4);
      // Writes zeros to fill headers longer than 40 bytes, such as the 108-byte case. At 40 bytes
      // nothing changes, since exactly 14 + 40 bytes are already written.
      out.resize(14 + HeaderSize, 0);
    }
    if (StandardMasks) {
      put(0x00FF0000, 4);
      put(0x0000FF00, 4);
      put(0x000000FF, 4);
    }
    // Little-endian output turns 0x00RRGGBB into blue, green, red, zero. With 3-byte core entries
    // the zero byte is dropped.
    for (uint32_t colour : Palette) put(colour, int(entrySize));
    for (const TBytes& row : FileRows) {
      TBytes padded = row;
      // Each row is padded with zero bytes up to the stride.
      padded.resize(stride, 0);
      out.insert(out.end(), padded.begin(), padded.end());
    }
    return out;
  }
};

TBmpImage Read(const TBytes& bytes) { return ReadBmp(bytes.data(), bytes.size()); }

// Holds a fixture together with the image the reader must return for it.
struct TReadCase {
  const char* Name;
  TBmpFixture File;
  int BitsPerPixel;
  std::vector<uint32_t> Palette;
  TBytes Pixels;  // top-down, Stride() bytes a row
};

// Taking the 4 bpp case: the bottom file row {0x01, 0x20} gives the nibbles 0, 1, 2, and the top
// row {0x21, 0x00} gives 2, 1, 0. Widened to one byte per pixel and listed top first, that is {2,
// 1, 0, 0, 1, 2}. In the 1 bpp case, four pixel bytes for two rows show that the read image pads
// its rows to bytes, not to 32-bit words.
TEST(BmpRead, ReadsEveryFormatTopRowFirst) {
  const TReadCase cases[] = {
      {"1 bpp, 9 wide",
       {.Width = 9, .Height = 2, .BitsPerPixel = 1, .Palette = {0x000000, 0xFFFFFF}, .FileRows = {{0x80, 0x80}, {0xFF, 0x00}}},
       1, {0x000000, 0xFFFFFF}, {0xFF, 0x00, 0x80, 0x80}},
      {"4 bpp widened to 8, odd width, short table",
       {.Width = 3, .Height = 2, .BitsPerPixel = 4, .Palette = {0x111111, 0x222222, 0x333333}, .ClrUsed = 3,
        .FileRows = {{0x01, 0x20}, {0x21, 0x00}}},
       8, {0x111111, 0x222222, 0x333333}, {2, 1, 0, 0, 1, 2}},
      {"8 bpp, short table",
       {.Width = 2, .Height = 2, .BitsPerPixel = 8, .Palette = {0x0000FF, 0x00FF00}, .ClrUsed = 2,
        .FileRows = {{0, 1}, {1, 0}}},
       8, {0x0000FF, 0x00FF00}, {1, 0, 0, 1}},
      {"8 bpp, top-down",
       {.Width = 2, .Height = -2, .BitsPerPixel = 8, .Palette = {0x0000FF, 0x00FF00}, .ClrUsed = 2,
        .FileRows = {{0, 1}, {1, 1}}},
       8, {0x0000FF, 0x00FF00}, {0, 1, 1, 1}},
      {"24 bpp, padded rows",
       {.Width = 1, .Height = 2, .BitsPerPixel = 24, .FileRows = {{1, 2, 3}, {4, 5, 6}}},
       24, {}, {4, 5, 6, 1, 2, 3}},
      {"32 bpp",
       {.Width = 1, .Height = 2, .BitsPerPixel = 32, .FileRows = {{1, 2, 3, 4}, {5, 6, 7, 8}}},
       32, {}, {5, 6, 7, 8, 1, 2, 3, 4}},
      {"32 bpp bit fields",
       {.Width = 1, .Height = 1, .BitsPerPixel = 32, .Compression = 3, .StandardMasks = true, .FileRows = {{1, 2, 3, 0}}},
       32, {}, {1, 2, 3, 0}},
      {"12-byte core header, 8 bpp",
       {.HeaderSize = 12, .Width = 2, .Height = 1, .BitsPerPixel = 8,
        .Palette = std::vector<uint32_t>(256, 0x123456), .FileRows = {{7, 9}}},
       8, std::vector<uint32_t>(256, 0x123456), {7, 9}},
      {"12-byte core header, 1 bpp",
       {.HeaderSize = 12, .Width = 3, .Height = 1, .BitsPerPixel = 1, .Palette = {0xABCDEF, 0x000001}, .FileRows = {{0xA0}}},
       1, {0xABCDEF, 0x000001}, {0xA0}},
      {"108-byte header, 24 bpp",
       {.HeaderSize = 108, .Width = 1, .Height = 1, .BitsPerPixel = 24, .FileRows = {{9, 8, 7}}},
       24, {}, {9, 8, 7}},
  };
  for (const TReadCase& c : cases) {
    TBmpImage image = Read(c.File.Build());
    EXPECT_EQ(image.Width, c.File.Width) << c.Name;
    // A negative, top-down height is reported as a positive row count.
    EXPECT_EQ(image.Height, std::abs(c.File.Height)) << c.Name;
    EXPECT_EQ(image.BitsPerPixel, c.BitsPerPixel) << c.Name;
    EXPECT_EQ(image.Palette, c.Palette) << c.Name;
    EXPECT_EQ(image.Pixels, c.Pixels) << c.Name;
  }
}

// Gives bpp 8 or less a full table of 2^bpp entries. The byte pattern fills every byte of each
// row, including bits past the last pixel at 1 bpp, so a round trip must keep those bits too.
TBmpImage MakeImage(int32_t width, int32_t height, int bpp) {
  TBmpImage image;
  image.Width = width;
  image.Height = height;
  image.BitsPerPixel = bpp;
  if (bpp <= 8) {
    for (int i = 0; i < (1 << bpp); ++i) image.Palette.push_back(uint32_t(i * 0x010203) & 0xFFFFFF);
  }
  image.Pixels.resize(size_t(image.Stride()) * size_t(height));
  for (size_t i = 0; i < image.Pixels.size(); ++i) image.Pixels[i] = uint8_t(i * 37 + 11);
  return image;
}

TEST(BmpWrite, EveryWrittenFormatReadsBack) {
  // Widths 1, 3, 8 and 13 give partial bytes at 1 bpp and padded rows at 24 bpp.
  for (int bpp : {1, 8, 24, 32}) {
    for (int32_t width : {1, 3, 8, 13}) {
      TBmpImage image = MakeImage(width, 3, bpp);
      TBmpImage back = Read(WriteBmp(image));
      EXPECT_EQ(back.Width, width) << bpp;
      EXPECT_EQ(back.Height, 3) << bpp;
      EXPECT_EQ(back.BitsPerPixel, bpp);
      EXPECT_EQ(back.Palette, image.Palette) << bpp;
      EXPECT_EQ(back.Pixels, image.Pixels) << bpp << " bpp, " << width << " wide";
    }
  }
}

// Copies four bytes in host order.
uint32_t U32At(const TBytes& bytes, size_t at) {
  uint32_t v;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

// Here 1078 is 14 + 40 + 256 entries of 4 bytes, and each 3-pixel row pads to 4 bytes. The strip's
// size follows the same way: 1078 + 396 * 150 = 60478.
TEST(BmpWrite, EightBitFileHasItsPixelsAt1078BottomRowFirst) {
  TBmpImage image = MakeImage(3, 2, 8);
  TBytes bytes = WriteBmp(image);
  ASSERT_EQ(bytes.size(), 1078u + 2 * 4);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(U32At(bytes, 2), bytes.size());
  EXPECT_EQ(U32At(bytes, 10), 1078u);
  EXPECT_EQ(U32At(bytes, 14), 40u);
  EXPECT_EQ(U32At(bytes, 34), 8u);  // image size of a new image
  EXPECT_EQ(U32At(bytes, 46), 0u);  // a full table is written as "all"
  // The first row in the file is the bottom image row, which starts at byte 3 of the 3-byte-stride
  // image.
  EXPECT_EQ(TBytes(bytes.begin() + 1078, bytes.begin() + 1081), TBytes(image.Pixels.begin() + 3, image.Pixels.end()));
  // The stored hammer strip: 395 x 150 at 8 bits, rows padded to 396 bytes.
  EXPECT_EQ(WriteBmp(MakeImage(395, 150, 8)).size(), 60478u);
}

// Reads a 4 bpp file with a four-entry table, then writes it out again.
TEST(BmpWrite, ShortTableIsCountedAndWidenedFourBitImageWritesAsEightBit) {
  TBmpFixture file{.Width = 3, .Height = 1, .BitsPerPixel = 4, .Palette = {1, 2, 3, 4}, .ClrUsed = 4, .FileRows = {{0x12, 0x30}}};
  TBytes bytes = WriteBmp(Read(file.Build()));
  // Byte 28 is the bit depth, now 8. The table keeps its four entries, so the pixels start at 70,
  // and one 3-pixel row padded to 4 bytes gives an image size of 4.
  EXPECT_EQ(bytes[28], 8);
  EXPECT_EQ(U32At(bytes, 46), 4u);
  EXPECT_EQ(U32At(bytes, 34), 4u);  // the stored size described the 4-bit rows, so it is recomputed
  EXPECT_EQ(U32At(bytes, 10), 14u + 40 + 16);
  EXPECT_EQ(Read(bytes).Pixels, (TBytes{1, 2, 3}));
}

// The image size is stored as 0 in one pass and 8 in the other, with ClrImportant at 17. The
// written file must equal the input in both passes, so neither field is replaced.
TEST(BmpWrite, EightBitFileWithFullTableIsReproducedByteForByte) {
  for (uint32_t sizeImage : {0u, 8u}) {
    TBmpFixture fixture{.Width = 3, .Height = 2, .BitsPerPixel = 8, .ClrUsed = 256, .FileRows = {{1, 2, 3}, {4, 5, 6}}};
    for (uint32_t i = 0; i < 256; ++i) fixture.Palette.push_back(i * 0x010101);
    TBytes original = fixture.Build();
    std::memcpy(original.data() + 34, &sizeImage, 4);
    original[50] = 17;  // ClrImportant
    EXPECT_EQ(WriteBmp(Read(original)), original) << sizeImage;
  }
}

// ReadError chooses which of the two exceptions the case expects.
struct TCorruption {
  const char* Name;
  std::function<void(TBytes&)> Apply;
  bool ReadError;  // else "Bitmap image is not valid"
};

// Overwrite a header field in place, in host byte order.
void Put32(TBytes& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }
void Put16(TBytes& b, size_t at, uint16_t v) { std::memcpy(b.data() + at, &v, 2); }

TEST(BmpRead, CorruptedFilesRaiseTheNamedErrors) {
  // 3 x 2 pixels, 8 bpp, a 4-entry table; pixels at 70, rows of 4 bytes.
  const TBmpFixture base{.Width = 3, .Height = 2, .BitsPerPixel = 8, .Palette = {1, 2, 3, 4}, .ClrUsed = 4,
                         .FileRows = {{0, 1, 2}, {3, 0, 1}}};
  // Offsets in the base file: 10 pixel offset, 14 header size, 18 width, 22 height, 28 bit depth,
  // 30 compression, 46 table length. A header the reader refuses raises EInvalidGraphic. Sizes
  // larger than the bytes present raise EReadError; for example, 256 entries need 1024 bytes, but
  // the file has only 78. A width of 0x7FFFFFFF at 32 bpp cannot fit its row's bits in an int, so
  // it counts as invalid.
  const TCorruption cases[] = {
      {"magic", [](TBytes& b) { b[1] = 'A'; }, false},
      {"header size 20", [](TBytes& b) { Put32(b, 14, 20); }, false},
      {"header size huge", [](TBytes& b) { Put32(b, 14, 0xFFFFFFF0); }, false},
      {"width 0", [](TBytes& b) { Put32(b, 18, 0); }, false},
      {"width negative", [](TBytes& b) { Put32(b, 18, uint32_t(-3)); }, false},
      {"height 0", [](TBytes& b) { Put32(b, 22, 0); }, false},
      {"height most negative", [](TBytes& b) { Put32(b, 22, 0x80000000); }, false},
      {"16 bpp", [](TBytes& b) { Put16(b, 28, 16); }, false},
      {"0 bpp", [](TBytes& b) { Put16(b, 28, 0); }, false},
      {"2 bpp", [](TBytes& b) { Put16(b, 28, 2); }, false},
      {"RLE8", [](TBytes& b) { Put32(b, 30, 1); }, false},
      {"bit fields at 8 bpp", [](TBytes& b) { Put32(b, 30, 3); }, false},
      {"table longer than 2^bpp", [](TBytes& b) { Put32(b, 46, 257); }, false},
      {"table length huge", [](TBytes& b) { Put32(b, 46, 0xFFFFFFFF); }, false},
      {"pixels inside the table", [](TBytes& b) { Put32(b, 10, 60); }, false},
      {"pixel offset 0", [](TBytes& b) { Put32(b, 10, 0); }, false},
      {"row bits beyond an int", [](TBytes& b) { Put32(b, 18, 0x7FFFFFFF); Put16(b, 28, 32); }, false},
      {"pixel offset past the end", [](TBytes& b) { Put32(b, 10, 0xFFFFFFFF); }, true},
      {"width beyond the data", [](TBytes& b) { Put32(b, 18, 1 << 24); }, true},
      {"height beyond the data", [](TBytes& b) { Put32(b, 22, 0x7FFFFFFF); }, true},
      {"top-down height beyond the data", [](TBytes& b) { Put32(b, 22, uint32_t(-1000000)); }, true},
      {"width and height both large", [](TBytes& b) { Put32(b, 18, 1 << 26); Put32(b, 22, 1 << 30); }, true},
      {"table beyond the data", [](TBytes& b) { Put32(b, 46, 256); }, true},
  };
  // Each case changes a fresh copy of the base file. An exception of any other type escapes the
  // loop and fails the test.
  for (const TCorruption& c : cases) {
    TBytes bytes = base.Build();
    c.Apply(bytes);
    try {
      Read(bytes);
      ADD_FAILURE() << c.Name << ": read without error";
    } catch (const EReadError& e) {
      EXPECT_TRUE(c.ReadError) << c.Name << ": " << e.what();
      EXPECT_STREQ(e.what(), "Stream read error");
    } catch (const EInvalidGraphic& e) {
      EXPECT_FALSE(c.ReadError) << c.Name << ": " << e.what();
      EXPECT_STREQ(e.what(), "Bitmap image is not valid");
    }
  }
}

TEST(BmpRead, BitFieldsOtherThanPlainBgrAreRejected) {
  TBmpFixture file{.Width = 1, .Height = 1, .BitsPerPixel = 32, .Compression = 3, .StandardMasks = true, .FileRows = {{1, 2, 3, 4}}};
  TBytes bytes = file.Build();
  // Offset 54 is the first mask, just after the 40-byte header.
  Put32(bytes, 54, 0x000000FF);  // red in the low byte
  EXPECT_THROW(Read(bytes), EInvalidGraphic);
}

// Every prefix from 0 bytes up to one byte short must raise EReadError. That includes prefixes too
// short to hold the magic, and ones that end inside the masks, the table or the last row.
TEST(BmpRead, EveryTruncationRaisesReadError) {
  const TBmpFixture files[] = {
      {.Width = 5, .Height = 2, .BitsPerPixel = 8, .Palette = {1, 2, 3}, .ClrUsed = 3, .FileRows = {{1, 2, 0, 1, 2}, {0, 0, 0, 0, 0}}},
      {.HeaderSize = 12, .Width = 2, .Height = 1, .BitsPerPixel = 1, .Palette = {1, 2}, .FileRows = {{0x40}}},
      {.Width = 1, .Height = 1, .BitsPerPixel = 32, .Compression = 3, .StandardMasks = true, .FileRows = {{1, 2, 3, 4}}},
  };
  for (const TBmpFixture& file : files) {
    TBytes bytes = file.Build();
    for (size_t length = 0; length < bytes.size(); ++length) {
      // A copy of exactly that length, so that the sanitizer sees any read past it.
      TBytes cut(bytes.begin(), bytes.begin() + long(length));
      EXPECT_THROW(ReadBmp(cut.data(), cut.size()), EReadError) << length << " of " << bytes.size();
    }
  }
}

// The bitmap sits between two 2-byte markers. Reading the trailing marker after the call shows
// that exactly bmp.size() bytes were taken.
TEST(BmpStream, ReadsExactlyTheGivenLength) {
  TBytes bmp = TBmpFixture{.Width = 1, .Height = 1, .BitsPerPixel = 24, .FileRows = {{1, 2, 3}}}.Build();
  TMemoryStream stream;
  stream.WriteLE<uint16_t>(0xBEEF);
  stream.WriteBuffer(bmp.data(), int64_t(bmp.size()));
  stream.WriteLE<uint16_t>(0xCAFE);
  stream.SetPosition(2);
  TBmpImage image = ReadBmpStream(stream, bmp.size());
  EXPECT_EQ(image.Pixels, (TBytes{1, 2, 3}));
  EXPECT_EQ(stream.ReadLE<uint16_t>(), 0xCAFE);

  // A length beyond the stream's end, even an absurd one, is a read error, not an allocation.
  for (size_t length : {bmp.size() + 3, size_t(1) << 40}) {
    stream.SetPosition(2);
    EXPECT_THROW(ReadBmpStream(stream, length), EReadError) << length;
  }
  // The header is checked before the rest is read.
  TMemoryStream notBmp(TBytes(20, 'x'));
  EXPECT_THROW(ReadBmpStream(notBmp, size_t(1) << 40), EInvalidGraphic);
  // A length shorter than the file cuts the file.
  stream.SetPosition(2);
  EXPECT_THROW(ReadBmpStream(stream, bmp.size() - 1), EReadError);
}

// Each case spoils a valid 2 x 2, 8 bpp image in one way. The last one gives the table 257
// entries.
TEST(BmpWrite, ImagesThatCannotBeWrittenRaise) {
  const std::pair<const char*, std::function<void(TBmpImage&)>> cases[] = {
      {"empty", [](TBmpImage& i) { i.Height = 0; }},
      {"16 bpp", [](TBmpImage& i) { i.BitsPerPixel = 16; }},
      {"pixels missing", [](TBmpImage& i) { i.Pixels.pop_back(); }},
      {"no palette", [](TBmpImage& i) { i.Palette.clear(); }},
      {"palette too long", [](TBmpImage& i) { i.Palette.push_back(0); }},
  };
  for (const auto& [name, apply] : cases) {
    TBmpImage image = MakeImage(2, 2, 8);
    apply(image);
    EXPECT_THROW(WriteBmp(image), EInvalidGraphic) << name;
  }
}

TEST(BmpFile, SavesLoadsAndReportsFileErrors) {
  auto folder = std::filesystem::temp_directory_path();
  // The process id keeps the name apart from other runs sharing the temporary folder.
  auto path = folder / ("tolvan_bmp_" + std::to_string(::getpid()) + ".bmp");
  TBmpImage image = MakeImage(5, 4, 24);
  SaveBmpFile(image, path.string());
  EXPECT_EQ(LoadBmpFile(path.string()).Pixels, image.Pixels);
  std::filesystem::remove(path);

  // The file was just removed, so opening it fails. Saving under it fails because the path is no
  // longer a folder.
  EXPECT_THROW(LoadBmpFile(path.string()), EFOpenError);
  EXPECT_THROW(SaveBmpFile(image, (path / "x.bmp").string()), EFOpenError);
  // A bad image leaves no file behind.
  image.Pixels.clear();
  EXPECT_THROW(SaveBmpFile(image, path.string()), EInvalidGraphic);
  EXPECT_FALSE(std::filesystem::exists(path));
  // Linux opens a folder for reading, and then its size means nothing; Windows opens none.
#ifdef _WIN32
  EXPECT_THROW(LoadBmpFile(folder.string()), EFOpenError);
#else
  EXPECT_THROW(LoadBmpFile(folder.string()), EReadError);
#endif
}

}  // namespace
