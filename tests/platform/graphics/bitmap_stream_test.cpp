// The stored form of a bitmap: a 32-bit length and a whole BMP file.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "graphics_test_util.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"

using namespace gfxtest;

namespace {

// Builds the stored form by hand: the file's size as a little-endian int32, then the file's bytes.
std::vector<uint8_t> Stored(const std::vector<uint8_t>& file) {
  TMemoryStream s;
  s.WriteLE<int32_t>(int32_t(file.size()));
  s.WriteBuffer(file.data(), int64_t(file.size()));
  return s.Bytes();
}

// An 8-bit strip as another program might have written it: a full table, resolution fields
// and an image size filled in.
TBmpImage PaletteStrip() {
  TBmpImage image;
  image.Width = 5;
  image.Height = 3;
  image.BitsPerPixel = 8;
  image.Palette = GreyTable();
  // This one entry outside the grey ramp is checked after reading.
  image.Palette[3] = 0x00123456;
  image.Pixels.resize(15);
  for (size_t i = 0; i < 15; ++i) image.Pixels[i] = uint8_t(i * 17);
  image.XPelsPerMeter = 2835;
  image.YPelsPerMeter = 2835;
  image.ClrUsedField = 256;
  image.ClrImportant = 256;
  // At 8 bits a 5-pixel row is 5 bytes, padded to 8, so 3 rows give the image size of 24.
  image.SizeImageField = 24;
  image.HasSizeImageField = true;
  return image;
}

}  // namespace

TEST(BitmapStream, UnchangedBitmapsWriteBackTheBytesTheyWereReadFrom) {
  TBmpImage mask;
  mask.Width = 11;
  mask.Height = 2;
  mask.BitsPerPixel = 1;
  mask.Palette = {0x000000, 0xFFFFFF};
  mask.Pixels = {0xF0, 0x20, 0x0F, 0xE0};
  // A two-colour file may list white first; it reads the same and writes back as it was.
  TBmpImage reversed = mask;
  reversed.Palette = {0xFFFFFF, 0x000000};
  for (const TBmpImage& image : {PaletteStrip(), mask, reversed}) {
    const std::vector<uint8_t> stored = Stored(WriteBmp(image));
    TMemoryStream in(stored);
    TBitmap b;
    b.ReadData(in);
    EXPECT_EQ(b.Width(), image.Width);
    if (image.BitsPerPixel == 1) {
      const bool whiteFirst = image.Palette[0] == 0xFFFFFF;
      // The first row's bits F0 20 give 1111 0000 001 for the 11 pixels. With black first a set
      // bit is white, so the row reads "....######.". With white first the same bits read the
      // other way round.
      EXPECT_EQ(Ink(b)[0], whiteFirst ? "####......#" : "....######.");
    }
    TMemoryStream out;
    b.WriteData(out);
    // The written bytes must match the stored ones exactly, with the length prefix, the resolution
    // fields and the full palette.
    EXPECT_EQ(out.Bytes(), stored) << image.BitsPerPixel << " bits";
  }
}

TEST(BitmapStream, PixelsAndFormatsSurviveARoundTrip) {
  for (TPixelFormat f : {pf1bit, pf8bit, pf24bit, pf32bit}) {
    // Each format gets a diagonal line and one more pixel, grey where the format can hold it and
    // black in 1 bit.
    auto b = MakeBitmap(7, 3, f);
    b->Canvas().Pen().SetColor(clBlack);
    b->Canvas().MoveTo(0, 0);
    b->Canvas().LineTo(7, 3);
    b->Canvas().SetPixels(6, 0, f == pf1bit ? clBlack : RGB(128, 128, 128));
    TMemoryStream s;
    b->WriteData(s);
    // Rewind before reading back what was just written.
    s.SetPosition(0);
    TBitmap back;
    back.ReadData(s);
    EXPECT_EQ(back.PixelFormat(), f);
    EXPECT_EQ(Colors(back), Colors(*b)) << FormatName(f);
  }
}

