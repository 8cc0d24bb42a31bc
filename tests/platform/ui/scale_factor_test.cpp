/*
 * Checks two choices of scale factor. The first takes a setting and three desktop sources in
 * order; the first source that gives a usable whole factor from 1 to 8, rounded with halves down,
 * wins, and 1 is used when none does. The second keeps the factor for an embedded preview small
 * enough that the screen divided by it stays at least 320 by 240.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/ScaleFactor.h"

namespace {

// One row: a reason printed on failure, the four source strings, and the expected factor.
struct TFactorCase {
  const char* Why;
  TScaleSources Sources;
  int32_t Factor;
};

// Sources are {setting, GDK_SCALE, QT_SCALE_FACTOR, Xft.dpi}.
const TFactorCase kFactorCases[] = {
    {"nothing anywhere", {"", "", "", ""}, 1},
    {"the setting wins over every desktop source", {"3", "2", "4", "192"}, 3},
    {"a setting of 0 asks the desktop", {"0", "2", "", ""}, 2},
    {"GDK_SCALE before QT_SCALE_FACTOR", {"", "2", "3", ""}, 2},
    {"QT_SCALE_FACTOR before Xft.dpi", {"", "", "3", "96"}, 3},
    {"Xft.dpi last, divided by 96", {"", "", "", "192"}, 2},
    {"Xft.dpi of a plain desktop", {"", "", "", "96"}, 1},
    {"a half goes down", {"", "1.5", "", ""}, 1},
    {"2.5 goes down too", {"", "2.5", "", ""}, 2},
    {"above a half goes up", {"", "1.6", "", ""}, 2},
    {"below a half goes down", {"", "2.4", "", ""}, 2},
    {"Xft.dpi 144 is 1.5, down", {"", "", "", "144"}, 1},
    {"Xft.dpi 168 is 1.75, up", {"", "", "", "168"}, 2},
    {"blanks around a value", {" 2 ", "", "", ""}, 2},
    {"8 is the most", {"8", "", "", ""}, 8},
    {"a setting above 8 is passed over", {"9", "2", "", ""}, 2},
    {"a negative setting is passed over", {"-2", "", "3", ""}, 3},
    {"a word is passed over", {"big", "", "", "192"}, 2},
    {"trailing junk is passed over", {"2x", "3", "", ""}, 3},
    {"GDK_SCALE of 0 is passed over", {"", "0", "2", ""}, 2},
    {"a value rounding to 0 is passed over", {"", "0.3", "2", ""}, 2},
    {"NaN is passed over", {"", "nan", "2", ""}, 2},
    {"infinity is passed over", {"", "inf", "", "192"}, 2},
    {"a hexadecimal number is passed over", {"", "0x2", "3", ""}, 3},
    {"two numbers are passed over", {"", "2 3", "", ""}, 1},
    {"a huge Xft.dpi is passed over", {"", "", "", "10000"}, 1},
    {"a zero Xft.dpi is passed over", {"", "", "", "0"}, 1},
    {"a bad last source leaves 1", {"", "", "", "dpi"}, 1},
};

// Halves go down: 1.5 gives 1 and 2.5 gives 2, while 1.6 gives 2. Xft.dpi is divided by 96, so 168
// is 1.75 and gives 2, and 144 is 1.5 and gives 1.
TEST(ScaleFactor, FirstUsableSourceRoundedWithHalvesDown) {
  for (const TFactorCase& c : kFactorCases) EXPECT_EQ(ChooseScaleFactor(c.Sources), c.Factor) << c.Why;
}

TEST(ScaleFactor, PreviewKeepsAtLeast320By240) {
  struct TCase {
    int32_t Scale;
    TScreenSize Size;
    int32_t Factor;
  };
  const TCase cases[] = {
      {2, {1280, 960}, 2},  // exactly 640 x 480
      {4, {1280, 960}, 4},  // exactly 320 x 240
      {5, {1280, 960}, 4},  // 256 x 192 at 5 is too small
      {3, {640, 480}, 2},   // 214 x 160 at 3; 320 x 240 at 2
      {2, {638, 480}, 1},   // 319 wide
      {2, {639, 480}, 2},   // 320 wide, the last column half shown
      {2, {1280, 478}, 1},  // the height alone decides: 239 high
      {2, {200, 150}, 1},   // a small preview is drawn at 1
      {1, {3840, 2160}, 1},
  };
  // 4 keeps 1280 by 960 at exactly 320 by 240, so 5 falls back to 4. 639 at 2 is 319.5 columns and
  // counts as 320, while 638 gives 319 and falls to 1.
  for (const TCase& c : cases)
    EXPECT_EQ(EmbeddedScaleFactor(c.Scale, c.Size), c.Factor)
        << c.Scale << " on " << c.Size.Width << "x" << c.Size.Height;
}

}  // namespace
