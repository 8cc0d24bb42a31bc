// Every drawing operation stays inside the clip rectangle and reports what it changed.

#include <gtest/gtest.h>

#include <functional>

#include "graphics_test_util.h"
#include "platform/graphics/RasterOps.h"

using namespace gfxtest;

namespace {

// Draw gets the target canvas and a source canvas. Operations that copy nothing ignore the source.
struct Operation {
  const char* Name;
  std::function<void(TCanvas&, TCanvas& source)> Draw;
};

// Each operation, unclipped, would paint (almost) the whole 20 x 20 target.
const std::vector<Operation>& Operations() {
  // The list is built once and shared by every format. Several shapes reach past the target's
  // edges, such as FrameRect's bottom at 30 and StretchDraw's reversed rectangle from (20,20) to
  // (-2,-2).
  static const std::vector<Operation> ops = {
      {"FillRect", [](TCanvas& c, TCanvas&) { c.FillRect(Rect(-5, -5, 30, 30)); }},
      {"FrameRect", [](TCanvas& c, TCanvas&) { c.FrameRect(Rect(6, 6, 14, 30)); }},
      {"Rectangle", [](TCanvas& c, TCanvas&) { c.Rectangle(-1, -1, 21, 21); }},
      {"SetPixels",
       [](TCanvas& c, TCanvas&) {
         // The diagonal enters the clip at (5,5) and leaves it after (12,12).
         for (int32_t i = 0; i < 20; ++i) c.SetPixels(i, i, clBlack);
       }},
      {"LineTo",
       [](TCanvas& c, TCanvas&) {
         // A horizontal line that starts and ends outside the bitmap, then a diagonal corner to
         // corner.
         c.MoveTo(-3, 10);
         c.LineTo(25, 10);
         c.MoveTo(0, 0);
         c.LineTo(20, 20);
       }},
      {"Polyline", [](TCanvas& c, TCanvas&) { c.Polyline({{0, 8}, {19, 8}, {19, 12}, {0, 12}}); }},
      {"TextOut", [](TCanvas& c, TCanvas&) { c.TextOut(-4, 2, "WWWWWW"); }},
      {"TextRect",
       [](TCanvas& c, TCanvas&) { c.TextRect(Rect(0, 0, 20, 20), -4, 2, "WWWWWW"); }},
      {"CopyRect",
       [](TCanvas& c, TCanvas& s) { c.CopyRect(Rect(0, 0, 20, 20), s, Rect(0, 0, 20, 20)); }},
      {"Draw", [](TCanvas& c, TCanvas& s) { c.Draw(0, 0, s.Bitmap()); }},
      {"StretchDraw", [](TCanvas& c, TCanvas& s) { c.StretchDraw(Rect(20, 20, -2, -2), s.Bitmap()); }},
      {"BitBlt DSTINVERT",
       [](TCanvas& c, TCanvas&) { BitBlt(c, 0, 0, 20, 20, nullptr, 0, 0, DSTINVERT); }},
      {"BitBlt SRCAND mask",
       [](TCanvas& c, TCanvas& s) { BitBlt(c, 0, 0, 20, 20, &s, 0, 0, SRCAND); }},
  };
  return ops;
}

}  // namespace

TEST(Clip, EveryOperationStaysInsideTheClipRectangle) {
  // The clip covers columns 5 to 14 and rows 4 to 12.
  const TRect clip = Rect(5, 4, 15, 13);
  for (TPixelFormat f : {pf1bit, pf8bit, pf32bit}) {
    for (const Operation& op : Operations()) {
      auto target = MakeBitmap(20, 20, f);
      // The source always has a different format from the target (1 bit under a 32-bit target,
      // otherwise 32 bits), so copying operations also convert.
      auto source = MakeBitmap(20, 20, f == pf32bit ? pf1bit : pf32bit);
      source->Canvas().Brush().SetColor(clBlack);
      // An all-black source makes every copy leave marks on the white target.
      source->Canvas().FillRect(source->BoundsRect());
      TCanvas& c = target->Canvas();
      c.Brush().SetColor(clBlack);
      c.Font().SetName("Arial");
      c.Font().SetHeight(-20);
      c.SetClipRect(clip);
      std::vector<TRect> damage;
      // The handler is set after all setup, so only the operation's own reports are recorded.
      target->OnChange = [&](const TRect& r) { damage.push_back(r); };
      op.Draw(c, source->Canvas());

      bool changedInside = false;
      for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x) {
          // The target starts white, so any pixel that is not white was drawn.
          const bool changed = target->PixelColor(x, y) != clWhite;
          if (clip.Contains(x, y)) {
            changedInside |= changed;
          } else {
            EXPECT_FALSE(changed) << op.Name << " on " << FormatName(f) << " at " << x << "," << y;
          }
        }
      // Each operation must reach the clip, so one that clips everything away fails here.
      EXPECT_TRUE(changedInside) << op.Name << " on " << FormatName(f);
      ASSERT_FALSE(damage.empty()) << op.Name;
      for (const TRect& r : damage) {
        TRect inside;
        // A report lies within the clip exactly when intersecting it with the clip leaves it
        // unchanged.
        IntersectRect(inside, r, clip);
        EXPECT_EQ(inside, r) << op.Name << ": damage reported outside the clip";
      }
    }
  }
}

TEST(Clip, ClipRectReadsBackAndRestores) {
  auto b = MakeBitmap(30, 20, pf32bit);
  TCanvas& c = b->Canvas();
  EXPECT_EQ(c.ClipRect(), Rect(0, 0, 30, 20)) << "no clip: the whole bitmap";
  const TRect saved = c.ClipRect();
  c.SetClipRect(Rect(2, 3, 10, 12));
  EXPECT_EQ(c.ClipRect(), Rect(2, 3, 10, 12));
  // The clip reads back cut to the bitmap: (-5,-5,100,8) becomes (0,0,30,8).
  c.SetClipRect(Rect(-5, -5, 100, 8));
  EXPECT_EQ(c.ClipRect(), Rect(0, 0, 30, 8)) << "read back within the bitmap";
  // Restoring the saved full clip lets the fill reach the far corner (29,19).
  c.SetClipRect(saved);
  c.Brush().SetColor(clBlack);
  c.FillRect(b->BoundsRect());
  EXPECT_EQ(b->PixelColor(29, 19), clBlack);
  // A clip that misses the bitmap lets nothing through and reports no damage.
  int damageCalls = 0;
  b->OnChange = [&](const TRect&) { ++damageCalls; };
  // This clip lies wholly outside the 30 x 20 bitmap.
  c.SetClipRect(Rect(40, 40, 50, 50));
  c.Brush().SetColor(clRed);
  c.FillRect(b->BoundsRect());
  EXPECT_EQ(b->PixelColor(0, 0), clBlack);
  EXPECT_EQ(damageCalls, 0);
}
