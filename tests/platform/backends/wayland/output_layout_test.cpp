/*
 * Checks LayOutOutputs against a table. Each output is given in desktop coordinates, with a flag
 * that is false while the output is still being announced. The layout is expected to hold each
 * output's place on the screen, the screen's size and the primary rectangle.
 */
#include "platform/backends/wayland/OutputLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(OutputLayoutTest, PlacesOutputsFromTheScreensOriginAndPutsTheSceneAtTheDesktopsOrigin) {
  struct TCase {
    const char* Name;
    std::vector<TOutputPlace> Outputs;
    std::vector<TRect> Places;
    int32_t Width, Height;
    TRect Primary;
  };
  // In the "left of the origin" case, every output shifts by +1920 so that the leftmost one starts
  // at 0, giving 3200 x 1080. The output at the desktop's origin, now at 1920,0, is the primary.
  // An output that is not yet announced gets an empty place and adds no size.
  const TCase cases[] = {
      {"one", {{{0, 0, 1280, 720}, true}}, {{0, 0, 1280, 720}}, 1280, 720, {0, 0, 1280, 720}},
      {"side by side, the origin first",
       {{{0, 0, 1280, 720}, true}, {{1280, 0, 3200, 1080}, true}},
       {{0, 0, 1280, 720}, {1280, 0, 3200, 1080}},
       3200, 1080, {0, 0, 1280, 720}},
      {"an output left of the desktop's origin moves the screen, the scene stays at the origin",
       {{{-1920, 0, 0, 1080}, true}, {{0, 0, 1280, 720}, true}},
       {{0, 0, 1920, 1080}, {1920, 0, 3200, 720}},
       3200, 1080, {1920, 0, 3200, 720}},
      {"above the origin",
       {{{0, -768, 1024, 0}, true}, {{0, 0, 1280, 720}, true}},
       {{0, 0, 1024, 768}, {0, 768, 1280, 1488}},
       1280, 1488, {0, 768, 1280, 1488}},
      {"none at the origin: the first announced",
       {{{100, 50, 1380, 770}, true}, {{1380, 0, 2660, 720}, true}},
       {{0, 50, 1280, 770}, {1280, 0, 2560, 720}},
       2560, 770, {0, 50, 1280, 770}},
      {"one still being announced takes no place",
       {{{0, 0, 1280, 720}, true}, {{1280, 0, 3200, 1080}, false}},
       {{0, 0, 1280, 720}, {}},
       1280, 720, {0, 0, 1280, 720}},
      {"no outputs", {}, {}, 0, 0, {}},
  };
  for (const TCase& c : cases) {
    TOutputLayout layout = LayOutOutputs(c.Outputs);
    // The case's Name labels each failure.
    EXPECT_EQ(layout.Places, c.Places) << c.Name;
    EXPECT_EQ(layout.Monitors.Size.Width, c.Width) << c.Name;
    EXPECT_EQ(layout.Monitors.Size.Height, c.Height) << c.Name;
    EXPECT_EQ(layout.Monitors.Primary, c.Primary) << c.Name;
  }
}

}  // namespace
