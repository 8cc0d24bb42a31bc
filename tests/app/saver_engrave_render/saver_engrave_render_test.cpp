// The engraving as someone watching the screen sees it: tolvan-render runs the saver for two
// and a half virtual minutes, and only the PNG frames it writes are looked at.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/tools/tolvan-render/RenderedFrames.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
constexpr int64_t kEveryMs = 2500;
constexpr int64_t kSeconds = 150;

// The board of a 1024 x 768 screen with three rule lines: the rule area from below the red
// line to above the banner, three slots 202 rows apart, each line 40 rows high from x 32.
constexpr int32_t kRuleTop = 103;
constexpr int32_t kRuleBottom = 709;
constexpr int32_t kSlotTops[] = {122, 324, 526};
constexpr int32_t kLineHeight = 40;
// The hammer at work on the first slot reaches no lower than this.
constexpr int32_t kBelowFirstSlotHammer = 260;

struct TFrame {
  int64_t Time = 0;
  std::vector<uint8_t> Rgb;
};

std::vector<uint8_t> ReadPng(const fs::path& path) { return ReadRgbPng(path, kWidth, kHeight); }

// Pixels of the rows [top, bottom) that differ between two frames.
int Differences(const TFrame& a, const TFrame& b, int32_t top, int32_t bottom) {
  int count = 0;
  const size_t row = size_t(kWidth) * 3;
  for (int32_t y = top; y < bottom; ++y) {
    for (size_t x = 0; x < row; x += 3) {
      const size_t at = size_t(y) * row + x;
      count += a.Rgb[at] != b.Rgb[at] || a.Rgb[at + 1] != b.Rgb[at + 1] || a.Rgb[at + 2] != b.Rgb[at + 2];
    }
  }
  return count;
}

class SaverEngraveRender : public ::testing::Test {
 protected:
  SaverEngraveRender() {
    std::string pattern = (fs::temp_directory_path() / "saver-engrave-render-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) Dir = pattern;
  }
  ~SaverEngraveRender() override {
    std::error_code ignored;
    if (!Dir.empty()) fs::remove_all(Dir, ignored);
  }

  // Renders with a Living.txt of these lines; false when the tool failed.
  bool Render(const std::string& living) {
    std::ofstream(Dir / "Living.txt", std::ios::binary) << living;
    const std::string command = std::string(TOLVAN_RENDER) + " --size " + std::to_string(kWidth) + "x" +
                                std::to_string(kHeight) + " --seconds " + std::to_string(kSeconds) +
                                " --every " + std::to_string(kEveryMs) + " --living '" +
                                (Dir / "Living.txt").string() + "' -o '" + (Dir / "frames").string() +
                                "' >/dev/null";
    const int status = std::system(command.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    for (int64_t t = 0; t <= kSeconds * 1000; t += kEveryMs) {
      char name[32];
      std::snprintf(name, sizeof name, "frame-%07lld.png", static_cast<long long>(t));
      TFrame frame{t, ReadPng(Dir / "frames" / name)};
      if (frame.Rgb.empty()) return false;
      Frames.push_back(std::move(frame));
    }
    return true;
  }

  int SlotDifferences(size_t f, int slot) {
    return Differences(Frames[f], Frames[0], kSlotTops[slot], kSlotTops[slot] + kLineHeight);
  }
  // Rule-area rows outside the three slots.
  int BetweenSlotDifferences(size_t f) {
    int count = Differences(Frames[f], Frames[0], kRuleTop, kSlotTops[0]);
    for (int slot = 0; slot < 3; ++slot) {
      const int32_t next = slot < 2 ? kSlotTops[slot + 1] : kRuleBottom;
      count += Differences(Frames[f], Frames[0], kSlotTops[slot] + kLineHeight, next);
    }
    return count;
  }

  fs::path Dir;
  std::vector<TFrame> Frames;
};

TEST_F(SaverEngraveRender, ThreeLinesAreCutIntoTheFirstThreeSlotsAndWipedAfterThePause) {
  ASSERT_FALSE(Dir.empty());
  ASSERT_TRUE(Render("Helpdesk 555 0100\nBe safe\nStay alert\nWork well\n"));

  // The first frame where something shows in each slot: top to bottom, one after another.
  std::vector<size_t> firstMark(3, 0);
  for (int slot = 0; slot < 3; ++slot) {
    for (size_t f = 1; f < Frames.size() && firstMark[slot] == 0; ++f)
      if (SlotDifferences(f, slot) > 0) firstMark[slot] = f;
    ASSERT_NE(firstMark[slot], 0u) << "slot " << slot << " never shows a line";
  }
  EXPECT_LT(firstMark[0], firstMark[1]);
  EXPECT_LT(firstMark[1], firstMark[2]);

  // The full board: all three lines cut, no hammer anywhere over the rule area. It stays so
  // for the pause of about 31 seconds.
  auto full = [&](size_t f) {
    return BetweenSlotDifferences(f) == 0 && SlotDifferences(f, 0) > 200 && SlotDifferences(f, 1) > 200 &&
           SlotDifferences(f, 2) > 200;
  };
  size_t firstFull = firstMark[2];
  while (firstFull < Frames.size() && !full(firstFull)) ++firstFull;
  ASSERT_LT(firstFull, Frames.size()) << "the board is never seen full";
  size_t afterFull = firstFull;
  while (afterFull < Frames.size() && full(afterFull)) ++afterFull;
  ASSERT_LT(afterFull, Frames.size()) << "the board is never wiped";
  const int64_t pauseSeen = Frames[afterFull].Time - Frames[firstFull].Time;
  EXPECT_GE(pauseSeen, 31000 - kEveryMs);
  EXPECT_LE(pauseSeen, 31000 + kEveryMs);

  // Wiped: below where the first line's hammer works again, the rule area is the clean
  // marble of the first frame.
  EXPECT_EQ(Differences(Frames[afterFull], Frames[0], kBelowFirstSlotHammer, kRuleBottom), 0);
  // And the board fills again from the first slot.
  bool refilled = false;
  for (size_t f = afterFull; f < Frames.size() && !refilled; ++f)
    refilled = SlotDifferences(f, 0) > 200 && SlotDifferences(f, 1) > 0;
  EXPECT_TRUE(refilled);
}

}  // namespace
