// tolvan-render: runs the screen saver program in memory, on a virtual clock, and writes
// what the screen shows as PNG frames. It is how tests, the README pictures and people
// without a display see the saver.

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/DisplayScale.h"
#include "app/Program.h"
#include "app/rulelines/RuleLinesPlaces.h"
#include "platform/backends/headless/HeadlessWorld.h"
#include "platform/core/ProgramVersion.h"
#include "platform/ui/Application.h"
#include "platform/ui/Runtime.h"
#include "tools/tolvan-render/InputScript.h"
#include "tools/tolvan-render/Options.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + Path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// --living: that file instead of the saver's own lookup.
void UseLivingFile(const std::string& Path) {
  if (Path.empty()) return;
  std::error_code error;
  if (!fs::is_regular_file(Path, error)) throw std::runtime_error("cannot read " + Path);
  UseRuleLinesFile(Path);
}

std::string Frames(int Count) { return std::to_string(Count) + (Count == 1 ? " frame" : " frames"); }

std::string FrameName(const std::string& Dir, int64_t Time) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%07lld.png", static_cast<long long>(Time));
  return (fs::path(Dir) / name).string();
}

int Render(const TRenderOptions& Options) {
  fs::create_directories(Options.OutputDir);
  UseLivingFile(Options.LivingFile);
  const std::string input = Options.InputFile.empty() ? "" : ReadFile(Options.InputFile);

  THeadlessWorld world(Options.Width, Options.Height);
  SetFixedRandomSeed(Options.Seed);
  SetProgramArguments({Options.Switch});
  UseScaleFactor(Options.Scale);
  QueueInputScript(input, world);

  int frames = 0;
  auto save = [&](int64_t Time) {
    world.SaveScreenPng(FrameName(Options.OutputDir, Time));
    ++frames;
  };
  const int64_t end = Options.Seconds * 1000;
  if (!StartProgram()) {
    save(0);
    std::printf("tolvan-render: the program showed nothing and ended at once; 1 frame in %s\n",
                Options.OutputDir.c_str());
    return 0;
  }
  // Frames are taken whenever the program waits, so also while a modal window (the password
  // prompt) runs a message loop of its own; at the end the backend sends Quit, which ends
  // such a loop too.
  int64_t nextFrame = Options.EveryMs > 0 ? 0 : end;
  auto saveThrough = [&](int64_t Through) {
    for (; nextFrame <= std::min(Through, end); nextFrame = Options.EveryMs > 0 ? nextFrame + Options.EveryMs : end + 1)
      save(nextFrame);
  };
  world.Backend().OnIdle = [&](int64_t, int64_t Through) { saveThrough(Through); };
  world.SetTimeLimit(end);
  // What Application.Run does first; the render then serves the messages itself.
  Application.MainForm()->Show();
  world.ProcessMessages();
  world.RunUntil(end);
  world.Backend().OnIdle = nullptr;
  const bool ended = Application.Terminated() && !world.Backend().QuitAtTimeLimit();
  if (ended && nextFrame <= end) {
    save(world.Now());
  } else if (!ended) {
    saveThrough(end);
  }
  if (ended)
    std::printf("tolvan-render: the program ended at %lld ms; %s in %s\n",
                static_cast<long long>(world.Now()), Frames(frames).c_str(), Options.OutputDir.c_str());
  else
    std::printf("tolvan-render: %s in %s\n", Frames(frames).c_str(), Options.OutputDir.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (PrintVersionIfAsked(argc, argv, "tolvan-render")) return 0;
  InitProgramArguments(argc, argv);
  std::vector<std::string> arguments(argv + 1, argv + argc);
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      std::fputs(kRenderUsage, stdout);
      return 0;
    }
  }
  try {
    return Render(ParseRenderOptions(arguments));
  } catch (const EUsageError& e) {
    std::fprintf(stderr, "tolvan-render: %s (see tolvan-render --help)\n", e.Reason.c_str());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tolvan-render: %s\n", e.what());
    return 1;
  }
}
