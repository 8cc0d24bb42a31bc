/*
 * Checks which areas a sprite asks its box to redraw, and at which depth, when it is shown,
 * hidden, moved or given a new depth, with projection on and off. Box->Calls records each request
 * as a rectangle with a depth, and Screen and Read turn pixels into rows of one character each.
 * Further tests cover move handlers that change the target or throw, depth order among overlapping
 * sprites, and transparent stamping into the box picture. The last tests cover sprites owned
 * directly by a form, which save what they cover in a background buffer and paste it back later.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "tests/toolkit/SpriteTestSupport.h"

namespace {

using namespace toolkit_test;
using Rows = std::vector<std::string>;

class PlotTest : public SpriteScene {
 protected:
  // A visible sprite on the box at (x, y), depth 3, showing one frame of width x height.
  TSprite* Shown(int32_t x, int32_t y, int32_t width, int32_t height) {
    TSprite* s = NewSprite("S", Fill(width, height, 'R'));
    s->AssignZ(3);
    s->MoveTo(x, y);
    s->Show("S");
    // Showing and placing the sprite have already recorded redraws; clearing here leaves Calls
    // holding only what the test does next.
    Box->Calls.clear();
    return s;
  }
};

TEST_F(PlotTest, RedrawIsOneAreaAtTheCurrentDepth) {
  TSprite* s = Shown(5, 6, 66, 55);
  s->Redraw();
  // Right and bottom are exclusive: 5 + 66 = 71 and 6 + 55 = 61, so the whole frame is one area at
  // depth 3.
  EXPECT_EQ(Box->Calls, (Redraws{{{5, 6, 71, 61}, 3}}));
  s->Hide();
  Box->Calls.clear();
  s->Redraw();
  EXPECT_TRUE(Box->Calls.empty()) << "a hidden sprite is not redrawn";
}

// When old and new images overlap, one area holds both: moving right by one joins {5,6,71,61} and
// {6,6,72,61} into {5,6,72,61}. A move by exactly the width puts the new left edge on the old
// right edge 71, which counts as no overlap and gives two areas. An overlapping move to a new
// depth reports one area at the new depth 8.
TEST_F(PlotTest, OverlappingMovesAreOneAreaOthersTwo) {
  struct Case {
    const char* what;
    int32_t toX, toY, toZ;
    Redraws calls;
  } cases[] = {
      {"one to the right", 6, 6, 3, {{{5, 6, 72, 61}, 3}}},
      {"up and left", 4, 5, 3, {{{4, 5, 71, 61}, 3}}},
      {"by its width: edges touch", 71, 6, 3, {{{5, 6, 71, 61}, 3}, {{71, 6, 137, 61}, 3}}},
      {"by its height", 5, 61, 3, {{{5, 6, 71, 61}, 3}, {{5, 61, 71, 116}, 3}}},
      {"far, deeper", 300, 200, 8, {{{5, 6, 71, 61}, 3}, {{300, 200, 366, 255}, 8}}},
      {"overlapping, deeper", 7, 6, 8, {{{5, 6, 73, 61}, 8}}},
  };
  for (const Case& c : cases) {
    TSprite* s = Shown(5, 6, 66, 55);
    // OnMove3D receives the target depth by reference, so setting z here makes MoveTo change the
    // depth as well as the place.
    s->OnMove3D = [&c](TObject*, int32_t&, int32_t&, int32_t& z) { z = c.toZ; };
    s->MoveTo(c.toX, c.toY);
    EXPECT_EQ(Box->Calls, c.calls) << c.what;
    // Shown clears Calls, so nothing recorded while this sprite is deleted reaches the next case.
    delete s;
  }
}

// With projection on, a depth change from 3 to 7 names the same rectangle twice, once per depth,
// since each depth projects it differently; a later move at one depth needs only one area.
TEST_F(PlotTest, WithProjectionADepthChangeRedrawsEachAreaAtItsOwnDepth) {
  TSprite* s = Shown(5, 6, 4, 3);
  Box->ThreeD().SetEnabled(true);
  s->SetZ(7);
  EXPECT_EQ(Box->Calls, (Redraws{{{5, 6, 9, 9}, 3}, {{5, 6, 9, 9}, 7}}));
  Box->Calls.clear();
  s->MoveBy(1, 0);
  EXPECT_EQ(Box->Calls, (Redraws{{{5, 6, 10, 9}, 7}})) << "same depth: one area";
  Box->ThreeD().SetEnabled(false);
  Box->Calls.clear();
  s->SetZ(2);
  // Projection off: one area at the new depth 2, and x is already 6 after MoveBy(1, 0).
  EXPECT_EQ(Box->Calls, (Redraws{{{6, 6, 10, 9}, 2}}));
}

TEST_F(PlotTest, ShowAndHideRedrawOnlyWhereTheImageIsOrWas) {
  TSprite* s = Shown(5, 6, 4, 3);
  s->Hide();
  EXPECT_EQ(Box->Calls, (Redraws{{{5, 6, 9, 9}, 3}}));
  // Only the 4 x 3 rectangle the image covered is redrawn, and its top row no longer reads R.
  EXPECT_EQ(Screen({5, 6, 9, 7}), (Rows{"gggg"}));
  Box->Calls.clear();
  s->MoveTo(20, 20);
  s->Show("S");
  EXPECT_EQ(Box->Calls, (Redraws{{{20, 20, 24, 23}, 3}}));
  EXPECT_EQ(Screen({20, 20, 24, 21}), (Rows{"RRRR"}));
}

// A hidden sprite still runs OnMove and takes the new position, but requests no redraw.
TEST_F(PlotTest, MovingAHiddenSpriteRunsOnMoveAndDrawsNothing) {
  TSprite* s = Shown(5, 6, 4, 3);
  s->Hide();
  Box->Calls.clear();
  int moves = 0;
  s->OnMove = [&](TObject*, int32_t&, int32_t&) { ++moves; };
  s->MoveTo(30, 31);
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(s->GetX(), 30);
  EXPECT_EQ(s->GetY(), 31);
  EXPECT_TRUE(Box->Calls.empty());
}

TEST_F(PlotTest, OnMoveSeesTheOldStateAndMayChangeTheTarget) {
  TSprite* s = Shown(5, 6, 4, 3);
  std::vector<int32_t> seen;
  s->OnMove = [&](TObject* sender, int32_t& x, int32_t& y) {
    EXPECT_EQ(sender, s);
    // Inside the handler the sprite still reports its old place 5, 6 while x and y hold the
    // target; adding 10 to x moves the target to 30, far enough for two separate areas.
    seen = {s->GetX(), s->GetY(), x, y};
    x += 10;
  };
  s->MoveTo(20, 21);
  EXPECT_EQ(seen, (std::vector<int32_t>{5, 6, 20, 21}));
  EXPECT_EQ(s->GetX(), 30);
  EXPECT_EQ(Box->Calls, (Redraws{{{5, 6, 9, 9}, 3}, {{30, 21, 34, 24}, 3}}));
}

TEST_F(PlotTest, AHandlerThatRaisesLeavesTheSpriteAsItWas) {
  TSprite* s = Shown(5, 6, 4, 3);
  // The handler throws before the sprite changes, so X stays 5 and no area is requested.
  s->OnMove3D = [](TObject*, int32_t&, int32_t&, int32_t&) { throw ESprite("stop"); };
  EXPECT_THROW(s->MoveTo(20, 21), ESprite);
  EXPECT_EQ(s->GetX(), 5);
  EXPECT_TRUE(Box->Calls.empty());
}

TEST_F(PlotTest, RedrawKeepsTheSpritesAroundInDepthOrder) {
  TSprite* back = NewSprite("back", Fill(4, 4, 'B'));
  back->AssignZ(9);
  back->Show("back");
  TSprite* front = NewSprite("front", {"YY"});
  front->MoveTo(1, 1);
  front->Show("front");
  TSprite* mover = NewSprite("mover", {"RR", "RR"});
  mover->AssignZ(5);
  mover->MoveTo(2, 0);
  mover->Show("mover");
  // Before this step mover covered x 2 to 3, y 0 to 1, overlapping front's right cell at (2, 1);
  // redrawing the vacated cells repaints back and front there, and mover now sits just right of
  // front.
  mover->MoveBy(1, 1);
  EXPECT_EQ(Screen({0, 0, 5, 4}), (Rows{"BBBBg",  //
                                        "BYYRR",
                                        "BBBRR",
                                        "BBBBg"}));
}

TEST_F(PlotTest, StampingLeavesEveryImageInThePicture) {
  TSprite* s = Shown(2, 2, 2, 1);
  s->SetPlotmode(TPlotMode{PlotTransparent});
  for (int i = 0; i < 3; ++i) s->MoveBy(3, 0);
  // Each stamp changes the picture there, and the box redraws just that area at once (a
  // transparent stamp drawn as two copies tells of its area after each).
  Redraws areas = Box->Calls;
  // std::unique removes only adjacent duplicates, which suffices because each stamp's two reports
  // arrive together.
  areas.erase(std::unique(areas.begin(), areas.end()), areas.end());
  EXPECT_EQ(areas, (Redraws{{{5, 2, 7, 3}, NoProjection}, {{8, 2, 10, 3}, NoProjection},
                            {{11, 2, 13, 3}, NoProjection}}));
  // Read from x 4: one background cell, then the 2-wide image at 5, 8 and 11 after three moves of
  // 3 from x 2; every stamp stays in the picture and on screen.
  EXPECT_EQ(Read(*Box->Picture().Graphic(), {4, 2, 13, 3}), (Rows{"gRRgRRgRR"}));
  EXPECT_EQ(Screen({4, 2, 13, 3}), (Rows{"gRRgRRgRR"}));
}

// With no box, the form-owned sprite copies what it covers into its background buffer and pastes
// it back when it moves away or hides.
TEST_F(PlotTest, ABoxlessSpriteRestoresWhatItCoveredFromItsBuffer) {
  auto* s = new TSprite(Form);
  s->FrameList().AddFrame("small", *Picture({"RR", "RR"}));
  s->FrameList().AddFrame("wide", *Picture({"BBBB"}));
  Form->Canvas().Brush().SetColor(clYellow);
  Form->Canvas().FillRect({0, 0, 10, 3});
  // The lime pixel at (3, 1) lies under the image placed at (2, 1), so it must come back from the
  // buffer later.
  Form->Canvas().SetPixels(3, 1, clLime);
  s->MoveTo(2, 1);
  s->Show("small");
  ASSERT_NE(s->BackgroundBuffer(), nullptr);
  // The buffer is 4 x 2: the width of the 4-wide frame and the height of the 2-high frame,
  // although only the 2 x 2 frame is shown.
  EXPECT_EQ(s->BackgroundBuffer()->Width(), 4);
  EXPECT_EQ(s->BackgroundBuffer()->Height(), 2);
  EXPECT_EQ(Read(Form->Surface(), {0, 0, 7, 3}), (Rows{"YYYYYYY", "YYRRYYY", "YYRRYYY"}));
  s->MoveBy(1, 0);
  // Moved by one, the image still covers (3, 1); only column 2 is restored.
  EXPECT_EQ(Read(Form->Surface(), {0, 0, 7, 3}), (Rows{"YYYYYYY", "YYYRRYY", "YYYRRYY"}));
  s->MoveTo(6, 0);  // far: the old place is restored, green pixel included
  EXPECT_EQ(Read(Form->Surface(), {0, 0, 10, 3}), (Rows{"YYYYYYRRYY", "YYYGYYRRYY", "YYYYYYYYYY"}));
  s->Hide();
  // Hiding pastes back the cells at x 6 and 7 in rows 0 and 1.
  EXPECT_EQ(Read(Form->Surface(), {0, 0, 10, 3}), (Rows{"YYYYYYYYYY", "YYYGYYYYYY", "YYYYYYYYYY"}));
}

TEST_F(PlotTest, ABoxlessSpritesBufferFollowsItsLargestFrame) {
  auto* s = new TSprite(Form);
  s->MoveTo(1, 1);
  ASSERT_NE(s->BackgroundBuffer(), nullptr);
  EXPECT_EQ(s->BackgroundBuffer()->Width(), 0) << "no frames yet";
  s->FrameList().AddFrame("a", *Picture({"RR"}));
  s->MoveTo(1, 1);
  EXPECT_EQ(s->BackgroundBuffer()->Width(), 2);
  EXPECT_EQ(s->BackgroundBuffer()->Height(), 1);
  s->FrameList().AddFrame("b", *Picture({"R", "R", "R"}));
  s->Show("b");
  // Width 2 comes from frame a and height 3 from frame b: each side follows the largest frame, not
  // the one shown.
  EXPECT_EQ(s->BackgroundBuffer()->Width(), 2);
  EXPECT_EQ(s->BackgroundBuffer()->Height(), 3);
}

TEST_F(PlotTest, ABoxlessSpriteNeedsAFormAsOwner) {
  TSprite s(nullptr);
  s.FrameList().AddFrame("a", *Picture({"RR"}));
  int moves = 0;
  s.OnMove = [&](TObject*, int32_t&, int32_t&) { ++moves; };
  // A null owner is not a form, so Show throws EInvalidCast.
  EXPECT_THROW(s.Show("a"), EInvalidCast);
  EXPECT_EQ(moves, 1) << "the handlers run first";
  EXPECT_EQ(s.FrameIndex(), -1) << "and nothing is stored";
}

TEST_F(PlotTest, MirroringIsHonouredOnlyWhereTheBoxDrawsTheSprite) {
  // Box, buffered: mirrored.
  TSprite* boxed = NewSprite("boxed", {"RB"});
  boxed->SetMirrorX(true);
  boxed->MoveTo(1, 1);
  boxed->Show("boxed");
  // The box draws the mirrored frame RB reversed.
  EXPECT_EQ(Screen({1, 1, 3, 2}), (Rows{"BR"}));
  // Box, stamping: into the picture, unmirrored.
  TSprite* stamped = NewSprite("stamped", {"RB"});
  stamped->SetPlotmode(TPlotMode{PlotTransparent});
  stamped->SetMirrorX(true);
  stamped->MoveTo(5, 1);
  stamped->Show("stamped");
  EXPECT_EQ(Read(*Box->Picture().Graphic(), {5, 1, 7, 2}), (Rows{"RB"}));
  // No box: on the form, unmirrored.
  auto* boxless = new TSprite(Form);
  boxless->FrameList().AddFrame("boxless", *Picture({"RB"}));
  boxless->SetMirrorX(true);
  boxless->Show("boxless");
  EXPECT_EQ(Read(Form->Surface(), {0, 0, 2, 1}), (Rows{"RB"}));
}

}  // namespace
