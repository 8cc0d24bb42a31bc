/*
 * Checks the client-side window frame in three layers: the geometry TFrameLayout::Around computes
 * for a content size, how a TClientFrame answers a script of pointer events, and what
 * PaintClientFrame writes into a bitmap of the outer size. The geometry and event tests are
 * table-driven, so a failing row is named by its case string or step index. The paint test first
 * fills the bitmap with a marker colour, so pixels the painter touched or skipped can be counted
 * afterwards.
 */
#include "platform/backends/wayland/ClientFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/wayland/ClientFramePaint.h"
#include "platform/graphics/Bitmap.h"

namespace {

// Each row gives a content size and the four rectangles expected. With 300 x 200 content the frame
// adds a 1-pixel border on every side and a 24-row title bar, giving an outer 302 x 226 with
// content starting at row 25.
TEST(ClientFrameTest, LaysTheFrameOutAroundContentOfTheAskedSize) {
  struct TCase {
    const char* Name;
    int32_t Width, Height;
    TRect Outer, TitleBar, CloseButton, Content;
  };
  // The close button is 24 pixels wide at the bar's right end, columns 277 to 301 for a 300-wide
  // bar. A narrower bar gives the button the whole bar. A zero or negative size still keeps the
  // border and the bar, so the outer is 2 x 26.
  const TCase cases[] = {
      {"a dialog", 300, 200, {0, 0, 302, 226}, {1, 1, 301, 25}, {277, 1, 301, 25}, {1, 25, 301, 225}},
      {"narrower than the close button: the button takes the whole bar",
       10, 5, {0, 0, 12, 31}, {1, 1, 11, 25}, {1, 1, 11, 25}, {1, 25, 11, 30}},
      {"no content: border and title bar alone", 0, 0, {0, 0, 2, 26}, {1, 1, 1, 25}, {1, 1, 1, 25}, {1, 25, 1, 25}},
      {"a negative size counts as none", -4, -4, {0, 0, 2, 26}, {1, 1, 1, 25}, {1, 1, 1, 25}, {1, 25, 1, 25}},
  };
  for (const TCase& c : cases) {
    TFrameLayout layout = TFrameLayout::Around(c.Width, c.Height);
    EXPECT_EQ(layout.Outer, c.Outer) << c.Name;
    EXPECT_EQ(layout.TitleBar, c.TitleBar) << c.Name;
    EXPECT_EQ(layout.CloseButton, c.CloseButton) << c.Name;
    EXPECT_EQ(layout.Content, c.Content) << c.Name;

    // The strips and the content tile the surface: every pixel once.
    uint64_t covered = uint64_t(layout.Content.Width()) * uint64_t(layout.Content.Height());
    std::vector<TRect> strips = layout.FrameStrips();
    for (size_t i = 0; i < strips.size(); ++i) {
      TRect overlap;
      // The content and every strip must be disjoint, and so must each pair of strips.
      EXPECT_FALSE(IntersectRect(overlap, strips[i], layout.Content)) << c.Name << ": strip " << i;
      for (size_t j = i + 1; j < strips.size(); ++j)
        EXPECT_FALSE(IntersectRect(overlap, strips[i], strips[j])) << c.Name << ": strips " << i << ", " << j;
      covered += uint64_t(strips[i].Width()) * uint64_t(strips[i].Height());
    }
    // With no overlap found above, equal areas mean no pixel of the outer rectangle is left out.
    // For the dialog the strips must cover 302 * 226 - 300 * 200 = 8252 pixels.
    EXPECT_EQ(covered, uint64_t(layout.Outer.Width()) * uint64_t(layout.Outer.Height())) << c.Name;
  }
}

// The coordinates are in the outer surface's space, where the content starts at (1, 25) and not at
// the origin.
TEST(ClientFrameTest, TellsWhichPartAPointIsOn) {
  // Outer 302 x 226: border at x 0 and 301, y 0 and 225; title bar rows 1-24; the close
  // button columns 277-300.
  TFrameLayout layout = TFrameLayout::Around(300, 200);
  struct TCase {
    int32_t X, Y;
    TFramePart Part;
  };
  // The probes straddle each boundary: x 276 against 277 is the edge between bar and button, rows
  // 24 and 25 the edge between bar and content, and 302, 226 or -1 lie past the outer rectangle.
  const TCase cases[] = {
      {0, 0, TFramePart::Border},       {1, 1, TFramePart::TitleBar},     {276, 24, TFramePart::TitleBar},
      {277, 1, TFramePart::CloseButton}, {300, 24, TFramePart::CloseButton}, {301, 12, TFramePart::Border},
      {1, 25, TFramePart::Content},     {300, 224, TFramePart::Content},  {150, 225, TFramePart::Border},
      {0, 100, TFramePart::Border},     {301, 100, TFramePart::Border},   {302, 12, TFramePart::Outside},
      {-1, 12, TFramePart::Outside},    {150, 226, TFramePart::Outside},  {150, -1, TFramePart::Outside},
  };
  for (const TCase& c : cases) EXPECT_EQ(layout.PartAt(c.X, c.Y), c.Part) << c.X << ", " << c.Y;
}

// Scripts of pointer events over a 300 x 200 frame and what the frame answers to each.
TEST(ClientFrameTest, ThePointerLightsTheCloseButtonMovesByTheTitleBarAndClosesOnAClick) {
  // The second argument to ButtonPressed tells the main button from any other: Press passes true
  // and PressOther passes false.
  enum TStep { Move, Leave, Press, PressOther, Release };
  // The expected answer to one step. Taken means the frame keeps the event from the program.
  // Repaint means the frame's look changed, Move that a window move should start, and Close that
  // the window should close.
  struct TAnswer {
    TStep Step;
    int32_t X, Y;
    bool Taken, Repaint, Move, Close;
  };
  struct TCase {
    const char* Name;
    std::vector<TAnswer> Script;
  };
  // One point inside each part of a 300 x 200 frame: x 288 lies in the close button's columns
  // 277-300, row 12 in the title bar, and (100, 100) in the content.
  constexpr int32_t closeX = 288, closeY = 12, titleX = 100, titleY = 12, contentX = 100, contentY = 100;
  const TCase cases[] = {
      {"the close button lights on entering it, once, and goes dark on leaving it",
       {{Move, contentX, contentY, false, false, false, false},
        {Move, closeX, closeY, true, true, false, false},
        {Move, closeX + 1, closeY, true, false, false, false},
        {Move, titleX, titleY, true, true, false, false},
        {Move, closeX, closeY, true, true, false, false},
        {Leave, 0, 0, false, true, false, false}}},
      {"a click on the close button closes",
       {{Move, closeX, closeY, true, true, false, false},
        {Press, closeX, closeY, true, true, false, false},
        {Release, closeX, closeY, true, true, false, true}}},
      {"a press on the close button released elsewhere does not close",
       {{Press, closeX, closeY, true, true, false, false},
        {Move, contentX, contentY, true, true, false, false},
        {Release, contentX, contentY, true, true, false, false},
        {Move, contentX, contentY, false, false, false, false}}},
      {"a press in the title bar moves the window", {{Press, titleX, titleY, true, false, true, false}}},
      {"a press on the border is the frame's and does nothing",
       {{Press, 0, 100, true, false, false, false}, {Release, 0, 100, true, false, false, false}}},
      {"a press in the content is the program's, with its release and the moves between",
       {{Press, contentX, contentY, false, false, false, false},
        {Release, closeX, closeY, false, false, false, false}}},
      {"another button on the close button does not close",
       {{Move, closeX, closeY, true, true, false, false},
        {PressOther, closeX, closeY, true, false, false, false},
        {Release, closeX, closeY, true, false, false, false}}},
      {"a press tells where the pointer is without a motion before it",
       {{Press, closeX, closeY, true, true, false, false}, {Press, titleX, titleY, true, true, false, false}}},
      {"a second press during the first is the frame's but starts nothing",
       {{Press, closeX, closeY, true, true, false, false},
        {PressOther, titleX, titleY, true, true, false, false},
        {Release, titleX, titleY, true, false, false, false},
        {Release, closeX, closeY, true, true, false, true}}},
      {"leaving the surface forgets the press",
       {{Press, closeX, closeY, true, true, false, false},
        {Leave, 0, 0, false, true, false, false},
        {Release, closeX, closeY, false, false, false, false}}},
  };
  for (const TCase& c : cases) {
    // A fresh frame for each case, so hover and press state from one script never carries into the
    // next.
    TClientFrame frame(300, 200);
    for (size_t i = 0; i < c.Script.size(); ++i) {
      const TAnswer& a = c.Script[i];
      TFrameResponse r;
      switch (a.Step) {
        case Move: r = frame.PointerMoved(a.X, a.Y); break;
        case Leave: r = frame.PointerLeft(); break;
        case Press: r = frame.ButtonPressed(a.X, a.Y, true); break;
        case PressOther: r = frame.ButtonPressed(a.X, a.Y, false); break;
        case Release: r = frame.ButtonReleased(a.X, a.Y); break;
      }
      // The case name and step index together point a failure at the exact event in its script.
      std::string where = std::string(c.Name) + ", step " + std::to_string(i);
      EXPECT_EQ(r.Taken, a.Taken) << where;
      EXPECT_EQ(r.Repaint, a.Repaint) << where;
      EXPECT_EQ(r.Move, a.Move) << where;
      EXPECT_EQ(r.Close, a.Close) << where;
    }
  }
}

// The frame paints its strips and never the program's pixels; the close button's look
// follows the pointer and the title shows in the bar.
TEST(ClientFrameTest, PaintsTheFrameAroundTheContentLeavingTheContentAlone) {
  // A colour the painter is not expected to use, so any pixel still equal to it was left
  // untouched.
  constexpr uint32_t kMarker = 0x00123456u;
  TClientFrame frame(200, 80);
  const TFrameLayout& layout = frame.Layout();
  // Each call paints a fresh outer-size bitmap with the frame's current hover state, so painting
  // before and after PointerMoved gives two looks to compare.
  auto paint = [&](const std::string& title) {
    auto bitmap = std::make_unique<TBitmap>(layout.Outer.Width(), layout.Outer.Height());
    for (int32_t y = 0; y < bitmap->Height(); ++y) {
      auto* row = reinterpret_cast<uint32_t*>(bitmap->WritableScanLine(y));
      std::fill(row, row + bitmap->Width(), kMarker);
    }
    PaintClientFrame(*bitmap, frame, title);
    return bitmap;
  };
  auto pixel = [](const TBitmap& b, int32_t x, int32_t y) {
    return reinterpret_cast<const uint32_t*>(b.ScanLine(y))[x];
  };
  // Counts the pixels in area for which the predicate holds.
  auto count = [&](const TBitmap& b, const TRect& area, auto&& wanted) {
    int n = 0;
    for (int32_t y = area.Top; y < area.Bottom; ++y)
      for (int32_t x = area.Left; x < area.Right; ++x) n += wanted(pixel(b, x, y)) ? 1 : 0;
    return n;
  };

  // Painted before any pointer event, so the close button shows its unlit look.
  auto darkBitmap = paint("Tolvan Hallbrook");
  const TBitmap& dark = *darkBitmap;
  const TRect& c = layout.Content;
  EXPECT_EQ(count(dark, c, [&](uint32_t p) { return p == kMarker; }), c.Width() * c.Height()) << "content drawn over";
  for (const TRect& strip : layout.FrameStrips())
    EXPECT_EQ(count(dark, strip, [&](uint32_t p) { return p == kMarker; }), 0) << "frame pixels left unpainted";

  // The bar's top-left pixel stands for the bar's background colour in the checks that follow.
  const uint32_t bar = pixel(dark, layout.TitleBar.Left, layout.TitleBar.Top);
  // The part of the bar left of the close button, where the title goes, so the button's own pixels
  // never count as text.
  TRect titleArea{layout.TitleBar.Left, layout.TitleBar.Top, layout.CloseButton.Left, layout.TitleBar.Bottom};
  EXPECT_GT(count(dark, titleArea, [&](uint32_t p) { return p != bar; }), 20) << "no title drawn";
  // With an empty title the same area must be all background, which shows that the count above
  // came from the text.
  auto untitled = paint("");
  EXPECT_EQ(count(*untitled, titleArea, [&](uint32_t p) { return p != bar; }), 0);

  // A point two pixels inside the button's corner puts the pointer on it, so the next paint shows
  // the lit look.
  frame.PointerMoved(layout.CloseButton.Left + 2, layout.CloseButton.Top + 2);
  auto litBitmap = paint("Tolvan Hallbrook");
  const TBitmap& lit = *litBitmap;
  const TRect& button = layout.CloseButton;
  // Lighting may change only the button: every pixel of the title area must match the unlit paint.
  int changedTitle = 0;
  for (int32_t y = titleArea.Top; y < titleArea.Bottom; ++y)
    for (int32_t x = titleArea.Left; x < titleArea.Right; ++x) changedTitle += pixel(lit, x, y) != pixel(dark, x, y);
  EXPECT_EQ(changedTitle, 0) << "lighting the button changed the title";
  EXPECT_EQ(pixel(dark, button.Left, button.Top), bar) << "the button is dark on the bar";
  EXPECT_NE(pixel(lit, button.Left, button.Top), bar) << "the button does not light";
  // The cross shows in both looks: its middle differs from the button's corner.
  const int32_t midX = (button.Left + button.Right) / 2, midY = (button.Top + button.Bottom) / 2;
  EXPECT_NE(pixel(dark, midX, midY), pixel(dark, button.Left, button.Top));
  EXPECT_NE(pixel(lit, midX, midY), pixel(lit, button.Left, button.Top));
}

}  // namespace