// Streams that hold the bytes in memory are parsed in place, a file is read out: the same
// bitmap either way, and the stream stops right after it.
TEST(BitmapStream, EveryKindOfStreamReadsTheSameBitmapAndStopsAfterIt) {
  std::vector<uint8_t> bytes = Stored(WriteBmp(PaletteStrip()));
  // A trailing marker byte shows whether reading stops exactly at the end of the stored bitmap.
  bytes.push_back(0x5A);
  const auto path = std::filesystem::temp_directory_path() /
                    ("tolvan_bitmap_stream_" + std::to_string(::getpid()) + ".bin");
  // The temporary stream is destroyed at the end of this statement, which closes the file before
  // it is opened for reading.
  TFileStream(path.string(), TFileMode::Create).WriteBuffer(bytes.data(), int64_t(bytes.size()));
  struct Case {
    const char* Name;
    std::unique_ptr<TStream> Stream;
  };
  Case cases[] = {{"memory", std::make_unique<TMemoryStream>(bytes)},
                  {"borrowed memory", std::make_unique<TBorrowedMemoryStream>(bytes.data(), bytes.size())},
                  {"file", std::make_unique<TFileStream>(path.string(), TFileMode::OpenRead)}};
  for (Case& c : cases) {
    TBitmap b;
    b.ReadData(*c.Stream);
    EXPECT_EQ(b.PixelFormat(), pf8bit) << c.Name;
    EXPECT_EQ(b.ColorTable()[3], 0x00123456u) << c.Name;
    // Pixel (4, 2) is index 2 * 5 + 4 = 14, which holds 14 * 17 = 238.
    EXPECT_EQ(Raw(b, 4, 2), 14u * 17u) << c.Name;
    EXPECT_EQ(c.Stream->ReadLE<uint8_t>(), 0x5A) << c.Name;
  }
  // The file stream is closed before the file is removed, since an open file may not be removable.
  cases[2].Stream.reset();
  std::filesystem::remove(path);
}

TEST(BitmapStream, EmptyBitmapIsALengthOfZero) {
  TBitmap empty;
  TMemoryStream s;
  empty.WriteData(s);
  // An empty bitmap writes only a zero length and no BMP file.
  EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{0, 0, 0, 0}));
  auto b = MakeBitmap(2, 2, pf32bit);
  s.SetPosition(0);
  // Reading that zero length empties a bitmap that had content.
  b->ReadData(s);
  EXPECT_TRUE(b->Empty());
}

TEST(BitmapStream, BadDataRaisesAndLeavesTheBitmapAsItWas) {
  const std::vector<uint8_t> good = Stored(WriteBmp(PaletteStrip()));
  // The truncated copy loses its last five bytes, and notBmp replaces the 'B' right after the
  // length. hugeLength claims 0x7FFFFFFF bytes, and negativeLength is -1.
  std::vector<uint8_t> truncated(good.begin(), good.end() - 5);
  std::vector<uint8_t> notBmp = good;
  notBmp[4] = 'X';
  std::vector<uint8_t> hugeLength = {0xFF, 0xFF, 0xFF, 0x7F, 'B', 'M'};
  std::vector<uint8_t> negativeLength = {0xFF, 0xFF, 0xFF, 0xFF};
  struct Case {
    const char* Name;
    std::vector<uint8_t> Bytes;
  };
  for (const Case& c : {Case{"truncated", truncated}, Case{"not a BMP", notBmp},
                        Case{"length past the end", hugeLength},
                        Case{"negative length", negativeLength}}) {
    auto b = MakeBitmap(2, 2, pf32bit);
    b->Canvas().SetPixels(0, 0, clRed);
    TMemoryStream s(c.Bytes);
    // Each case must raise and still leave the 2 by 2 bitmap and its red pixel as they were.
    EXPECT_THROW(b->ReadData(s), Exception) << c.Name;
    EXPECT_EQ(b->Width(), 2) << c.Name;
    EXPECT_EQ(b->PixelColor(0, 0), clRed) << c.Name;
  }
}
