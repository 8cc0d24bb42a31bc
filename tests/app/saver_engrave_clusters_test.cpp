// Where a rule line too wide for a frame is cut: between glyph clusters, as the text backend
// shapes them; and a line in several scripts engraved with every letter from a face that has
// it.

#include <algorithm>
#include <string>

#include "platform/graphics/Text.h"
#include "tests/app/SaverTestSupport.h"
#include "tests/platform/graphics/ClusterCutsTable.h"

namespace {

TEST_F(SaverTest, ALongLineIsCutBetweenGlyphClusters) {
  WriteLiving("Helpdesk\nRule\n");
  StartSaver();
  // Devanagari la with its vowel sign i is one cluster, the sign drawn with its own advance:
  // a cut between them would leave the consonant without its vowel. The W's before them move
  // where the width limit falls.
  std::string syllables;
  for (int i = 0; i < 1500; ++i) syllables += "\xE0\xA4\xB2\xE0\xA4\xBF";
  for (int pad = 0; pad < 8; ++pad) {
    const std::string text = std::string(size_t(pad), 'W') + syllables;
    Saver().PrepareSentence(text);
    const std::string& shown = Saver().lblFont->Caption();
    ASSERT_LT(shown.size(), text.size());
    EXPECT_EQ((shown.size() - size_t(pad)) % 6, 0u) << pad << " W's: cut inside a syllable";
  }
}

TEST_F(SaverTest, ARuleLineInFourScriptsIsEngravedWhole) {
  const TClusterCutLine line = ClusterCutLine("a rule line in four scripts");
  ASSERT_FALSE(line.Text.empty()) << "not in tests/platform/graphics/data/cluster_cuts.txt";
  WriteLiving("Helpdesk\n" + line.Text + "\n");
  StartSaver();
  Saver().PrepareSentence(line.Text);
  EXPECT_EQ(Saver().lblFont->Caption(), line.Text);
  const TFont& font = Saver().lblFont->Font();
  EXPECT_FALSE(DrawsMissingGlyphs(font, line.Text)) << "a letter engraved as the missing-glyph box";
  EXPECT_EQ(GlyphClusterStarts(font, line.Text), line.Starts);

  // Too long for a frame, it is cut at one of those cluster starts.
  std::string repeated;
  std::vector<size_t> starts;
  while (repeated.size() < 20000) {
    for (size_t start : line.Starts) starts.push_back(repeated.size() + start);
    repeated += line.Text;
  }
  Saver().PrepareSentence(repeated);
  const std::string& shown = Saver().lblFont->Caption();
  ASSERT_LT(shown.size(), repeated.size());
  EXPECT_EQ(repeated.compare(0, shown.size(), shown), 0);
  EXPECT_TRUE(std::binary_search(starts.begin(), starts.end(), shown.size())) << "cut at byte " << shown.size();
}

}  // namespace
