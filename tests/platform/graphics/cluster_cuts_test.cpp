// The cuts between glyph clusters of the committed table, which the text layouts of every
// system must give alike: the saver shortens and engraves rule lines at these places.

#include <gtest/gtest.h>

#include "platform/graphics/Text.h"
#include "tests/platform/graphics/ClusterCutsTable.h"

namespace {

TFont EngravingLike() {
  TFont font;
  font.SetName("Arial");
  font.SetHeight(-33);
  font.SetStyle(TFontStyles(fsBold));
  return font;
}

TEST(ClusterCuts, EveryLineOfTheTableIsCutBetweenItsClusters) {
  const std::vector<TClusterCutLine> lines = ReadClusterCuts();
  ASSERT_FALSE(lines.empty()) << "tests/platform/graphics/data/cluster_cuts.txt was not read";
  for (const TClusterCutLine& line : lines) {
    SCOPED_TRACE(line.Name);
    EXPECT_EQ(GlyphClusterStarts(EngravingLike(), line.Text), line.Starts);
  }
}

}  // namespace
