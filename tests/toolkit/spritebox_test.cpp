#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "tests/toolkit/SpriteTestSupport.h"

namespace {

using namespace toolkit_test;
using Names = std::vector<std::string>;
using Rows = std::vector<std::string>;

class SpriteBoxTest : public SpriteScene {
 protected:
  TLoggingSprite* Logged(const std::string& name, int32_t z, int32_t x = 0, int32_t y = 0,
                         const Rows& rows = {"RR", "RR"}) {
    auto* sprite = new TLoggingSprite(Form, Log);
    sprite->SetName(name);
    sprite->FrameList().AddFrame(name, *Picture(rows));
    sprite->AssignZ(z);
    sprite->MoveTo(x, y);
    sprite->SetSpriteBox(Box);
    sprite->Show(name);
    Log.clear();
    Box->Calls.clear();
    return sprite;
  }
  Names Registry() const {
    Names names;
    for (int i = 0; i < Box->SpriteCount(); ++i) names.push_back(Box->GetSprite(i)->Name());
    return names;
  }
  // The order in which a full repaint and a redraw of the whole box draw the sprites.
  Names PaintOrder() {
    Log.clear();
    Box->Paint();
    return Log;
  }
  Names RedrawOrder() {
    Log.clear();
    Box->RedrawArea({0, 0, 80, 50}, 0);
    return Log;
  }

  Names Log;
};

TEST_F(SpriteBoxTest, NewBoxDefaults) {
  TSpriteBox box(nullptr);
  EXPECT_EQ(box.Width(), 210);
  EXPECT_EQ(box.Height(), 210);
  EXPECT_EQ(box.SpriteCount(), 0);
  EXPECT_FALSE(box.ClipActive());
  EXPECT_FALSE(box.ThreeD().Enabled());
  EXPECT_EQ(box.ThreeD().DiaF(), 0);
  EXPECT_EQ(box.ParentCanvas(), nullptr);
}

// A, B and C with depths 5, 5 and 1, registered in that order, then one depth changed.
TEST_F(SpriteBoxTest, DepthOrderIsDescendingAndStable) {
  struct Case {
    const char* change;  // sprite whose depth changes, or "" for none
    int32_t z;
    Names order;
  } cases[] = {
      {"", 0, {"A", "B", "C"}},
      {"A", 1, {"B", "A", "C"}},  // beneath C, which had depth 1 already
      {"A", 0, {"B", "C", "A"}},
      {"C", 5, {"A", "B", "C"}},  // on top of the sprites that had depth 5 already
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.change) + " to " + std::to_string(c.z));
    auto* a = Logged("A", 5);
    auto* b = Logged("B", 5);
    auto* cc = Logged("C", 1);
    if (std::string(c.change) == "A") a->SetZ(c.z);
    if (std::string(c.change) == "C") cc->SetZ(c.z);
    EXPECT_EQ(Registry(), c.order);
    EXPECT_EQ(PaintOrder(), c.order);
    EXPECT_EQ(RedrawOrder(), c.order);
    delete a;
    delete b;
    delete cc;
    EXPECT_EQ(Box->SpriteCount(), 0);
  }
}

TEST_F(SpriteBoxTest, OfEqualDepthTheLaterArrivalIsOnTop) {
  Logged("first", 3, 0, 0, {"RR", "RR"});
  Logged("second", 3, 1, 1, {"BB", "BB"});
  EXPECT_EQ(PaintOrder(), (Names{"first", "second"}));
  EXPECT_EQ(RedrawOrder(), (Names{"first", "second"}));
  EXPECT_EQ(Screen({0, 0, 4, 4}), (Rows{"RRgg", "RBBg", "gBBg", "gggg"}));
  Box->Paint();
  EXPECT_EQ(Screen({0, 0, 4, 4}), (Rows{"RRgg", "RBBg", "gBBg", "gggg"}));
}

TEST_F(SpriteBoxTest, StepAndMoveIntoOrder) {
  auto* a = Logged("A", 5);
  auto* b = Logged("B", 3);
  auto* c = Logged("C", 1);
  EXPECT_EQ(Box->ZOrderStep(0), 0);
  EXPECT_EQ(Box->ZOrderStep(1), 0);
  // Depth stored without reordering: the box says where the entry must go, and takes it there.
  b->TVSprite::SetZ(9);
  EXPECT_EQ(Box->ZOrderStep(1), -1);
  c->TVSprite::SetZ(0);
  a->TVSprite::SetZ(0);
  EXPECT_EQ(Box->ZOrderStep(0), 1);
  Box->MoveIntoOrder(0);
  EXPECT_EQ(Registry(), (Names{"B", "A", "C"}));
  EXPECT_EQ(Box->RemoveSprite(c), 2);
  EXPECT_EQ(Box->RemoveSprite(c), -1);
  Box->ReorderSprite(c);  // not registered: nothing
  EXPECT_EQ(Registry(), (Names{"B", "A"}));
  EXPECT_THROW(Box->GetSprite(2), EListError);
  EXPECT_THROW(Box->GetSprite(-1), EListError);
}

