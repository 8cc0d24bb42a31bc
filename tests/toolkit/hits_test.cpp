#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/toolkit/SpriteTestSupport.h"

namespace {

using namespace toolkit_test;
using Rows = std::vector<std::string>;
using Hits = std::vector<std::pair<std::string, std::string>>;

// A 3 x 3 frame whose only opaque pixel is the centre (black is the transparent colour).
const Rows kDot = {"...", ".R.", "..."};

// A registered sprite that is no sprite component: walking over it raises.
class TStranger : public TVSprite {
 public:
  TStranger() : TVSprite(nullptr) { SetVisible(true); }
  int32_t GetWidth() const override { return 80; }
  int32_t GetHeight() const override { return 50; }
  void DrawTo(TCanvas&, int32_t, int32_t, const TRect&) override {}
  void DrawScaledTo(TCanvas&, int32_t, int32_t, const TRect&, double) override {}
};

class HitsTest : public SpriteScene {
 protected:
  TSprite* Shown(const std::string& name, int32_t x, int32_t y, const Rows& rows = Fill(4, 4, 'R'), int32_t z = 0) {
    TSprite* s = NewSprite(name, rows);
    s->AssignZ(z);
    s->MoveTo(x, y);
    s->Show(name);
    return s;
  }
  // The sprite reports its hits into Log.
  void Watch(TSprite* s, THitTest test) {
    s->SetHitTest(test);
    s->OnHit = [this](TObject* sender, TSprite* whom) {
      Log.emplace_back(dynamic_cast<TSprite*>(sender)->Name(), whom->Name());
    };
  }
  Hits Log;
};

TEST_F(HitsTest, TestsOnlyWithAHandlerAndATestKind) {
  struct Case {
    const char* what;
    bool handler;
    THitTest test;
    bool walks;  // whether the registry is walked at all
  } cases[] = {
      {"rectangles, no handler", false, htRect, false},
      {"handler, no test", true, htNone, false},
      {"handler and rectangles", true, htRect, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TSprite* a = Shown("A", 2, 2);
    Shown("B", 3, 3);
    if (c.handler) Watch(a, c.test);
    a->SetHitTest(c.test);
    // Only a walk over the registry meets the stranger.
    TStranger stranger;
    Box->AddSprite(&stranger);
    if (c.walks) {
      EXPECT_THROW(a->MoveBy(1, 0), EInvalidCast);
    } else {
      EXPECT_NO_THROW(a->MoveBy(1, 0));
    }
    Box->RemoveSprite(&stranger);
    // The stranger comes last in the registry, after B has been reported.
    EXPECT_EQ(Log, (c.walks ? Hits{{"A", "B"}} : Hits{}));
    Log.clear();
    delete Form->FindComponent("A");
    delete Form->FindComponent("B");
  }
}

TEST_F(HitsTest, OnlyThePlottedSpriteIsTold) {
  TSprite* a = Shown("A", 2, 2);
  TSprite* b = Shown("B", 4, 3);
  Watch(a, htRect);
  a->MoveBy(1, 0);
  EXPECT_EQ(Log, (Hits{{"A", "B"}}));
  Log.clear();
  b->MoveBy(1, 0);
  EXPECT_EQ(Log, Hits{}) << "B does not test and A is not told";
}

// A is a 4 x 4 sprite at (10, 10); B, of the same size, is placed around it.
TEST_F(HitsTest, RectanglesMustShareAPixel) {
  struct Case {
    int32_t bx, by;
    bool hit;
  } cases[] = {
      {14, 10, false}, {10, 14, false}, {14, 14, false}, {6, 10, false}, {6, 6, false},
      {13, 13, true},  {7, 7, true},    {10, 10, true},
  };
  TSprite* a = Shown("A", 10, 10);
  TSprite* b = Shown("B", 0, 0);
  Watch(a, htRect);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bx) + ", " + std::to_string(c.by));
    b->MoveTo(c.bx, c.by);
    Log.clear();
    a->Redraw();
    EXPECT_EQ(Log, (c.hit ? Hits{{"A", "B"}} : Hits{}));
  }
}

TEST_F(HitsTest, HiddenSpritesNeitherHitNorTest) {
  TSprite* a = Shown("A", 2, 2);
  TSprite* b = Shown("B", 3, 3);
  Watch(a, htRect);
  b->Hide();
  a->MoveBy(1, 0);
  EXPECT_EQ(Log, Hits{}) << "hidden B";
  b->Show("B");
  a->Hide();
  EXPECT_EQ(Log, Hits{}) << "A hidden by the plot";
  a->MoveBy(1, 0);
  EXPECT_EQ(Log, Hits{}) << "A moved while hidden";
  a->Show("A");
  EXPECT_EQ(Log, (Hits{{"A", "B"}}));
}

TEST_F(HitsTest, EverySpriteTouchedIsReportedInRegistryOrder) {
  Shown("C", 3, 3, Fill(4, 4, 'R'), 3);
  Shown("B", 4, 4, Fill(4, 4, 'R'), 5);
  Shown("Far", 40, 40, Fill(4, 4, 'R'), 4);
  TSprite* a = Shown("A", 2, 2, Fill(4, 4, 'R'), 1);
  Watch(a, htRect);
  a->MoveBy(1, 1);
  EXPECT_EQ(Log, (Hits{{"A", "B"}, {"A", "C"}}));
}

TEST_F(HitsTest, PixelTestNeedsACommonOpaquePixel) {
  TSprite* a = Shown("A", 10, 10, kDot);
  Shown("B", 11, 10, kDot);  // bounds overlap, centres one pixel apart
  Watch(a, htPixel);
  a->Redraw();
  EXPECT_EQ(Log, Hits{}) << "overlap transparent in at least one";
  a->MoveBy(1, 0);
  EXPECT_EQ(Log, (Hits{{"A", "B"}})) << "the centres coincide";
  Log.clear();
  a->MoveBy(0, 1);
  EXPECT_EQ(Log, Hits{});
  a->SetHitTest(htRect);
  a->Redraw();
  EXPECT_EQ(Log, (Hits{{"A", "B"}})) << "the rectangles still touch";
}

// Each sprite shows a dot that is not the first frame of its list, with opaque frames before
// it: masks read at the wrong place in the strip would find a hit at once.
TEST_F(HitsTest, PixelTestReadsEachFrameAtItsOwnPlaceInTheStrip) {
  TSprite* a = NewSprite("A", Fill(5, 3, 'G'));
  a->FrameList().AddFrame("dot", *Picture(kDot));
  TSprite* b = NewSprite("B", Fill(2, 3, 'G'));
  b->FrameList().AddFrame("wide", *Picture(Fill(4, 3, 'Y')));
  b->FrameList().AddFrame("dot", *Picture(kDot));
  a->MoveTo(10, 10);
  b->MoveTo(11, 10);
  b->Show("dot");
  Watch(a, htPixel);
  a->Show("dot");
  EXPECT_EQ(Log, Hits{});
  a->MoveBy(1, 0);
  EXPECT_EQ(Log, (Hits{{"A", "B"}}));
}

TEST_F(HitsTest, ASpriteWithoutABoxNeverTests) {
  Shown("B", 3, 3);
  auto* a = new TSprite(Form);
  a->SetName("A");
  a->FrameList().AddFrame("A", *Picture(Fill(4, 4, 'R')));
  a->MoveTo(2, 2);
  Watch(a, htRect);
  a->Show("A");
  a->MoveBy(1, 0);
  EXPECT_EQ(Log, Hits{});
}

}  // namespace
