/*
 * Checks how a frame list is written to and read back from a byte stream, and what each kind of
 * bad or cut input does. Judging by the offsets used, the stream holds a little-endian int16 frame
 * count, then one 90-byte record per frame: a test byte, a name length byte, an 80-byte name
 * buffer, and x, y, width and height as int16. After the records comes the image strip in the
 * bitmap's own stream form, which is a 4-byte length followed by a BMP file. Reading with a
 * transparent colour turns that colour black in the image strip and builds a mask of it. Writing
 * gives stored pixels their colour back and leaves the list as it was.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/core/Filer.h"
#include "platform/core/Streams.h"
#include "platform/graphics/Canvas.h"
#include "toolkit/Sprframe.h"
#include "tests/toolkit/ToolkitTestSupport.h"

namespace {

using namespace toolkit_test;
using Rows = std::vector<std::string>;

// Collects every byte WriteData produces, so that tests can compare whole streams.
std::vector<uint8_t> Written(TFrameList& list) {
  TMemoryStream stream;
  list.WriteData(stream);
  return stream.Bytes();
}

// The image strip stored at offset in a frame list stream.
std::unique_ptr<TBitmap> StoredStrip(const std::vector<uint8_t>& bytes, size_t offset) {
  // The offset must point at the strip's 4-byte length and not at the BMP, because
  // TBitmap::ReadData consumes the length itself; callers pass 2 + 90 times the frame count.
  TMemoryStream stream(bytes);
  stream.SetPosition(int64_t(offset));
  auto strip = std::make_unique<TBitmap>();
  strip->ReadData(stream);
  return strip;
}

// A frame record with name length n and the name buffer filled from buffer.
TBytes& Record(TBytes& b, const std::string& name, int16_t x, int16_t y, int16_t w, int16_t h) {
  // Each record is 90 bytes: a zero test byte, then the length byte and 80-byte buffer from Name,
  // then four int16 values. It returns b so that a strip length can be chained after it.
  return b.U8(0).Name(name).I16(x).I16(y).I16(w).I16(h);
}

// This is the form a list written with black must reproduce byte for byte after its records.
std::vector<uint8_t> StripBytes(const TBitmap& strip) {
  TMemoryStream stream;
  strip.WriteData(stream);
  return stream.Bytes();
}

// Six zero bytes are a zero count plus a zero strip length. Reading stops after the two count
// bytes, so the 3 x 2 strips are never replaced.
TEST(FrameListStream, EmptyListIsSixZeroBytesAndReadsTwo) {
  TFrameList list;
  EXPECT_EQ(Written(list), std::vector<uint8_t>(6, 0));

  TFrameList reader;
  reader.ImageStrip().SetSize(3, 2);
  reader.MaskStrip().SetSize(3, 2);
  TMemoryStream stream(std::vector<uint8_t>(6, 0));
  reader.ReadData(stream);
  EXPECT_EQ(stream.Position(), 2);
  EXPECT_EQ(reader.Count(), 0);
  EXPECT_EQ(reader.ImageStrip().Width(), 3) << "strips are left as they are";
  EXPECT_EQ(reader.MaskStrip().Height(), 2);
}

TEST(FrameListStream, CountOfZeroOrBelowReadsNothingMore) {
  // Zero, -1 and the lowest int16 all count as no frames.
  for (int16_t count : {int16_t(0), int16_t(-1), int16_t(-32768)}) {
    TBytes b;
    b.I16(count);
    // A whole record and a strip length of -1 follow the count, so a reader that went past the
    // count would add a frame or meet a negative length.
    Record(b, "ignored", 0, 0, 1, 1).I32(-1);
    TFrameList list;
    TMemoryStream stream(b.Data);
    list.ReadData(stream);
    EXPECT_EQ(stream.Position(), 2) << count;
    EXPECT_EQ(list.Count(), 0) << count;
    EXPECT_FALSE(list.HasStripData());
  }
}

TEST(FrameListStream, BadTestByteKeepsTheFramesReadBefore) {
  TBytes b;
  b.I16(3);
  Record(b, "one", 0, 0, 1, 1);
  Record(b, "two", 1, 0, 1, 1);
  // This record is built by hand so that only its test byte (7) differs from a valid one.
  b.U8(7).Name("three").I16(2).I16(0).I16(1).I16(1).I32(0);
  TFrameList list;
  TMemoryStream stream(b.Data);
  try {
    list.ReadData(stream);
    FAIL() << "no error";
  } catch (const EFrame& e) {
    EXPECT_STREQ(e.what(), "Frame.ReadData: TestByte not equal to zero");
  }
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Frames(1)->Name().Str(), "two");
  // 183 = 2 count bytes + 2 × 90 record bytes + the one test byte.
  EXPECT_EQ(stream.Position(), 2 + 2 * 90 + 1) << "nothing read after the test byte";
  EXPECT_EQ(list.ImageStrip().Width(), 0);
  EXPECT_EQ(list.MaskStrip().Width(), 0);
}

TEST(FrameListStream, FramesWithoutStripLeaveBothStripsEmpty) {
  TBytes b;
  b.I16(2);
  Record(b, "a", 0, 0, 4, 3);
  // A strip length of 0 after the records gives frames that have no pixels.
  Record(b, "b", 4, 0, 2, 5).I32(0);
  TFrameList list(clBlue);
  TMemoryStream stream(b.Data);
  list.ReadData(stream);
  ASSERT_EQ(list.Count(), 2);
  // FrameRect is (x, y, x + w, y + h), so x 4 and width 2 give right 6, and height 5 gives bottom
  // 5.
  EXPECT_EQ(list.Frames(1)->FrameRect(), Rect(4, 0, 6, 5));
  EXPECT_TRUE(list.HasStripData());
  EXPECT_TRUE(list.ImageStrip().Empty());
  EXPECT_TRUE(list.MaskStrip().Empty());
  EXPECT_EQ(stream.Position(), int64_t(b.Data.size()));

  // Drawing and recolouring frames that have no pixels touch nothing.
  auto target = Picture(Fill(8, 8, 'g'), pf32bit);
  list.Frames(0)->Draw(target->Canvas(), 0, 0, true);
  list.SetTransparentColor(clWhite);
  EXPECT_EQ(Read(*target), Fill(8, 8, 'g'));
}

// Two frames with blue as transparent colour, one of them holding remnants of an older,
// longer name in its buffer.
class StoredList : public ::testing::Test {
 protected:
  StoredList() {
    TFrameList maker(clBlack);  // black: nothing is blackened, the strip is as drawn
    maker.AddFrame("first", *Picture({"RBG", "BYR"}));
    maker.AddFrame("2nd", *Picture({"BB", "GB", "RW"}));
    Bytes = Written(maker);
    const char remnant[] = "ond frame";  // "2nd" in a buffer that held "second frame"
    // At 2 + 90 the second record begins. The +2 skips its test and length bytes and the +3 skips
    // "2nd", so the remnant lands in the buffer after the name while the length byte stays 3.
    std::memcpy(&Bytes[2 + 90 + 2 + 3], remnant, sizeof remnant - 1);
  }

  std::vector<uint8_t> Bytes;
};

TEST_F(StoredList, ReadsMasksAndWritesTheSameBytes) {
  TFrameList list(clBlue);
  TMemoryStream in(Bytes);
  list.ReadData(in);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Frames(1)->Name().Str(), "2nd");
  // The first frame fills columns 0-2 of rows 0-1 and the second fills columns 3-4. Blue pixels
  // read as black, and the cells under the short first frame stay white.
  EXPECT_EQ(Read(list.ImageStrip()), (Rows{"R.G..", ".YRG.", "WWWRW"}));
  // The mask is white for blue pixels and for the uncovered bottom-left cells. Opaque pixels are
  // black in the mask, white ones included.
  EXPECT_EQ(Read(list.MaskStrip()), (Rows{".W.WW", "W...W", "WWW.."}));

  EXPECT_EQ(Written(list), Bytes) << "records with their remnants, strip in its own colours";
}

TEST_F(StoredList, WritingWithAColourLeavesTheListAsItWas) {
  TFrameList list(clBlue);
  TMemoryStream in(Bytes);
  list.ReadData(in);
  const Rows image = Read(list.ImageStrip()), mask = Read(list.MaskStrip());

  const auto written = Written(list);
  EXPECT_EQ(list.TransparentColor(), clBlue);
  EXPECT_EQ(Read(list.ImageStrip()), image);
  EXPECT_EQ(Read(list.MaskStrip()), mask);
  // The stored strip gets blue back in each pixel that was blue inside a frame, while the
  // uncovered bottom-left stays white.
  EXPECT_EQ(Read(*StoredStrip(written, 2 + 2 * 90)), (Rows{"RBGBB", "BYRGB", "WWWRW"}));
}

TEST_F(StoredList, WritingWithBlackStoresTheStripUnchanged) {
  TFrameList list(clBlack);
  TMemoryStream in(Bytes);
  list.ReadData(in);
  const auto written = Written(list);
  // Black swaps no colour, so everything from offset 182 is the image strip exactly as held.
  EXPECT_EQ(std::vector<uint8_t>(written.begin() + 2 + 2 * 90, written.end()),
            StripBytes(list.ImageStrip()));
}

TEST_F(StoredList, WriteErrorLeavesTheListAsItWas) {
  TFrameList list(clBlue);
  TMemoryStream in(Bytes);
  list.ReadData(in);
  const Rows image = Read(list.ImageStrip());
  TMemoryStream out;
  // At 100 bytes the write fails inside the second record, after the count and the first 90-byte
  // record.
  out.SetWriteLimit(100);
  try {
    list.WriteData(out);
    FAIL() << "no error";
  } catch (const EWriteError& e) {
    EXPECT_STREQ(e.what(), "Stream write error");
  }
  EXPECT_EQ(list.TransparentColor(), clBlue);
  EXPECT_EQ(Read(list.ImageStrip()), image);
}

TEST_F(StoredList, EveryEarlyEndIsAReadError) {
  // Offset 182, after the count and both records, is where the 4-byte strip length starts.
  const size_t stripLength = 2 + 2 * 90;
  // The cuts fall inside the count, right after it, inside the first record, one byte short of it,
  // before, inside and right after the strip length, inside the BMP headers, and one byte before
  // the end.
  for (size_t cut : {size_t(1), size_t(2), size_t(50), size_t(91), stripLength, stripLength + 2,
                     stripLength + 4, stripLength + 20, Bytes.size() - 1}) {
    TFrameList list;
    TMemoryStream stream(std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + long(cut)));
    try {
      list.ReadData(stream);
      ADD_FAILURE() << "no error at " << cut;
    } catch (const EReadError& e) {
      EXPECT_STREQ(e.what(), "Stream read error") << cut;
    }
  }
}

TEST_F(StoredList, StripThatIsNotABitmapIsInvalid) {
  for (size_t at : {size_t(0), size_t(14)}) {  // "BM", then the info header's size
    auto bytes = Bytes;
    // The +4 skips the strip length, so at counts from the BMP's first byte.
    bytes[2 + 2 * 90 + 4 + at] = 'X';
    TFrameList list;
    TMemoryStream stream(bytes);
    try {
      list.ReadData(stream);
      ADD_FAILURE() << "no error at " << at;
    } catch (const EInvalidGraphic& e) {
      EXPECT_STREQ(e.what(), "Bitmap image is not valid");
    }
  }
}

TEST_F(StoredList, IsStoredAsTheBinaryPropertyData) {
  TFrameList list(clBlue);
  const TFormValue stored = TFormValue::MakeBinary(Bytes);
  TPropertyFinder finder("Data", stored);
  // The finder hands the stored bytes to the list as the binary property "Data", and
  // DefineProperties reads them in.
  list.DefineProperties(finder);
  ASSERT_TRUE(finder.Found());
  EXPECT_EQ(list.Count(), 2);

  TPropertyCollector collector;
  list.DefineProperties(collector);
  ASSERT_EQ(collector.Values.size(), 1u);
  EXPECT_EQ(collector.Values[0].first, "Data");
  EXPECT_EQ(collector.Values[0].second.Bytes, Bytes);

  TFrameList empty;
  TPropertyCollector emptyCollector;
  empty.DefineProperties(emptyCollector);
  ASSERT_EQ(emptyCollector.Values.size(), 1u) << "an empty list is stored too";
  // The 6 bytes are a zero count and a zero strip length, the same as WriteData gives for an empty
  // list.
  EXPECT_EQ(emptyCollector.Values[0].second.Bytes.size(), 6u);
}

TEST_F(StoredList, NameLengthAboveEightyReadsOnlyTheBuffer) {
  auto bytes = Bytes;
  // Byte 3 is the first record's name length, after the 2 count bytes and the test byte.
  bytes[2 + 1] = 200;
  TFrameList list;
  TMemoryStream stream(bytes);
  list.ReadData(stream);
  // The name is capped at the 80-byte buffer, so it keeps "first", the zero after it and the rest
  // of the buffer.
  EXPECT_EQ(list.Frames(0)->Name().Str().size(), 80u);
  EXPECT_EQ(list.Frames(0)->Name().Str().substr(0, 6), std::string("first\0", 6));
  EXPECT_EQ(list.IndexOfFrame(list.Frames(0)->Name().Str()), 0);
  EXPECT_EQ(Written(list), bytes) << "the length byte is kept as read";
}

// Hand-made records whose rectangles leave the 5 x 3 strip, or are empty or negative: no
// operation may touch a pixel outside the strips.
TEST_F(StoredList, RectanglesOutsideTheStripStayInsideIt) {
  struct Place {
    int16_t x, y, w, h;
  } places[] = {{3, 1, 10, 10}, {-4, -2, 6, 4}, {30000, 0, 5, 3}, {0, 0, -5, 3},
                {-32768, -32768, 2048, 100}, {4, 2, 0, 0}};
  for (const Place& p : places) {
    auto bytes = Bytes;
    // This raises the count from 2 to 3 through its low byte.
    bytes[0] = 3;
    TBytes extra;
    Record(extra, "odd", p.x, p.y, p.w, p.h);
    // The extra record is inserted at 182, after the two records and before the strip length, so
    // the strip is unchanged.
    bytes.insert(bytes.begin() + 2 + 2 * 90, extra.Data.begin(), extra.Data.end());
    TFrameList list(clBlue);
    TMemoryStream stream(bytes);
    list.ReadData(stream);
    ASSERT_EQ(list.Count(), 3);
    // Frame 1's part of the strip must be unchanged by the odd record, with its blue cells black.
    EXPECT_EQ(Read(list.Frames(1)->ImageStrip(), Rect(3, 0, 5, 3)), (Rows{"..", "G.", "RW"}));

    auto target = Picture(Fill(12, 12, 'g'), pf32bit);
    TFrame* odd = list.Frames(2);
    odd->Draw(target->Canvas(), 1, 1, true);
    odd->DrawEx(target->Canvas(), 2, 2, true, true, false, 1.5);
    list.SetTransparentColor(clRed);
    list.SetTransparentColor(clBlue);
    list.DeleteFrame(2);
    EXPECT_EQ(list.Count(), 2);
  }
}

// Palette-based frames whose colour tables have no black: their transparent pixels must
// still turn exactly black in the strip (a near-black entry would tint what the frame is
// drawn over), and the stored strip must give them back their own colour.
TEST(FrameListStream, IndexedFramesWithoutBlackKeepTheirTransparentColour) {
  // 4 bits from an image editor: 13 x 5, sixteen colours, blue at 8, no black.
  TBitmap fromEditor;
  fromEditor.LoadFromFile(TestDataFile("four-bit-blue-at-index-8.bmp"));
  ASSERT_EQ(fromEditor.PixelFormat(), pf8bit);
  auto twoColours = std::make_unique<TBitmap>(3, 1, pf8bit);
  twoColours->SetColorTable({PixelWhite, ColorToPixel(clBlue)});
  twoColours->WritableScanLine(0)[1] = 1;
  // A full table has no room for black: the strip takes every colour as it is.
  std::vector<uint32_t> noBlack = IndexedTable();
  // Overwriting entry 0 leaves this full table without an exact black.
  noBlack[0] = 0x00202020u;
  auto fullTable = Picture({"RBW", "BBR"}, pf8bit);
  fullTable->SetColorTable(noBlack);

  const std::pair<const char*, const TBitmap*> cases[] = {
      {"image editor's file", &fromEditor}, {"two colours", twoColours.get()}, {"full table", fullTable.get()}};
  for (const auto& [label, source] : cases) {
    const std::vector<TColor> original = Colours(*source);
    TFrameList list(clBlue);
    list.AddFrame("f", *source);
    const std::vector<TColor> strip = Colours(list.ImageStrip());
    const std::vector<TColor> mask = Colours(list.MaskStrip());
    ASSERT_EQ(strip.size(), original.size()) << label;
    int blue = 0;
    for (size_t i = 0; i < original.size(); ++i) {
      const bool transparent = original[i] == clBlue;
      blue += transparent;
      // Transparent pixels must become exactly clBlack even though no table entry is black.
      EXPECT_EQ(strip[i], transparent ? clBlack : original[i]) << label << ", pixel " << i;
      EXPECT_EQ(mask[i], transparent ? clWhite : clBlack) << label << ", pixel " << i;
    }
    EXPECT_GT(blue, 0) << label;

    const auto bytes = Written(list);
    // With one frame the strip length sits at 2 + 90. The stored strip must hold the source's
    // colours, blue included.
    EXPECT_EQ(Colours(*StoredStrip(bytes, 2 + 90)), original) << label;
    TFrameList back(clBlue);
    TMemoryStream in(bytes);
    back.ReadData(in);
    EXPECT_EQ(Colours(back.MaskStrip()), mask) << label;
    // Switching to black writes the old transparent colour back into the pixels the mask marks.
    back.SetTransparentColor(clBlack);
    EXPECT_EQ(Colours(back.ImageStrip()), original) << label;
  }
}

// Records may claim any size; a record is judged on its own size: the refusal must not depend
// on what was read before.
TEST(FrameListStream, OversizedFrameRecordIsRefused) {
  struct Case {
    std::vector<std::pair<int16_t, int16_t>> sizes;
    int accepted;
    // This is the number of records kept before the refusal.
    const char* message;  // nullptr: every record is read
  } cases[] = {
      {{{2048, 1}, {1, 2048}}, 2, nullptr},
      {{{32767, 32767}}, 0, "Frame.ReadData: frame size 32767 x 32767 is too large, at most 2048 pixels a side"},
      {{{8192, 1}, {1, 8192}}, 0, "Frame.ReadData: frame size 8192 x 1 is too large, at most 2048 pixels a side"},
      {{{1, 8192}}, 0, "Frame.ReadData: frame size 1 x 8192 is too large, at most 2048 pixels a side"},
      {{{4, 4}, {2049, 1}}, 1, "Frame.ReadData: frame size 2049 x 1 is too large, at most 2048 pixels a side"},
      {{{-5, 19778}}, 0, "Frame.ReadData: frame size -5 x 19778 is too large, at most 2048 pixels a side"},
  };
  for (const Case& c : cases) {
    TBytes b;
    b.I16(int16_t(c.sizes.size()));
    for (const auto& [w, h] : c.sizes) Record(b, "huge", 0, 0, w, h);
    // A zero strip length closes each hand-made stream.
    b.I32(0);
    TFrameList list;
    TMemoryStream stream(b.Data);
    try {
      list.ReadData(stream);
      EXPECT_EQ(c.message, nullptr) << "no error";
    } catch (const EFrame& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    // Frames read before a refused record stay in the list.
    EXPECT_EQ(list.Count(), c.accepted);
  }
}

TEST(FrameListStream, FrameReadsAndWritesItsOwnRecord) {
  TFrameList list;
  TFrame frame(&list);
  TBytes b;
  Record(b, "x", 0, 0, 1, 1);
  TMemoryStream stream(b.Data);
  frame.ReadData(stream);  // a frame of a list sets the list's flag
  EXPECT_TRUE(list.HasStripData());
  TMemoryStream out;
  frame.WriteData(out);
  // A single record round-trips to the same 90 bytes.
  EXPECT_EQ(out.Bytes(), b.Data);
}

// Three 8-bit frames with one 256-colour table, as the hammer's list is stored.
TEST(FrameListStream, HammerSizedListIsStoredIn60754Bytes) {
  std::vector<uint32_t> table(256);
  for (uint32_t i = 0; i < 256; ++i) table[i] = i * 0x010101u;
  TFrameList list(clWhite);
  const char* names[] = {"SLAG-W1", "SLAG-W2", "SLAG-W3"};
  const int32_t sizes[][2] = {{154, 133}, {110, 137}, {131, 150}};
  for (int i = 0; i < 3; ++i) {
    TBitmap bitmap(sizes[i][0], sizes[i][1], pf8bit);
    bitmap.SetColorTable(table);
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
      // The pixel value is x + y + i, wrapped to 8 bits.
      for (int32_t x = 0; x < bitmap.Width(); ++x) bitmap.WritableScanLine(y)[x] = uint8_t(x + y + i);
    }
    list.AddFrame(names[i], bitmap);
  }

  const auto b = Written(list);
  // 60754 = 2 + 3 × 90 + 4 + 60478.
  ASSERT_EQ(b.size(), 60754u);
  EXPECT_EQ(I16(b, 0), 3);
  // Frames sit left to right at x 0, 154 and 154 + 110 = 264, all at y 0.
  const int16_t fields[][4] = {{0, 0, 154, 133}, {154, 0, 110, 137}, {264, 0, 131, 150}};
  for (int i = 0; i < 3; ++i) {
    const size_t at = 2 + 90 * size_t(i);
    EXPECT_EQ(b[at], 0);
    EXPECT_EQ(b[at + 1], 7);
    EXPECT_EQ(std::string(b.begin() + long(at) + 2, b.begin() + long(at) + 9), names[i]);
    // After the 7-character name, the buffer is zero up to offset 82.
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + long(at) + 9, b.begin() + long(at) + 82),
              std::vector<uint8_t>(73, 0));
    for (int f = 0; f < 4; ++f) EXPECT_EQ(I16(b, at + 82 + 2 * size_t(f)), fields[i][f]) << i << f;
  }
  // The strip length sits at 2 + 3 × 90 = 272 and equals the BMP file size.
  EXPECT_EQ(I32(b, 272), 60478);
  EXPECT_EQ(b[276], 'B');
  EXPECT_EQ(b[277], 'M');
  // 60478 = 1078 + 150 rows × 396 bytes, because each 395-byte row is padded to a multiple of 4.
  EXPECT_EQ(I32(b, 278), 60478);   // file size
  // 1078 = 14-byte file header + 40-byte info header + 256 × 4 colour table.
  EXPECT_EQ(I32(b, 286), 1078);    // pixel data offset
  EXPECT_EQ(I32(b, 290), 40);      // info header
  // The strip is 154 + 110 + 131 = 395 wide and as tall as the tallest frame.
  EXPECT_EQ(I32(b, 294), 395);
  EXPECT_EQ(I32(b, 298), 150);
  // BMP offset 28 (276 + 28) holds the bits per pixel.
  EXPECT_EQ(I16(b, 304), 8);

  TFrameList back(clWhite);
  TMemoryStream stream(b);
  back.ReadData(stream);
  int32_t w = 0, h = 0;
  // Width and height are maxima taken separately, here from different frames.
  back.MaxFrameSize(w, h);
  EXPECT_EQ(w, 154);
  EXPECT_EQ(h, 150);
  EXPECT_EQ(Written(back), b);
}

}  // namespace
