// Where a rule line too wide for a frame is cut: between glyph clusters, as the text backend
// shapes them.

#include <string>

#include "tests/app/SaverTestSupport.h"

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

}  // namespace
