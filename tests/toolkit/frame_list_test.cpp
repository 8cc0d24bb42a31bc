/*
 * Tests for the frame list. Each added frame is laid beside the others in an image strip, with a
 * 1-bit mask strip alongside it. Pixels of the transparent colour are blackened in the image and
 * marked in the mask. The tests cover placement and strip growth, changing the transparent colour
 * and changing it back, lookup by name, deletion and clearing, keeping the strip's pixel format,
 * the 16-bit size limit, and assignment. Every frame is counted by FrameInstanceCount, and one
 * test expects that count to start at zero, so each test must release every frame it makes.
 */
#include <gtest/gtest.h>

#include <string>

#include "toolkit/Sprframe.h"
#include "tests/toolkit/ToolkitTestSupport.h"

namespace {

using namespace toolkit_test;
using Rows = std::vector<std::string>;

// Two small frames with blue as the transparent colour: "A" 3 x 2 and "B" 2 x 3.
class TwoFrames : public ::testing::Test {
 protected:
  TwoFrames()
      : A(Picture({"RBR",  //
                   "B.B"})),
        B(Picture({"GY",  //
                   "BG",
                   "YB"})) {
    List.AddFrame("A", *A);
    List.AddFrame("B", *B);
  }

  std::unique_ptr<TBitmap> A, B;
  TFrameList List{clBlue};
};

TEST_F(TwoFrames, FramesLieSideBySideWithBlueBlackenedAndMasked) {
  ASSERT_EQ(List.Count(), 2);
  EXPECT_EQ(List.Frames(0)->FrameRect(), Rect(0, 0, 3, 2));
  EXPECT_EQ(List.Frames(1)->FrameRect(), Rect(3, 0, 5, 3));
  EXPECT_EQ(List.Frames(1)->Name().Str(), "B");
  // The strip is as wide as both frames and as high as the taller; the area below the
  // shorter frame was gained by growing and is white in both strips.
  EXPECT_EQ(Read(List.ImageStrip()), (Rows{"R.RGY",  //
                                          "....G",
                                          "WWWY."}));
  // In the mask, white marks a transparent pixel and black an opaque one. So the white area below
  // frame A also reads as transparent, and B's bottom-right blue pixel shows as W.
  EXPECT_EQ(List.MaskStrip().PixelFormat(), pf1bit);
  EXPECT_EQ(Read(List.MaskStrip()), (Rows{".W...",  //
                                         "W.WW.",
                                         "WWW.W"}));
}

// The image strip had its blue pixels blackened, yet they come back as blue under white. The list
// therefore keeps the frames' original colours and rebuilds both strips from them.
TEST_F(TwoFrames, SwitchingColourAndBackRestoresBothStrips) {
  const Rows image = Read(List.ImageStrip());
  const Rows mask = Read(List.MaskStrip());

  List.SetTransparentColor(clWhite);
  EXPECT_EQ(List.TransparentColor(), clWhite);
  // Blue is back in the frames; nothing in them is white, so the masks are all opaque.
  EXPECT_EQ(Read(List.ImageStrip(), Rect(0, 0, 5, 2)), (Rows{"RBRGY", "B.BBG"}));
  EXPECT_EQ(Read(List.MaskStrip(), List.Frames(0)->FrameRect()), Fill(3, 2, '.'));

  List.SetTransparentColor(clBlue);
  EXPECT_EQ(Read(List.ImageStrip()), image);
  EXPECT_EQ(Read(List.MaskStrip()), mask);

  List.SetTransparentColor(clBlue);  // the current colour again: runs, changes nothing
  EXPECT_EQ(Read(List.ImageStrip()), image);
  EXPECT_EQ(Read(List.MaskStrip()), mask);
}

// Black pixels need no blackening, so the image keeps its blue. The only mask mark is A's single
// black pixel at (1, 1); B holds no black.
TEST_F(TwoFrames, BlackIsTransparentWithoutTouchingTheImage) {
  List.SetTransparentColor(clBlack);
  EXPECT_EQ(Read(List.ImageStrip(), Rect(0, 0, 5, 2)), (Rows{"RBRGY", "B.BBG"}));
  EXPECT_EQ(Read(List.MaskStrip(), Rect(0, 0, 5, 2)), (Rows{".....", ".W..."}));
}

// Lookup is case-sensitive, and an empty name matches nothing.
TEST_F(TwoFrames, IndexOfFrameMatchesExactlyAndCutsAtEighty) {
  EXPECT_EQ(List.IndexOfFrame("B"), 1);
  EXPECT_EQ(List.IndexOfFrame("b"), -1);
  EXPECT_EQ(List.IndexOfFrame(""), -1);

  const std::string longName = std::string(80, 'n') + "0123456789";
  List.AddFrame(longName, *A);
  List.AddFrame("A", *A);  // a duplicate: the first keeps being found
  EXPECT_EQ(List.Frames(2)->Name().Str(), longName.substr(0, 80));
  // Names are stored cut to 80 characters and the query is cut the same way. Any name whose first
  // 80 characters match finds index 2, whatever follows.
  EXPECT_EQ(List.IndexOfFrame(longName), 2);
  EXPECT_EQ(List.IndexOfFrame(std::string(80, 'n') + "other tail"), 2);
  // The duplicate "A" at index 3 is never returned: the first match wins.
  EXPECT_EQ(List.IndexOfFrame("A"), 0);
}

// Width 3 comes from A and height 3 from B, so the result need not be the size of any one frame.
TEST_F(TwoFrames, MaxFrameSizeTakesEachDimensionOnItsOwn) {
  int32_t w = -1, h = -1;
  List.MaxFrameSize(w, h);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 3);
  TFrameList empty;
  // An empty list gives 0 x 0, overwriting the -1s set above.
  empty.MaxFrameSize(w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

// C first sits in columns 5 to 7. Deleting B frees columns 3 to 5, so C moves left into them and
// both strips shrink from 7 to 5 wide. Below C's single row, the mask reads transparent.
TEST_F(TwoFrames, DeletingAFrameGivesItsColumnsBack) {
  auto c = Picture({"YY"});
  List.AddFrame("C", *c);
  List.DeleteFrame(1);

  ASSERT_EQ(List.Count(), 2);
  EXPECT_EQ(List.Frames(1)->Name().Str(), "C");
  EXPECT_EQ(List.Frames(1)->FrameRect(), Rect(3, 0, 5, 1));
  EXPECT_EQ(List.Frames(0)->FrameRect(), Rect(0, 0, 3, 2));
  EXPECT_EQ(List.ImageStrip().Width(), 5);
  EXPECT_EQ(List.MaskStrip().Width(), 5);
  EXPECT_EQ(Read(List.ImageStrip(), Rect(0, 0, 5, 1)), (Rows{"R.RYY"}));
  EXPECT_EQ(Read(List.MaskStrip(), Rect(0, 0, 5, 2)), (Rows{".W...", "W.WWW"}));
}

TEST_F(TwoFrames, ClearEmptiesStripsAndTheNextFrameStartsAtTheLeft) {
  List.Clear();
  EXPECT_EQ(List.Count(), 0);
  EXPECT_EQ(List.ImageStrip().Width(), 0);
  EXPECT_EQ(List.ImageStrip().Height(), 0);
  EXPECT_EQ(List.MaskStrip().Width(), 0);

  // An 8-bit frame. Its blue middle pixel becomes the one transparent mask pixel, ".W.".
  auto c = Picture({"YBY"}, pf8bit);
  TFrame* frame = List.AddFrame("C", *c);
  EXPECT_EQ(frame->FrameRect(), Rect(0, 0, 3, 1));
  // An empty strip becomes a copy of the bitmap: size, format and colour table.
  EXPECT_EQ(List.ImageStrip().PixelFormat(), pf8bit);
  EXPECT_EQ(List.ImageStrip().ColorTable(), c->ColorTable());
  EXPECT_EQ(List.MaskStrip().Width(), 3);
  EXPECT_EQ(List.MaskStrip().Height(), 1);
  EXPECT_EQ(Read(List.MaskStrip()), (Rows{".W."}));
}

// Clear with no frames leaves strips sized by hand as they are. With frames present, Clear empties
// the strips to 0 x 0.
TEST(FrameList, ClearWithoutFramesKeepsTheStrips) {
  TFrameList list;
  list.ImageStrip().SetSize(4, 2);
  list.MaskStrip().SetSize(4, 2);
  list.Clear();
  EXPECT_EQ(list.ImageStrip().Width(), 4);
  EXPECT_EQ(list.MaskStrip().Height(), 2);
}

// The image strip is black throughout because the white pixels are blackened and the black text is
// already black. The mask marks exactly where the white was.
TEST(FrameList, BlackTextOnWhiteWithWhiteTransparentIsBlackThroughout) {
  TFrameList list(clWhite);
  auto text = Picture({"W..W", "WW.W"});
  list.AddFrame("Orvikel", *text);
  EXPECT_EQ(Read(list.ImageStrip()), Fill(4, 2, '.'));
  EXPECT_EQ(Read(list.MaskStrip()), (Rows{"W..W", "WW.W"}));
}

// The first frame fixes the strip as 8-bit with its own table, where 1 is red, 2 is blue and 255
// is white. The later 24-bit frame is converted into that table rather than changing the strip's
// format.
TEST(FrameList, StripKeepsItsFormatAndConvertsLaterFrames) {
  std::vector<uint32_t> table(256, PixelBlack);
  table[1] = ColorToPixel(clRed);
  table[2] = ColorToPixel(clBlue);
  table[255] = PixelWhite;
  TBitmap first(2, 1, pf8bit);
  first.SetColorTable(table);
  first.WritableScanLine(0)[0] = 1;
  first.WritableScanLine(0)[1] = 2;

  TFrameList list(clBlue);
  list.AddFrame("indexed", first);
  list.AddFrame("colour", *Picture({"RB"}));
  EXPECT_EQ(list.ImageStrip().PixelFormat(), pf8bit);
  EXPECT_EQ(list.ImageStrip().ColorTable(), table);
  EXPECT_EQ(Read(list.ImageStrip()), (Rows{"R.R."}));
  EXPECT_EQ(Read(list.MaskStrip()), (Rows{".W.W"}));
  // With black as the transparent colour, the blue blackened earlier returns in both frames.
  list.SetTransparentColor(clBlack);
  EXPECT_EQ(Read(list.ImageStrip()), (Rows{"RBRB"}));
}

// Index 0 on an empty list and index -1 are both out of range. An item in Items() that is not a
// frame fails the cast instead.
TEST(FrameList, FramesAndItemsAreChecked) {
  TFrameList list;
  EXPECT_THROW(list.Frames(0), EListError);
  EXPECT_THROW(list.Frames(-1), EListError);
  list.Items().Add(std::make_unique<TFrameList>());
  EXPECT_THROW(list.Frames(0), EInvalidCast);
}

// Strip places and frame sizes are stored in signed 16 bits: a frame that would reach past
// 32767 pixels is refused before the list or its strips change.
TEST(FrameList, FramesReachingPastSixteenBitsAreRefused) {
  // The strip grows to the right, so its width is the sum of the frame widths. Three frames of
  // 12000 would need 36000, while 12000 + 12000 + 8767 = 32767 is exactly the largest width
  // allowed.
  struct TCase {
    std::vector<int32_t> Before;  // widths of the frames already there, each 2 high
    int32_t Width, Height;
    const char* Message;  // nullptr: added
  } cases[] = {
      {{12000, 12000}, 12000, 2,
       "TFrameList.PlaceInStrip: a frame of 12000 x 2 at 24000, 0 would make the strip 36000 x 2, "
       "more than 32767 pixels a side"},
      {{}, 40000, 1,
       "TFrameList.PlaceInStrip: a frame of 40000 x 1 at 0, 0 would make the strip 40000 x 1, "
       "more than 32767 pixels a side"},
      {{12000}, 1, 32768,
       "TFrameList.PlaceInStrip: a frame of 1 x 32768 at 12000, 0 would make the strip 12001 x 32768, "
       "more than 32767 pixels a side"},
      {{12000, 12000}, 8767, 2, nullptr},
  };
  for (const TCase& c : cases) {
    TFrameList list(clBlue);
    for (int32_t width : c.Before) list.AddFrame("before", TBitmap(width, 2));
    // The strip bounds and the frame count are taken before the attempt. A refused frame must
    // leave the list, both strips and the count exactly as they were.
    const TRect strip = list.ImageStrip().BoundsRect();
    const int instances = FrameInstanceCount();
    try {
      TFrame* added = list.AddFrame("new", TBitmap(c.Width, c.Height));
      EXPECT_EQ(c.Message, nullptr) << "no error";
      // An accepted frame starts at the strip's previous right edge, at the top.
      EXPECT_EQ(added->FrameRect(), Bounds(strip.Right, 0, c.Width, c.Height));
      continue;
    } catch (const EFrame& e) {
      EXPECT_STREQ(e.what(), c.Message);
    }
    EXPECT_EQ(list.Count(), int(c.Before.size())) << c.Message;
    EXPECT_EQ(list.ImageStrip().BoundsRect(), strip) << c.Message;
    EXPECT_EQ(list.MaskStrip().BoundsRect(), strip) << c.Message;
    EXPECT_EQ(FrameInstanceCount(), instances) << c.Message;
  }
}

TEST(FrameList, AssignCopiesColourStripsAndFrames) {
  TFrameList source(clBlue);
  source.AddFrame("one", *Picture({"RB"}));
  source.AddFrame("two", *Picture({"B", "G"}));
  TFrameList copy(clRed);
  copy.AddFrame("old", *Picture({"GGGG"}));

  // Assign replaces the target's own frame and transparent colour. The copied frames belong to the
  // copy, not to the source.
  copy.Assign(&source);
  EXPECT_EQ(copy.TransparentColor(), clBlue);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.Frames(1)->Name().Str(), "two");
  EXPECT_EQ(copy.Frames(1)->FrameRect(), Rect(2, 0, 3, 2));
  EXPECT_EQ(copy.Frames(1)->FrameList(), &copy);
  EXPECT_EQ(Read(copy.ImageStrip()), Read(source.ImageStrip()));
  EXPECT_EQ(Read(copy.MaskStrip()), Read(source.MaskStrip()));

  TBitmap notAList;
  try {
    // Assigning from anything other than a frame list throws, and the copy keeps the two frames it
    // had.
    copy.Assign(&notAList);
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Cannot assign a TBitmap to a TFrameList");
  }
  EXPECT_EQ(copy.Count(), 2);
}

// Name and strip rectangle are copied, but the frame stays in the list it was created with.
TEST(Frame, AssignCopiesNameAndPlaceButKeepsItsList) {
  TFrameList a, b;
  TFrame* source = a.AddFrame("source", *Picture({"RGB"}));
  TFrame target(&b);
  target.Assign(source);
  EXPECT_EQ(target.Name().Str(), "source");
  EXPECT_EQ(target.FrameRect(), Rect(0, 0, 3, 1));
  EXPECT_EQ(target.FrameList(), &b);
}

// Each constructor given no list throws before the frame is counted, so the count is unchanged
// after both attempts.
TEST(Frame, ConstructorsRefuseAMissingListWithoutCounting) {
  const int before = FrameInstanceCount();
  auto bitmap = Picture({"R"});
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      if (attempt == 0) {
        TFrame frame(nullptr);
      } else {
        TFrame frame("x", nullptr, bitmap.get(), clBlack);
      }
      FAIL() << "no error";
    } catch (const EFrame& e) {
      EXPECT_STREQ(e.what(), "Creation of frame failed. Framelist cannot be nil");
    }
    EXPECT_EQ(FrameInstanceCount(), before);
  }
}

TEST(Frame, InstanceCountFollowsTheFrames) {
  ASSERT_EQ(FrameInstanceCount(), 0) << "another test leaked a frame";
  {
    TFrameList list;
    list.AddFrame("a", *Picture(Fill(5, 3, 'R')));
    EXPECT_EQ(FrameInstanceCount(), 1);
    list.AddFrame("taller", *Picture(Fill(2, 7, 'G')));
    TBitmap nothing;
    // A frame made from an empty bitmap still counts as a frame.
    list.AddFrame("empty", nothing);
    EXPECT_EQ(FrameInstanceCount(), 3);
    list.DeleteFrame(0);
    EXPECT_EQ(FrameInstanceCount(), 2);
  }
  // Destroying the list releases every frame it held, bringing the count back to 0.
  EXPECT_EQ(FrameInstanceCount(), 0);

  TFrameList again;
  again.AddFrame("b", *Picture({"Y"}));
  EXPECT_EQ(FrameInstanceCount(), 1);
  again.Clear();
  EXPECT_EQ(FrameInstanceCount(), 0);
}

}  // namespace
