// The saver started beside rule-lines files that are not what they should be. Whatever the
// file, it starts, keeps running, keeps its indexes in range and never makes a frame wider
// than a frame's 16-bit width can hold.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/app/BadLivingTestSupport.h"

namespace {

namespace fs = std::filesystem;

std::string EveryByteThreeTimes() {
  std::string bytes;
  for (int round = 0; round < 3; ++round) {
    for (int b = 0; b < 256; ++b) bytes += char(b);
  }
  return bytes;
}

std::string HundredThousandLines() {
  std::string text = "Helpdesk\n";
  for (int i = 0; i < 100000; ++i) text += "Rule " + std::to_string(i) + "\n";
  return text;
}

TEST_F(BadLivingTest, AnyFileLetsTheSaverRun) {
  struct TCase {
    const char* Name;
    std::function<void(const fs::path&)> Make;
    int RuleLines;  // -1: the fall-back texts
  };
  auto write = [this](std::string text) { return [this, text](const fs::path&) { WriteLiving(text); }; };
  const TCase cases[] = {
      {"empty file", write(""), 0},
      {"only a banner line", write("Helpdesk 555 0100\n"), 0},
      {"100000 lines", write(HundredThousandLines()), 100000},
      {"bytes 0 to 255 with NUL", write(EveryByteThreeTimes()), 6},
      {"CR LF, lone CR and LF mixed", write("Help\r\nOne\rTwo\n\r\nThree\r"), 4},
      {"a directory", [](const fs::path& p) { fs::create_directory(p); }, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ExpectRunsWith(c.Make, c.RuleLines);
  }
}

// A megabyte of text on one line, as banner and as rule line: each is cut to what fits in a
// frame before it becomes a bitmap, and no more than that.
TEST_F(BadLivingTest, ALineTooWideForAFrameIsCutToTheWidestThatFits) {
  std::string huge;
  while (huge.size() < (1u << 20)) huge += "Wear boots \xC3\xA9 ";
  WriteLiving(huge + "\n" + huge + "\nShort line\n");
  StartSaver();
  const int32_t banner = WidestFrame(*Saver().spriteHelpdesk);
  EXPECT_LE(banner, kMaxFrameWidth);
  EXPECT_GT(banner, kMaxFrameWidth - 200) << "the banner was cut far shorter than needed";

  World->RunFor(1500);
  ASSERT_EQ(Saver().LineIndex, 0);
  const int32_t sentence = WidestFrame(*Saver().Sentence);
  EXPECT_LE(sentence, kMaxFrameWidth);
  EXPECT_GT(sentence, kMaxFrameWidth - 300) << "the line was cut far shorter than needed";
  EXPECT_LE(Saver().Sentence->FrameList().ImageStrip().Width(), kMaxFrameWidth);
  RunAMinuteChecked();
}

}  // namespace