TEST_F(SpriteBoxTest, HiddenSpritesAreNeverDrawn) {
  auto* hidden = Logged("hidden", 1);
  Logged("shown", 2, 4, 4);
  hidden->Hide();
  EXPECT_EQ(PaintOrder(), (Names{"shown"}));
  EXPECT_EQ(RedrawOrder(), (Names{"shown"}));
  Log.clear();
  Box->RedrawArea({0, 0, 2, 2}, 0);
  EXPECT_TRUE(Log.empty());
  EXPECT_EQ(Screen({0, 0, 2, 2}), (Rows{"gg", "gg"}));
}

TEST_F(SpriteBoxTest, RedrawDrawsOnlySpritesSharingAPixelWithTheArea) {
  Logged("S", 1, 10, 10);  // covers 10..11 x 10..11
  struct Case {
    TRect area;
    bool drawn;
  } cases[] = {
      {{12, 10, 20, 20}, false}, {{0, 0, 10, 20}, false}, {{0, 12, 20, 20}, false},
      {{0, 0, 20, 10}, false},   {{11, 11, 20, 20}, true}, {{0, 0, 11, 11}, true},
  };
  for (const Case& c : cases) {
    Log.clear();
    Box->RedrawArea(c.area, 0);
    EXPECT_EQ(!Log.empty(), c.drawn) << c.area.Left << "," << c.area.Top;
  }
}

TEST_F(SpriteBoxTest, RedrawRecomposesTheAreaFromBackgroundAndSprites) {
  auto* s = Logged("S", 1, 2, 1, {"R.", "RR"});
  // Something else on the form over the box; the redraw puts back what belongs there.
  Form->Canvas().Brush().SetColor(clYellow);
  Form->Canvas().FillRect(Bounds(kBoxLeft, kBoxTop, 6, 4));
  Box->RedrawArea({1, 0, 5, 3}, s->GetZ());
  EXPECT_EQ(Screen({0, 0, 6, 4}), (Rows{"YggggY",  //
                                       "YgRggY",
                                       "YgRRgY",
                                       "YYYYYY"}));
}

