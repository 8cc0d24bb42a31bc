// tolvan-example: the sprite toolkit's example program, four balls bouncing about a room.
// Esc or the window's close box ends it.
//
//   tolvan-example                                      in a window on this display
//   tolvan-example --render DIR [--seconds N] [--every MS]
//       without a display: N seconds (default 10) on a virtual clock, the window's picture
//       written every MS milliseconds (default 1000; 0: only the last) as DIR/frame-NNNNNNN.png,
//       NNNNNNN the virtual time in milliseconds

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "examples/BallRoom.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/backends/headless/HeadlessWorld.h"
#include "platform/core/ProgramVersion.h"
#include "platform/ui/Application.h"
#include "platform/ui/Runtime.h"

namespace {

constexpr const char* kTitle = "Sprite toolkit example";

struct TRenderOptions {
  std::string Dir;
  int64_t Seconds = 10;
  int64_t EveryMs = 1000;
};

int64_t Number(const std::string& Option, const std::string& Text) {
  size_t used = 0;
  long long value = -1;
  try {
    value = std::stoll(Text, &used);
  } catch (const std::exception&) {
    // Not a number at all: nothing was used, which the check below reports.
  }
  if (used != Text.size() || value < 0) {
    throw std::invalid_argument(Option + " wants a whole number, not \"" + Text + "\"");
  }
  return value;
}

TRenderOptions ParseOptions(const std::vector<std::string>& Arguments) {
  TRenderOptions options;
  for (size_t i = 0; i < Arguments.size(); i += 2) {
    const std::string& option = Arguments[i];
    if (i + 1 >= Arguments.size()) throw std::invalid_argument(option + " wants a value");
    const std::string& value = Arguments[i + 1];
    if (option == "--render") {
      options.Dir = value;
    } else if (option == "--seconds") {
      options.Seconds = Number(option, value);
    } else if (option == "--every") {
      options.EveryMs = Number(option, value);
    } else {
      throw std::invalid_argument("unknown option \"" + option + "\"");
    }
  }
  if (options.Dir.empty()) throw std::invalid_argument("--render DIR is missing");
  if (options.Seconds > 86400) throw std::invalid_argument("--seconds goes up to a day, 86400");
  return options;
}

std::string FrameName(const std::string& Dir, int64_t Time) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%07lld.png", static_cast<long long>(Time));
  return (std::filesystem::path(Dir) / name).string();
}

// The program in memory: the headless backend's virtual clock runs the timers, and the
// window's pixels are written out as they would be shown.
int Render(const TRenderOptions& Options) {
  std::filesystem::create_directories(Options.Dir);
  THeadlessWorld world(800, 600);
  Application.Initialize();
  Application.SetTitle(kTitle);
  Application.CreateForm(frmBallRoom);
  frmBallRoom->Show();
  world.ProcessMessages();
  const int64_t end = Options.Seconds * 1000;
  int frames = 0;
  for (int64_t time = Options.EveryMs > 0 ? 0 : end;; time = std::min(end, time + Options.EveryMs)) {
    world.RunUntil(time);
    world.SaveWindowPng(*frmBallRoom, FrameName(Options.Dir, time));
    ++frames;
    if (time >= end) break;
  }
  std::printf("tolvan-example: %d frames in %s\n", frames, Options.Dir.c_str());
  return 0;
}

int RunOnDisplay() {
  Application.Initialize();
  Application.SetTitle(kTitle);
  Application.CreateForm(frmBallRoom);
  Application.Run();
  // The form and its sprites go now, while the toolkit's own objects still exist.
  Application.DestroyComponents();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (PrintVersionIfAsked(argc, argv, "tolvan-example")) return 0;
  InitProgramArguments(argc, argv);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  try {
    return arguments.empty() ? RunOnDisplay() : Render(ParseOptions(arguments));
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "tolvan-example: %s\nusage: tolvan-example [--render DIR [--seconds N] [--every MS]]\n",
                 e.what());
    return 2;
  } catch (const std::exception& e) {
    // No display, above all: "cannot open a display: <reason>".
    std::fprintf(stderr, "tolvan-example: %s\n", e.what());
    return 1;
  }
}
