// The saver started beside rule-lines files that are not what they should be. Whatever the
// file, it starts, keeps running, keeps its indexes in range and never makes a frame wider
// than a frame's 16-bit width can hold.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Tolvsent.h"
#include "app/rulelines/RuleLines.h"
#include "tests/app/SaverTestSupport.h"

namespace {

namespace fs = std::filesystem;

class BadLivingTest : public SaverTest {
 protected:
  fs::path LivingPath() const { return Root / "Living.txt"; }

  // A minute of virtual time, with what must hold checked after every tick.
  void RunAMinuteChecked() {
    const int64_t end = World->Now() + 60000;
    while (World->Now() < end) {
      ASSERT_TRUE(World->AdvanceToNextTimer());
      ASSERT_FALSE(Ended()) << "at " << World->Now() << " ms";
      const TfrmScreensaver& saver = Saver();
      ASSERT_GE(saver.LineIndex, -1);
      ASSERT_LT(saver.LineIndex, saver.RuleLines->Count());
      ASSERT_GE(saver.SlotIndex, -1);
      ASSERT_LT(saver.SlotIndex, std::max(SlotCount, 0));
      ASSERT_LE(saver.Sentence->FrameList().Count(), 1);
    }
  }

  static int32_t WidestFrame(const TSprite& Sprite) {
    int32_t widest = 0;
    for (int i = 0; i < Sprite.FrameList().Count(); ++i)
      widest = std::max(widest, Sprite.FrameList().Frames(i)->FrameWidth());
    return widest;
  }
};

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
    bool NeedsNonRoot = false;
  };
  auto write = [this](std::string text) { return [this, text](const fs::path&) { WriteLiving(text); }; };
  const TCase cases[] = {
      {"empty file", write(""), 0},
      {"only a banner line", write("Helpdesk 555 0100\n"), 0},
      {"100000 lines", write(HundredThousandLines()), 100000},
      {"bytes 0 to 255 with NUL", write(EveryByteThreeTimes()), 6},
      {"CR LF, lone CR and LF mixed", write("Help\r\nOne\rTwo\n\r\nThree\r"), 4},
      {"a directory", [](const fs::path& p) { fs::create_directory(p); }, -1},
      {"a FIFO without a writer", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, -1},
      {"a file that cannot be read",
       [this](const fs::path& p) {
         WriteLiving("Help\nOne\n");
         ASSERT_EQ(chmod(p.c_str(), 0), 0);
       },
       -1, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.NeedsNonRoot && geteuid() == 0) continue;  // permission bits do not stop root
    fs::remove_all(LivingPath());
    c.Make(LivingPath());
    StartSaver();
    if (c.RuleLines < 0) {
      EXPECT_EQ(Saver().BannerText, kMissingBannerText);
      ASSERT_EQ(Saver().RuleLines->Count(), 2);
      EXPECT_EQ(Saver().RuleLines->Strings(0), kMissingRuleLines[0]);
    } else {
      EXPECT_EQ(Saver().RuleLines->Count(), c.RuleLines);
    }
    RunAMinuteChecked();
    if (c.RuleLines == 0) {
      EXPECT_EQ(Saver().LineIndex, -1) << "a line was taken from an empty list";
    }
    fs::remove_all(LivingPath());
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
