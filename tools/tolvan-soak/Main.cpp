// tolvan-soak: the screen saver for hours of virtual time, headless, with its indexes and
// its sentence checked after every timer tick. Built with the sanitizers it also shows that
// nothing leaks or touches memory it should not over a long run.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Program.h"
#include "app/Tolvmain.h"
#include "platform/backends/headless/HeadlessWorld.h"
#include "platform/core/ProgramVersion.h"
#include "platform/ui/Application.h"
#include "platform/ui/Runtime.h"
#include "tools/tolvan-soak/Options.h"
#include "tools/tolvan-soak/SaverWatch.h"

namespace fs = std::filesystem;

namespace {

constexpr int64_t kHourMs = 3600 * 1000;

// More lines than a 1024 x 768 board has slots, so that the list and the slots come round at
// different times; an empty line and lines outside ASCII as a real file has them.
constexpr const char* kSoakLivingText =
    "Helpdesk: call 0100 for anything that does not work\n"
    "Wear safety boots on the floor\n"
    "Keep the gangways clear\n"
    "\n"
    "Report every spill at once\n"
    "Fork-lift trucks have right of way\n"
    "Lock out the press before you reach in\n"
    "Gr\xC3\xB6\xC3\x9F" "e und Ma\xC3\x9F" "e pr\xC3\xBC" "fen\n"
    "Hearing protection beyond the yellow line\n"
    "No food at the work benches\n"
    "Rolls are stacked three high at most\n"
    "Visitors sign in at the gate\n"
    "Close the fire doors behind you\n";

// A folder of our own: Living.txt beside a made-up program path, and the settings folder,
// so that no password or desktop setting of the user comes into the run.
class TSoakFolder {
 public:
  TSoakFolder() {
    std::string pattern = (fs::temp_directory_path() / "tolvan-soak-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    Folder_ = pattern;
    std::ofstream(Folder_ / "Living.txt", std::ios::binary) << kSoakLivingText;
    fs::create_directory(Folder_ / "profile");
    setenv("TOLVAN_CONFIG_DIR", (Folder_ / "profile").c_str(), 1);
  }
  ~TSoakFolder() {
    std::error_code ignored;
    fs::remove_all(Folder_, ignored);
  }
  TSoakFolder(const TSoakFolder&) = delete;
  TSoakFolder& operator=(const TSoakFolder&) = delete;

  std::string ProgramPath() const { return (Folder_ / "tolvan-saver").string(); }

 private:
  fs::path Folder_;
};

long ResidentKb() {
  long pages = 0, resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return -1;
  const int read = std::fscanf(statm, "%ld %ld", &pages, &resident);
  std::fclose(statm);
  return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

struct ESoakViolation : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void RunHour(THeadlessWorld& World, TSaverWatch& Watch, int64_t End) {
  while (World.Now() < End) {
    if (!World.AdvanceToNextTimer()) throw ESoakViolation("no timer runs any more");
    if (Application.Terminated() || frmScreensaver == nullptr) throw ESoakViolation("the saver ended");
    if (auto problem = Watch.Check(*frmScreensaver, World.Now())) throw ESoakViolation(*problem);
  }
}

int Soak(const TSoakOptions& Options) {
  TSoakFolder folder;
  THeadlessWorld world(Options.Width, Options.Height);
  SetFixedRandomSeed(1);
  SetProgramArguments({"/s"}, folder.ProgramPath());
  if (!StartProgram()) throw ESoakViolation("the saver did not start");
  // What Application.Run does first; the soak then serves the messages itself.
  Application.MainForm()->Show();
  world.ProcessMessages();

  TSaverWatch watch;
  for (int32_t hour = 1; hour <= Options.Hours; ++hour) {
    try {
      RunHour(world, watch, hour * kHourMs);
    } catch (const ESoakViolation& e) {
      throw ESoakViolation("at " + std::to_string(world.Now()) + " ms: " + e.what());
    }
    std::printf("tolvan-soak: virtual hour %d of %d: %lld lines started, %lld wipes\n", hour, Options.Hours,
                static_cast<long long>(watch.LinesStarted()), static_cast<long long>(watch.Wipes()));
    if (Options.Rss && (hour == 1 || hour == Options.Hours)) std::printf("rss_kb_hour_%d %ld\n", hour, ResidentKb());
    std::fflush(stdout);
  }
  SetFixedRandomSeed(std::nullopt);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (PrintVersionIfAsked(argc, argv, "tolvan-soak")) return 0;
  InitProgramArguments(argc, argv);
  std::vector<std::string> arguments(argv + 1, argv + argc);
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      std::fputs(kSoakUsage, stdout);
      return 0;
    }
  }
  try {
    return Soak(ParseSoakOptions(arguments));
  } catch (const ESoakUsage& e) {
    std::fprintf(stderr, "tolvan-soak: %s (see tolvan-soak --help)\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tolvan-soak: %s\n", e.what());
    return 1;
  }
}
