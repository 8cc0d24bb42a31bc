// The painter gives a canvas back every piece of its state, at every level, however the
// drawing in between ends, and moves its own drawing by its origin.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "graphics_test_util.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/RasterOps.h"

using namespace gfxtest;

namespace {

// One piece of state: Set puts variant 1, 2 or 3 of it in place, Read tells it as text.
struct StateKind {
  const char* Name;
  // n must be 1, 2 or 3; the copy mode indexes its table with n - 1.
  std::function<void(TPainter&, int)> Set;
  std::function<std::string(const TPainter&)> Read;
};

std::string Text(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
         std::to_string(r.Bottom);
}

const std::vector<StateKind>& Kinds() {
  static const std::vector<StateKind> kinds = {
      {"clip",
       [](TPainter& p, int n) { p.Canvas().SetClipRect({n, n, 10 + n, 8 + n}); },
       [](const TPainter& p) {
         // Without a clip this reads "none", so a level with no clip differs from one clipped to
         // the bitmap's bounds.
         return p.Canvas().HasClip() ? Text(p.Canvas().ClipRect()) : std::string("none");
       }},
      {"origin", [](TPainter& p, int n) { p.Translate(n, 2 * n); },
       [](const TPainter& p) { return std::to_string(p.Origin().X) + "," + std::to_string(p.Origin().Y); }},
      {"copy mode",
       [](TPainter& p, int n) {
         const TCopyMode modes[] = {cmSrcAnd, cmSrcPaint, cmDstInvert};
         p.Canvas().SetCopyMode(modes[n - 1]);
       },
       [](const TPainter& p) { return std::to_string(p.Canvas().CopyMode()); }},
      {"background colour", [](TPainter& p, int n) { p.Canvas().SetBkColor(TColor(n * 0x10)); },
       [](const TPainter& p) { return std::to_string(p.Canvas().BkColor()); }},
      {"text colour", [](TPainter& p, int n) { p.Canvas().SetTextColor(TColor(n * 0x20)); },
       [](const TPainter& p) { return std::to_string(p.Canvas().TextColor()); }},
      {"brush",
       [](TPainter& p, int n) {
         p.Canvas().Brush().SetColor(TColor(n * 0x30));
         // The colour alone already differs between variants; the style adds a second field that
         // must also come back.
         p.Canvas().Brush().SetStyle(n == 2 ? bsClear : bsSolid);
       },
       [](const TPainter& p) {
         return std::to_string(p.Canvas().Brush().Color()) + "/" + std::to_string(p.Canvas().Brush().Style());
       }},
      {"pen",
       [](TPainter& p, int n) {
         p.Canvas().Pen().SetColor(TColor(n * 0x40));
         p.Canvas().Pen().SetWidth(n + 1);
         p.Canvas().Pen().SetStyle(n == 2 ? psClear : psDot);
       },
       [](const TPainter& p) {
         const TPen& pen = p.Canvas().Pen();
         return std::to_string(pen.Color()) + "/" + std::to_string(pen.Width()) + "/" + std::to_string(pen.Style());
       }},
      {"font",
       [](TPainter& p, int n) {
         TFont& font = p.Canvas().Font();
         font.SetName("Font " + std::to_string(n));
         font.SetHeight(-10 - n);
         font.SetStyle(n == 2 ? fsBold : fsItalic);
         font.SetColor(TColor(n * 0x50));
       },
       [](const TPainter& p) {
         const TFont& font = p.Canvas().Font();
         return font.Name() + "/" + std::to_string(font.Height()) + "/" + std::to_string(font.Style()) + "/" +
                std::to_string(font.Color());
       }},
  };
  return kinds;
}

class PainterTest : public ::testing::Test {
 protected:
  TBitmap Bitmap{20, 12, pf32bit};
};

TEST_F(PainterTest, RestoreGivesBackEachSavedLevel) {
  for (const StateKind& kind : Kinds()) {
    SCOPED_TRACE(kind.Name);
    TPainter painter(Bitmap.Canvas());
    std::string levels[4];
    levels[0] = kind.Read(painter);
    for (int n = 1; n <= 3; ++n) {
      // Save returns the number of levels held before it, 0, 1 and 2 here.
      EXPECT_EQ(painter.Save(), size_t(n - 1));
      kind.Set(painter, n);
      levels[n] = kind.Read(painter);
      // Unequal neighbours keep a restore that did nothing from passing by chance.
      ASSERT_NE(levels[n], levels[n - 1]) << "the variants must differ";
    }
    for (int n = 2; n >= 0; --n) {
      painter.Restore();
      EXPECT_EQ(kind.Read(painter), levels[n]) << "level " << n;
    }
    EXPECT_EQ(painter.SavedLevels(), 0u);
    // The stack is empty, so this Restore must be a no-op.
    painter.Restore();  // nothing saved: nothing changes
    EXPECT_EQ(kind.Read(painter), levels[0]);
  }
}

// The canvas outlives the painter: whatever was changed or saved on the way, the painter's
// end, or a block's end by an exception, gives it back the state it had.
TEST_F(PainterTest, EveryWayOutRestoresWhatWasFound) {
  const struct Exit {
    const char* Name;
    // Run changes state on the given painter and leaves it by one way; the test then reads the
    // canvas after the painter is gone.
    std::function<void(TPainter&, const StateKind&)> Run;
  } exits[] = {
      {"painter ends with levels saved",
       [](TPainter& p, const StateKind& kind) {
         kind.Set(p, 1);
         p.Save();
         kind.Set(p, 2);
         // The painter is destroyed holding two levels, and its end must undo both as well as the
         // unsaved change made before them.
         p.Save();
       }},
      {"exception out of a saved block",
       [](TPainter& p, const StateKind& kind) {
         try {
           // The guard saves a level here and its destructor restores it as the exception unwinds.
           TPainterSave save(p);
           kind.Set(p, 1);
           throw std::runtime_error("drawing failed");
         } catch (const std::runtime_error&) {
         }
       }},
      {"saved block that restored its own level early",
       [](TPainter& p, const StateKind& kind) {
         TPainterSave outer(p);
         kind.Set(p, 1);
         {
           TPainterSave inner(p);
           kind.Set(p, 2);
           p.Restore();  // the inner level, by hand: the inner guard must not pop the outer's
           kind.Set(p, 3);
         }
       }},
  };
  for (const StateKind& kind : Kinds()) {
    // The origin is not canvas state, so the outer painter would not see it.
    if (std::string(kind.Name) == "origin") continue;  // the painter's own, read below
    for (const Exit& exit : exits) {
      SCOPED_TRACE(std::string(kind.Name) + ": " + exit.Name);
      // A second painter on the same canvas, made first, reads the state as it was and again after
      // the inner painter is gone.
      TPainter outside(Bitmap.Canvas());
      const std::string before = kind.Read(outside);
      {
        TPainter painter(Bitmap.Canvas());
        exit.Run(painter, kind);
        // Only the first exit still holds its levels at this point; the others must already be
        // back through their guards.
        if (std::string(exit.Name) != "painter ends with levels saved") {
          EXPECT_EQ(kind.Read(painter), before);
        }
      }
      EXPECT_EQ(kind.Read(outside), before);
    }
  }
}

// A canvas without a clip follows its bitmap's size; one given back a clip would not.
TEST_F(PainterTest, ACanvasWithoutAClipGetsNoneBack) {
  {
    TPainter painter(Bitmap.Canvas());
    // The canvas had no clip, so the painter's narrowing gives it one.
    painter.IntersectClip({2, 2, 8, 8});
    EXPECT_EQ(Bitmap.Canvas().ClipRect(), (TRect{2, 2, 8, 8}));
  }
  // With no clip given back, the canvas's clip follows the new size, 30 by 15.
  EXPECT_FALSE(Bitmap.Canvas().HasClip());
  Bitmap.SetSize(30, 15);
  EXPECT_EQ(Bitmap.Canvas().ClipRect(), (TRect{0, 0, 30, 15}));
}

TEST_F(PainterTest, TranslatedClipNarrowsTheClipInForce) {
  Bitmap.Canvas().SetClipRect({0, 0, 12, 10});
  TPainter painter(Bitmap.Canvas());
  painter.Translate(5, 3);
  // In canvas terms this is {5,3,105,7}, cut by the clip in force {0,0,12,10} to {5,3,12,7}. Read
  // through the painter it is {0,0,7,4}.
  painter.IntersectClip({0, 0, 100, 4});
  EXPECT_EQ(Bitmap.Canvas().ClipRect(), (TRect{5, 3, 12, 7}));
  EXPECT_EQ(painter.ClipRect(), (TRect{0, 0, 7, 4}));
  // SetClip replaces the narrowed clip rather than cutting it further: {-5,-3,1,1} moved by (5,3)
  // is {0,0,6,4}, whereas cutting it with {5,3,12,7} would give {5,3,6,4}.
  painter.SetClip({-5, -3, 1, 1});
  EXPECT_EQ(Bitmap.Canvas().ClipRect(), (TRect{0, 0, 6, 4}));
}

// Each operation through a painter moved by (3, 2) gives the pixels the canvas gives at the
// moved place; clipped the same way, so that nothing is drawn outside the moved clip.
TEST_F(PainterTest, TheOriginMovesEveryOperation) {
  TBitmap source(6, 4, pf32bit);
  source.Canvas().Brush().SetColor(clRed);
  source.Canvas().FillRect({1, 1, 5, 3});
  struct Operation {
    const char* Name;
    std::function<void(TPainter&)> Painted;
    std::function<void(TCanvas&)> Direct;  // the same at canvas coordinates
  };
  // Each Direct is its Painted shifted by (3,2). For example, FillRect {-1,0,5,4} becomes
  // {2,2,8,6}, Draw at (1,1) becomes (4,3) and TextOut at (0,-1) becomes (3,1).
  const Operation operations[] = {
      {"FillRect", [](TPainter& p) { p.FillRect({-1, 0, 5, 4}); }, [](TCanvas& c) { c.FillRect({2, 2, 8, 6}); }},
      {"CopyRect", [&](TPainter& p) { p.CopyRect({0, 0, 6, 4}, source.Canvas(), {0, 0, 6, 4}); },
       [&](TCanvas& c) { c.CopyRect({3, 2, 9, 6}, source.Canvas(), {0, 0, 6, 4}); }},
      {"Draw", [&](TPainter& p) { p.Draw(1, 1, source); }, [&](TCanvas& c) { c.Draw(4, 3, source); }},
      {"BitBlt", [&](TPainter& p) { p.BitBlt(0, 0, 6, 4, &source.Canvas(), 0, 0, SRCCOPY); },
       [&](TCanvas& c) { BitBlt(c, 3, 2, 6, 4, &source.Canvas(), 0, 0, SRCCOPY); }},
      {"TextOut", [](TPainter& p) { p.TextOut(0, -1, "Wg"); }, [](TCanvas& c) { c.TextOut(3, 1, "Wg"); }},
  };
  for (const Operation& op : operations) {
    for (bool clipped : {false, true}) {
      SCOPED_TRACE(std::string(op.Name) + (clipped ? ", clipped" : ""));
      TBitmap painted(20, 12, pf32bit), direct(20, 12, pf32bit);
      // Both bitmaps get the same brush and font colours, so FillRect and TextOut draw the same
      // colours on each side.
      for (TBitmap* b : {&painted, &direct}) {
        b->Canvas().Brush().SetColor(clNavy);
        b->Canvas().Font().SetColor(clBlack);
      }
      {
        TPainter painter(painted.Canvas());
        painter.Translate(3, 2);
        // The painter clip {1,1,3,3} moved by (3,2) is the {4,3,6,5} set on the direct canvas
        // below.
        if (clipped) painter.IntersectClip({1, 1, 3, 3});
        op.Painted(painter);
      }
      if (clipped) direct.Canvas().SetClipRect({4, 3, 6, 5});
      op.Direct(direct.Canvas());
      EXPECT_EQ(Colors(painted), Colors(direct));
      // Comparing with an untouched bitmap keeps an operation that drew nothing on both sides from
      // passing.
      EXPECT_NE(Colors(painted), Colors(TBitmap(20, 12, pf32bit))) << "drew nothing";
    }
  }
}

}  // namespace
