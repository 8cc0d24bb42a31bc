// Presents on an X server of the test's own, read back from the server by the probe: through
// memory shared with the server, and through SDL's window surface where that is asked for or
// the only way.

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "tests/platform/backends/sdl/display/DisplayHarness.h"

namespace {

using namespace std::chrono_literals;

#ifdef PRESENT_PROBE
const char* const kPresentProbe = PRESENT_PROBE;
#else
const char* const kPresentProbe = nullptr;
#endif

class SdlPresentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kPresentProbe == nullptr) GTEST_SKIP() << "the present probe is not built (no Xlib headers)";
    if (FindProgram("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed";
  }

  static std::unique_ptr<TXvfb> Server(int depth) {
    return std::make_unique<TXvfb>(std::vector<std::string>{
        FindProgram("Xvfb"), "-screen", "0", "640x480x" + std::to_string(depth), "-nolisten", "tcp", "-noreset"});
  }
};

// The window's pixels on the server against the bitmap drawn: after the first present, after
// another window covered part of it and went (answered from the kept memory, without a
// repaint), and after a resize, whose new memory is painted and presented whole.
TEST_F(SdlPresentTest, ThePresentedPictureIsWhatTheServerShows) {
  struct {
    const char* Pixels;
    int Depth;
    const char* Path;
  } const cases[] = {
      {"shared", 24, "path shared"},
      {"surface", 24, "path surface"},
      // 16-bit pixels are not the bitmap's: SDL's surface converts them.
      {"shared", 16, "path surface"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Pixels) + " at depth " + std::to_string(c.Depth));
    auto server = Server(c.Depth);
    ASSERT_TRUE(server->Running()) << "Xvfb did not start:\n" << server->Output();
    TChild probe({kPresentProbe, c.Pixels, "pixels"}, server->Display());
    EXPECT_EQ(probe.WaitForLine("path", 10s), c.Path) << probe.Report();
    EXPECT_EQ(probe.WaitForLine("present", 10s), "present 0") << probe.Report();
    EXPECT_EQ(probe.WaitForLine("exposed", 10s), "exposed 0") << probe.Report();
    EXPECT_EQ(probe.WaitForLine("resized", 10s), "resized 0 400 260 104000") << probe.Report();
    EXPECT_EQ(probe.Wait(10s), 0) << probe.Report();
  }
}

// A server that cannot attach the segment refuses it with an X error, as one that is not on
// this machine would: the error is the backend's to handle, and the window takes SDL's surface.
// The probe runs with shared memory of its own (an IPC namespace), which the server cannot see.
TEST_F(SdlPresentTest, ASegmentTheServerCannotReachLeavesTheWindowToSdlsSurface) {
  const std::string unshare = FindProgram("unshare");
  std::vector<std::string> argv{unshare};
  if (geteuid() != 0) argv.insert(argv.end(), {"--user", "--map-root-user"});
  argv.push_back("--ipc");
  std::vector<std::string> check = argv;
  check.push_back(FindProgram("true"));
  if (unshare.empty() || RunProgram(check, "") != 0)
    GTEST_SKIP() << "no shared memory of its own for the probe: unshare --ipc is missing or not allowed here";
  auto server = Server(24);
  ASSERT_TRUE(server->Running()) << "Xvfb did not start:\n" << server->Output();
  argv.insert(argv.end(), {kPresentProbe, "shared", "pixels"});
  TChild probe(argv, server->Display());
  EXPECT_EQ(probe.WaitForLine("path", 10s), "path surface") << probe.Report();
  EXPECT_EQ(probe.WaitForLine("present", 10s), "present 0") << probe.Report();
  EXPECT_EQ(probe.Wait(10s), 0) << probe.Report();
}

// Each frame is one put sent without waiting, and the next frame, drawn after a sleep, finds
// the server long done with it: drawing never has to wait.
TEST_F(SdlPresentTest, FramesThroughSharedMemoryDoNotWaitForTheServer) {
  auto server = Server(24);
  ASSERT_TRUE(server->Running()) << "Xvfb did not start:\n" << server->Output();
  TChild probe({kPresentProbe, "shared", "sequence"}, server->Display());
  EXPECT_EQ(probe.WaitForLine("sequence", 20s), "sequence presents 20 puts 20 waits 0") << probe.Report();
  EXPECT_EQ(probe.Wait(10s), 0) << probe.Report();
}

// The same through the window layer, whose loop looks for input right after each present:
// that look must not wait for the server, nor the tick after the sleep. Waiting on every
// frame would show as a wait on most presents; a few may come from a slow machine.
TEST_F(SdlPresentTest, TheWindowLayersFramesDoNotWaitForTheServer) {
  auto server = Server(24);
  ASSERT_TRUE(server->Running()) << "Xvfb did not start:\n" << server->Output();
  TChild saver({SAVER_PROBE}, server->Display());
  std::optional<std::string> tick;
  for (int i = 0; i < 3; ++i) tick = saver.WaitForLine("tick", 10s);
  ASSERT_TRUE(tick) << saver.Report();
  long presents = 0, puts = 0, waits = 0;
  ASSERT_EQ(std::sscanf(tick->c_str(), "tick %*d presents %ld puts %ld waits %ld", &presents, &puts, &waits), 3)
      << *tick;
  EXPECT_GE(presents, 25) << *tick;
  EXPECT_GE(puts, presents) << *tick;
  EXPECT_LE(waits, presents / 5) << *tick;
  saver.Signal(SIGTERM);
  EXPECT_EQ(saver.Wait(10s), 0) << saver.Report();
}

}  // namespace
