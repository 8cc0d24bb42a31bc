/*
 * Tests the shared sprite base through TBoxSprite, a fixed-size subclass that logs its SetX and
 * SetY calls. The tests cover the starting state, the 16-bit storage of coordinates, how SetLeft
 * and SetTop are routed, and bounds with intersection.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/Sprsqnce.h"

namespace {

// A sprite of a fixed size that records which setter ran.
class TBoxSprite : public TVSprite {
 public:
  TBoxSprite(int32_t width, int32_t height) : TVSprite(nullptr), Width(width), Height(height) {}
  void SetX(int32_t Value) override {
    Calls.push_back("SetX " + std::to_string(Value));
    TVSprite::SetX(Value);
  }
  void SetY(int32_t Value) override {
    Calls.push_back("SetY " + std::to_string(Value));
    TVSprite::SetY(Value);
  }
  // GetBounds and Intersects take the size from these two, so changing Width or Height changes the
  // bounds at once.
  int32_t GetWidth() const override { return Width; }
  int32_t GetHeight() const override { return Height; }
  void DrawTo(TCanvas&, int32_t, int32_t, const TRect&) override {}
  void DrawScaledTo(TCanvas&, int32_t, int32_t, const TRect&, double) override {}

  int32_t Width, Height;
  std::vector<std::string> Calls;
};

TEST(VSprite, StartsHiddenAtTheOrigin) {
  TBoxSprite s(1, 1);
  EXPECT_FALSE(s.Visible());
  EXPECT_EQ(s.GetX(), 0);
  EXPECT_EQ(s.GetY(), 0);
  EXPECT_EQ(s.GetZ(), 0);
}

// Values wrap into 16 bits: 40000 - 65536 = -25536, -32769 + 65536 = 32767, and 65536 becomes 0.
TEST(VSprite, KeepsSixteenBitsOfEachCoordinate) {
  struct Case {
    int32_t value, stored;
  } cases[] = {{40000, -25536}, {-32768, -32768}, {32767, 32767}, {65536, 0}, {-32769, 32767}};
  for (const Case& c : cases) {
    TBoxSprite s(1, 1);
    s.SetX(c.value);
    s.SetY(c.value);
    s.SetZ(c.value);
    EXPECT_EQ(s.GetX(), c.stored) << c.value;
    EXPECT_EQ(s.GetY(), c.stored) << c.value;
    EXPECT_EQ(s.GetZ(), c.stored) << c.value;
  }
}

// The log shows that SetLeft and SetTop call the virtual SetX and SetY, so an override in a
// subclass sees them.
TEST(VSprite, LeftAndTopGoThroughTheOverriddenSetters) {
  TBoxSprite s(1, 1);
  s.SetLeft(7);
  s.SetTop(9);
  EXPECT_EQ(s.Calls, (std::vector<std::string>{"SetX 7", "SetY 9"}));
  EXPECT_EQ(s.GetLeft(), 7);
  EXPECT_EQ(s.GetTop(), 9);
}

// Bounds run from (X, Y) to (X + width, Y + height), with the right and bottom edges excluded: 10
// + 5 = 15 and 20 + 4 = 24. A rect that only touches an edge therefore misses, and one that shares
// a single pixel hits.
TEST(VSprite, BoundsAndIntersection) {
  TBoxSprite s(5, 4);
  s.SetX(10);
  s.SetY(20);
  EXPECT_EQ(s.GetBounds(), (TRect{10, 20, 15, 24}));
  struct Case {
    TRect area;
    bool hit;
  } cases[] = {
      {{15, 20, 30, 30}, false},  // touches the right edge only
      {{0, 24, 30, 30}, false},   // touches the bottom edge only
      {{0, 0, 10, 100}, false},   // touches the left edge only
      {{14, 23, 30, 30}, true},   // shares the bottom-right pixel
      {{0, 0, 11, 21}, true},     // shares the top-left pixel
      {{11, 21, 12, 22}, true},   // inside
      {{0, 0, 100, 100}, true},   // all around
      {{12, 22, 12, 30}, false},  // an empty area
  };
  for (const Case& c : cases) {
    EXPECT_EQ(s.Intersects(c.area), c.hit)
        << c.area.Left << "," << c.area.Top << "," << c.area.Right << "," << c.area.Bottom;
  }
}

// A negative width or height gives empty bounds, and empty bounds hit nothing, even an area all
// around the origin.
TEST(VSprite, ANegativeSizeIntersectsNothing) {
  TBoxSprite s(-1, 4);
  EXPECT_TRUE(s.GetBounds().IsEmpty());
  EXPECT_FALSE(s.Intersects({-100, -100, 100, 100}));
  s.Width = 5;
  s.Height = -1;
  EXPECT_FALSE(s.Intersects({-100, -100, 100, 100}));
}

}  // namespace