TEST_F(SpriteBoxTest, AnAreaReachingPastTheBoxChangesNothingOutsideIt) {
  Logged("S", 1, 78, 48);  // its right and bottom halves lie outside the box
  Form->Canvas().Brush().SetColor(clYellow);
  Form->Canvas().FillRect(Form->ClientRect());
  Box->RedrawArea({-5, -5, 90, 60}, 0);
  const TRect box = Box->BoundsRect();
  for (int32_t y = 0; y < 60; ++y) {
    for (int32_t x = 0; x < 100; ++x) {
      if (!box.Contains(x, y)) {
        ASSERT_EQ(Form->Surface().PixelColor(x, y), clYellow) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(Screen({0, 0, 2, 2}), (Rows{"gg", "gg"}));
  EXPECT_EQ(Screen({77, 47, 80, 50}), (Rows{"ggg", "gRR", "gRR"}));
  // An area far larger than the box is composed on the form, cut at the box: nothing of a
  // size to match it is made.
  Box->RedrawArea({-30000, -30000, 30000, 30000}, 0);
  EXPECT_EQ(Screen({77, 47, 80, 50}), (Rows{"ggg", "gRR", "gRR"}));
}

// The area is far larger than any sprite in the box, so no composing surface sized for the
// sprites could hold it.
TEST_F(SpriteBoxTest, AnAreaLargerThanEverySpriteIsComposedWhole) {
  Logged("S", 1, 70, 40);
  Form->Canvas().Brush().SetColor(clYellow);
  Form->Canvas().FillRect(Form->ClientRect());
  Box->RedrawArea({0, 0, 80, 50}, 0);
  EXPECT_EQ(Screen({0, 0, 2, 1}), (Rows{"gg"}));
  EXPECT_EQ(Screen({69, 40, 72, 41}), (Rows{"gRR"}));
  EXPECT_EQ(Screen({78, 49, 80, 50}), (Rows{"gg"}));
}

TEST_F(SpriteBoxTest, ASpriteLargerThanTheAreaIsDrawnOnlyWithinIt) {
  Logged("S", 1, 0, 0, Fill(40, 20, 'B'));
  Form->Canvas().Brush().SetColor(clYellow);
  Form->Canvas().FillRect(Form->ClientRect());
  Box->RedrawArea({5, 5, 8, 7}, 0);
  EXPECT_EQ(Screen({4, 4, 9, 8}), (Rows{"YYYYY", "YBBBY", "YBBBY", "YYYYY"}))
      << "the form was touched beyond the area";
  EXPECT_FALSE(Form->Canvas().HasClip());
}

TEST_F(SpriteBoxTest, WithoutAPictureTheBackgroundIsBlack) {
  Logged("S", 1, 1, 1);
  for (bool emptyBitmap : {false, true}) {
    Box->Picture().SetGraphic(emptyBitmap ? std::make_unique<TBitmap>() : nullptr);
    Box->RedrawArea({0, 0, 4, 3}, 0);
    EXPECT_EQ(Screen({0, 0, 4, 3}), (Rows{"....", ".RR.", ".RR."})) << emptyBitmap;
  }
}

TEST_F(SpriteBoxTest, AnEmptyRegistryRestoresTheBackground) {
  Form->Canvas().Brush().SetColor(clYellow);
  Form->Canvas().FillRect(Form->ClientRect());
  {
    TFrameList keepsTheScratchBitmap;
    keepsTheScratchBitmap.AddFrame("x", *Picture({"R"}));
    Box->RedrawArea({0, 0, 3, 2}, 0);
  }
  EXPECT_EQ(Screen({0, 0, 4, 2}), (Rows{"gggY", "gggY"}));
  Box->Paint();
  EXPECT_EQ(Screen({0, 0, 4, 2}), (Rows{"gggg", "gggg"}));
}

// What is drawn into part of the picture shows at once with the sprites over it, and no
// other part of the box is drawn again; a change of the whole picture repaints the box.
TEST_F(SpriteBoxTest, DrawingIntoPartOfThePictureRedrawsJustThatAreaWithTheSpritesOver) {
  Logged("A", 1, 2, 0);
  Form->Canvas().Brush().SetColor(clBlack);
  Form->Canvas().FillRect(Form->ClientRect());
  TCanvas& picture = Box->Picture().Bitmap().Canvas();
  picture.Brush().SetColor(clYellow);
  picture.FillRect({1, 0, 4, 1});
  EXPECT_EQ(Box->Calls, (Redraws{{{1, 0, 4, 1}, NoProjection}}));
  EXPECT_EQ(Screen({0, 0, 5, 2}), (Rows{".YRR.", "....."}));

  Box->Calls.clear();
  Box->Picture().Bitmap().SetPixelFormat(pf32bit);
  EXPECT_TRUE(Box->Calls.empty());
  Application.ProcessMessages();
  EXPECT_EQ(Screen({0, 0, 5, 2}), (Rows{"gYRRg", "ggRRg"}));
}

// The box keeps the picture in the screen's format between draws; whatever way the picture
// changes afterwards, the next full repaint and the next redraw show the change.
TEST_F(SpriteBoxTest, APictureChangedAfterAPaintShowsAtTheNextPaintAndRedraw) {
  TFrameList keepsTheScratchBitmap;
  keepsTheScratchBitmap.AddFrame("x", *Picture({"R"}));
  struct Change {
    const char* name;
    void (*apply)(TSpriteBox& box, TPixelFormat format);
    Rows shown;  // box pixels (0, 0) to (4, 2) afterwards
  } changes[] = {
      {"drawn on the picture's canvas",
       [](TSpriteBox& box, TPixelFormat) {
         TCanvas& canvas = box.Picture().Bitmap().Canvas();
         canvas.Brush().SetColor(clYellow);
         canvas.FillRect({1, 1, 3, 2});
       },
       {"gggg", "gYYg"}},
      {"written into a row and reported",
       [](TSpriteBox& box, TPixelFormat format) {
         TBitmap& picture = box.Picture().Bitmap();
         const auto patch = Picture({"YY"}, format);
         const int32_t bytes = TBitmap::BytesPerPixel(format);
         std::memcpy(picture.WritableScanLine(1) + bytes, patch->ScanLine(0), size_t(2 * bytes));
         picture.Changed({1, 1, 3, 2});
       },
       {"gggg", "gYYg"}},
      {"replaced by another picture",
       [](TSpriteBox& box, TPixelFormat format) {
         box.Picture().SetGraphic(Picture(Fill(80, 50, 'B'), format));
       },
       {"BBBB", "BBBB"}},
      {"resized",
       [](TSpriteBox& box, TPixelFormat) { box.Picture().Bitmap().SetSize(2, 50); },
       {"gg..", "gg.."}},
  };
  for (TPixelFormat format : {pf8bit, pf24bit, pf32bit}) {
    for (const Change& change : changes) {
      for (bool byPaint : {false, true}) {
        SCOPED_TRACE(std::string(change.name) + ", format " + std::to_string(format) +
                     (byPaint ? ", full repaint" : ", redraw"));
        Box->Picture().SetGraphic(Picture(Fill(80, 50, 'g'), format));
        Box->Paint();
        change.apply(*Box, format);
        Form->Canvas().Brush().SetColor(clBlack);
        Form->Canvas().FillRect(Form->ClientRect());
        if (byPaint) {
          Box->Paint();
        } else {
          Box->RedrawArea({0, 0, 4, 2}, 0);
        }
        EXPECT_EQ(Screen({0, 0, 4, 2}), change.shown);
      }
    }
  }
  // A new colour for an index changes every pixel of a palette picture.
  Box->Picture().SetGraphic(Picture(Fill(80, 50, 'g'), pf8bit));
  Box->Paint();
  std::vector<uint32_t> table = Box->Picture().Graphic()->ColorTable();
  table[size_t(std::distance(Palette().begin(), Palette().find('g')))] = ColorToPixel(clRed);
  Box->Picture().Graphic()->SetColorTable(table);
  Box->RedrawArea({0, 0, 2, 1}, 0);
  EXPECT_EQ(Screen({0, 0, 2, 1}), (Rows{"RR"}));
}

// The box composes on its form and needs no frame for that: a change drawn into its picture
// shows while no frame exists at all.
TEST_F(SpriteBoxTest, WithNoFrameAliveAChangedPictureAreaShows) {
  ASSERT_EQ(FrameInstanceCount(), 0);
  Form->Canvas().Brush().SetColor(clBlack);
  Form->Canvas().FillRect(Form->ClientRect());
  TCanvas& picture = Box->Picture().Bitmap().Canvas();
  picture.Brush().SetColor(clYellow);
  picture.FillRect({1, 0, 4, 1});
  EXPECT_EQ(Screen({0, 0, 5, 2}), (Rows{".YYY.", "....."}));
}

// A stretched or a centred picture is shown under a moving sprite as the full paint shows it.
TEST_F(SpriteBoxTest, ARedrawOfAStretchedOrCentredBoxEqualsTheFullPaint) {
  Rows pattern;
  const std::string colours = "RGBYWg.";
  for (int32_t y = 0; y < 12; ++y) {
    std::string row;
    for (int32_t x = 0; x < 20; ++x) row += colours[size_t(x + 3 * y) % colours.size()];
    pattern.push_back(row);
  }
  auto* s = Logged("S", 1, 30, 20);
  for (TPixelFormat format : {pf8bit, pf32bit}) {
    for (bool stretch : {true, false}) {
      SCOPED_TRACE(std::string(stretch ? "stretched" : "centred") + ", format " + std::to_string(format));
      Box->Picture().SetGraphic(Picture(pattern, format));
      Box->SetStretch(stretch);
      Box->SetCenter(!stretch);
      // Where a centred picture does not reach, a paint leaves the form and a redraw shows
      // black: black on both sides.
      Form->Canvas().Brush().SetColor(clBlack);
      Form->Canvas().FillRect(Form->ClientRect());
      Box->Paint();
      const TRect around{22, 14, 40, 30};
      const auto painted = Colours(Form->Surface(), around.Offset(kBoxLeft, kBoxTop));
      Form->Canvas().Brush().SetColor(clYellow);
      Form->Canvas().FillRect(Form->ClientRect());
      s->MoveTo(34, 16);
      s->MoveTo(30, 20);
      Box->RedrawArea(around, s->GetZ());
      EXPECT_EQ(Colours(Form->Surface(), around.Offset(kBoxLeft, kBoxTop)), painted);
    }
  }
}

TEST_F(SpriteBoxTest, ABoxOnAPanelShowsItsBackgroundButNoSprites) {
  auto* panel = new TPanel(Form);
  panel->SetParent(Form);
  panel->SetBounds(0, 0, 100, 60);
  Box->SetParent(panel);
  Logged("S", 1, 1, 1);
  EXPECT_EQ(Box->ParentCanvas(), nullptr);
  EXPECT_TRUE(PaintOrder().empty());
  EXPECT_TRUE(RedrawOrder().empty());
  Box->BeginClip();
  EXPECT_FALSE(Box->ClipActive());
}

// A sprite held to a part of the box is cut off at its edges by a full paint and a redraw
// alike, and the sprite drawn after it is not.
TEST_F(SpriteBoxTest, ASpriteWithAClipAreaIsDrawnOnlyInsideIt) {
  struct TCase {
    const char* Name;
    std::function<void()> Draw;
  };
  const TCase cases[] = {
      {"paint",
       [this] {
         Form->Invalidate();
         Application.ProcessMessages();
       }},
      {"redraw", [this] { Box->RedrawArea({0, 0, 80, 50}, 0); }},
  };
  TLoggingSprite* clipped = Logged("C", 1, 2, 2, Fill(6, 1, 'R'));
  Logged("U", 0, 7, 2, {"B"});
  clipped->SetClipArea({4, 0, 6, 50});
  for (const TCase& c : cases) {
    Form->Canvas().Brush().SetColor(clYellow);
    Form->Canvas().FillRect(Form->ClientRect());
    c.Draw();
    EXPECT_EQ(Screen({1, 2, 9, 3}), (Rows{"gggRRgBg"})) << c.Name;
    EXPECT_FALSE(Form->Canvas().HasClip()) << c.Name;
  }
}

TEST_F(SpriteBoxTest, PaintDrawsEveryVisibleSpriteAtItsPlaceOnTheForm) {
  Logged("S", 1, 3, 2, {"R.R"});
  Form->Canvas().Brush().SetColor(clYellow);
  Form->Canvas().FillRect(Form->ClientRect());
  Form->Invalidate();
  Application.ProcessMessages();  // the platform paints the box
  EXPECT_EQ(Screen({2, 2, 7, 3}), (Rows{"gRgRg"}));
  EXPECT_EQ(Read(Form->Surface(), {0, 0, 3, 1}), (Rows{"WWW"})) << "outside the box: the form";
  EXPECT_FALSE(Form->Canvas().HasClip());
}

TEST_F(SpriteBoxTest, EndClipRestoresTheClipOfTheFirstBeginClip) {
  TCanvas& canvas = Form->Canvas();
  for (bool clipped : {false, true}) {
    if (clipped) canvas.SetClipRect({2, 3, 50, 40});
    const TRect before = canvas.ClipRect();
    Box->BeginClip();
    EXPECT_TRUE(Box->ClipActive());
    EXPECT_EQ(canvas.ClipRect(), (clipped ? TRect{10, 5, 50, 40} : Box->BoundsRect()));
    canvas.SetClipRect({0, 0, 1, 1});
    Box->BeginClip();  // already active: the clip saved first stays saved
    Box->EndClip();
    EXPECT_FALSE(Box->ClipActive());
    EXPECT_EQ(canvas.ClipRect(), before);
    EXPECT_EQ(canvas.HasClip(), clipped);
    Box->EndClip();  // not active: nothing
    EXPECT_EQ(canvas.ClipRect(), before);
  }
}

TEST_F(SpriteBoxTest, DestroyingABoxDetachesItsSprites) {
  auto* a = Logged("A", 1);
  auto* b = Logged("B", 2);
  auto* c = Logged("C", 3);
  delete Box;
  for (TSprite* s : {a, b, c}) EXPECT_EQ(s->SpriteBox(), nullptr) << s->Name();
}

TEST_F(SpriteBoxTest, ThreeDIsStoredWithTheForm) {
  Form->LoadFormText(
      "object Form: TForm\n"
      "  object sbStored: TSpriteBox\n"
      "    ThreeD.Enabled = True\n"
      "    ThreeD.XDis = 320\n"
      "    ThreeD.YDis = 240\n"
      "    ThreeD.ZDis = 100\n"
      "    ThreeD.DiaF = -7\n"
      "  end\n"
      "end\n");
  auto* box = dynamic_cast<TSpriteBox*>(Form->FindComponent("sbStored"));
  ASSERT_NE(box, nullptr);
  const TThreeD& d = box->ThreeD();
  EXPECT_TRUE(d.Enabled());
  EXPECT_EQ((std::vector<int32_t>{d.XDis(), d.YDis(), d.ZDis(), d.DiaF()}),
            (std::vector<int32_t>{320, 240, 100, -7}));
  EXPECT_EQ(box->Parent(), Form);
}

}  // namespace
