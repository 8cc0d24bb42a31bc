// tolvan-render while the saver asks for its password: the prompt is a modal window with a
// message loop of its own, and frames must go on being written through it, show it over the
// saver, and stop at --seconds whether or not it is answered.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/tolvan-render/RenderedFrames.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
// Well inside the prompt, which the screen centres; the logo turns in the top-left corner.
constexpr int32_t kPromptBox[] = {260, 225, 380, 255};
constexpr int32_t kLogoBox[] = {8, 8, 74, 63};

std::vector<uint8_t> ReadPng(const fs::path& path) { return ReadRgbPng(path, kWidth, kHeight); }

// The share of the box's pixels that differ between two frames.
double Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, const int32_t (&box)[4]) {
  int changed = 0;
  for (int32_t y = box[1]; y < box[3]; ++y) {
    for (int32_t x = box[0]; x < box[2]; ++x) {
      const size_t at = (size_t(y) * kWidth + size_t(x)) * 3;
      changed += a[at] != b[at] || a[at + 1] != b[at + 1] || a[at + 2] != b[at + 2];
    }
  }
  return double(changed) / double((box[2] - box[0]) * (box[3] - box[1]));
}

class RenderModal : public ::testing::Test {
 protected:
  RenderModal() {
    std::string pattern = (fs::temp_directory_path() / "render-modal-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) Dir = pattern;
    fs::create_directories(Dir / "profile");
    std::ofstream(Dir / "profile" / "control.ini") << "[ScreenSaver.Tolvan]\nPWD=secret\n";
  }
  ~RenderModal() override {
    std::error_code ignored;
    if (!Dir.empty()) fs::remove_all(Dir, ignored);
  }

  // Runs the renderer with this input; its standard output, or "failed".
  std::string Render(const std::string& input, int seconds, int every) {
    fs::remove_all(Dir / "frames");
    std::ofstream(Dir / "input.txt") << input;
    const std::string command = "TOLVAN_CONFIG_DIR='" + (Dir / "profile").string() + "' " + TOLVAN_RENDER +
                                " --size " + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                                " --seconds " + std::to_string(seconds) + " --every " + std::to_string(every) +
                                " --input '" + (Dir / "input.txt").string() + "' -o '" +
                                (Dir / "frames").string() + "' >'" + (Dir / "out.txt").string() + "'";
    const int status = std::system(command.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "failed";
    std::ostringstream out;
    out << std::ifstream(Dir / "out.txt").rdbuf();
    return out.str();
  }

  std::set<int64_t> FrameTimes() const {
    std::set<int64_t> times;
    for (const auto& entry : fs::directory_iterator(Dir / "frames"))
      times.insert(std::stoll(entry.path().stem().string().substr(6)));
    return times;
  }
  std::vector<uint8_t> Frame(int64_t time) const {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%07lld.png", static_cast<long long>(time));
    return ReadPng(Dir / "frames" / name);
  }

  fs::path Dir;
};

TEST_F(RenderModal, FramesGoOnWhileThePromptIsOpenAndShowIt) {
  ASSERT_FALSE(Dir.empty());
  const std::string out = Render("1000 key Shift\n3000 type secret\n3500 key Enter\n", 6, 500);
  EXPECT_NE(out.find("the program ended at 3500 ms; 8 frames"), std::string::npos) << out;
  EXPECT_EQ(FrameTimes(), (std::set<int64_t>{0, 500, 1000, 1500, 2000, 2500, 3000, 3500}));

  const std::vector<uint8_t> before = Frame(500);
  ASSERT_FALSE(before.empty());
  EXPECT_LT(Changed(before, Frame(0), kPromptBox), 0.1) << "no prompt before the key";
  for (int64_t t = 1000; t <= 3000; t += 500) {
    const std::vector<uint8_t> frame = Frame(t);
    ASSERT_FALSE(frame.empty()) << t;
    EXPECT_GT(Changed(before, frame, kPromptBox), 0.9) << "the prompt over the saver at " << t;
  }
  EXPECT_GT(Changed(Frame(1500), Frame(2000), kLogoBox), 0.0) << "the saver goes on turning its logo";
}

// Unanswered, the prompt stays up to the end of the render, which ends at --seconds.
TEST_F(RenderModal, AnUnansweredPromptEndsWithTheRender) {
  ASSERT_FALSE(Dir.empty());
  struct TCase {
    int Every;
    std::set<int64_t> Times;
  };
  const TCase cases[] = {{1000, {0, 1000, 2000, 3000}}, {0, {3000}}};
  for (const TCase& c : cases) {
    const std::string out = Render("1000 key Shift\n", 3, c.Every);
    EXPECT_EQ(out.find("ended"), std::string::npos) << out;
    EXPECT_EQ(FrameTimes(), c.Times) << c.Every;
    const std::vector<uint8_t> last = Frame(3000);
    ASSERT_FALSE(last.empty()) << c.Every;
    if (c.Every > 0) {
      EXPECT_GT(Changed(Frame(0), last, kPromptBox), 0.9) << "the prompt in the last frame";
    }
  }
}

}  // namespace
