// The figures of the whole saver program: CPU per virtual minute of its running scene and the
// pixels it puts on show, headless on the virtual clock, and its start-up to the first frame
// in a process of its own with that process's peak memory. Ends with one summary line per
// figure: NAME VALUE UNIT REFERENCE_VALUE RATIO BAR holds|fails. Where a bar is the only
// reference, the reference column holds the bar; figures without a bar are "reported".
//
//   tolvan_saver_bench [--repetitions=N] [--minutes=M]
//
// Each saver run lasts M virtual minutes (10 by default) and longer when needed to hold one
// wipe of the board; its CPU time is divided by the virtual minutes it lasted.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/saver/SaverRun.h"
#include "bench/saver/Startup.h"
#include "platform/ui/Runtime.h"

namespace {

struct TSize {
  int32_t Width, Height, Scale;
  // "3840x2160", and "3840x2160_s2" at scale 2.
  std::string Name() const {
    return std::to_string(Width) + "x" + std::to_string(Height) + (Scale > 1 ? "_s" + std::to_string(Scale) : "");
  }
};

// A run goes on past its minutes until the board is wiped once, but never beyond this.
constexpr int kMaxMinutes = 90;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string Line(const std::string& Name, double Value, const char* Unit, double Bar, const char* BarText) {
  char text[200];
  if (Bar <= 0) {
    std::snprintf(text, sizeof text, "%s %.4g %s - - none reported", Name.c_str(), Value, Unit);
  } else {
    std::snprintf(text, sizeof text, "%s %.4g %s %.4g %.3f %s %s", Name.c_str(), Value, Unit, Bar, Value / Bar,
                  BarText, Value <= Bar ? "holds" : "fails");
  }
  return text;
}

// This program's own path, so that the child finds the rule lines beside it as this one does.
std::string OwnPath() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) throw std::runtime_error("cannot read /proc/self/exe");
  return std::string(path, size_t(length));
}

int IntOption(const std::string& Argument, const std::string& Name, int Default) {
  const std::string prefix = "--" + Name + "=";
  return Argument.rfind(prefix, 0) == 0 ? std::max(1, std::atoi(Argument.c_str() + prefix.size())) : Default;
}

}  // namespace

int main(int argc, char** argv) {
  InitProgramArguments(argc, argv);
  if (argc == 6 && std::string(argv[1]) == "--first-frame")
    FirstFrameChild(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
  int repetitions = 1, minutes = 10;
  for (int i = 1; i < argc; ++i) {
    repetitions = IntOption(argv[i], "repetitions", repetitions);
    minutes = IntOption(argv[i], "minutes", minutes);
  }
  try {
    std::vector<std::string> lines;
    // The 4K screen also as most 4K desktops run it, at scale 2: the scene of 1920 x 1080
    // enlarged on the way to the window.
    for (const TSize size : {TSize{1920, 1080, 1}, TSize{3840, 2160, 1}, TSize{3840, 2160, 2}}) {
      std::vector<double> cpu, pixels;
      for (int r = 0; r < repetitions; ++r) {
        const TSaverRun run = RunSaver(size.Width, size.Height, minutes, kMaxMinutes, size.Scale);
        cpu.push_back(run.CpuSeconds * 60.0 / run.VirtualSeconds);
        pixels.push_back(double(run.PresentedPixels) / run.VirtualSeconds);
        std::printf("note: %s, %g virtual s: %.3f CPU s, %llu pixels presented, %d lines started, %d wipes\n",
                    size.Name().c_str(), run.VirtualSeconds, run.CpuSeconds,
                    static_cast<unsigned long long>(run.PresentedPixels), run.LinesStarted, run.Wipes);
        std::fflush(stdout);
      }
      // The bar is set for the larger screen unscaled: half a percent of one core.
      const double bar = size.Width == 3840 && size.Scale == 1 ? 0.30 : 0;
      lines.push_back(Line("saver_cpu_" + size.Name(), Median(cpu), "s/vmin", bar, "<=0.30s"));
      lines.push_back(Line("saver_pixels_" + size.Name(), Median(pixels), "px/vs", 0, ""));
    }
    const std::string self = OwnPath();
    for (const TSize size : {TSize{3840, 2160, 1}, TSize{3840, 2160, 2}}) {
      std::vector<double> milliseconds, megabytes, cpu;
      for (int r = 0; r < std::max(3, repetitions); ++r) {
        const TStartup startup = MeasureStartup(self, size.Width, size.Height, size.Scale);
        milliseconds.push_back(startup.Milliseconds);
        megabytes.push_back(startup.PeakMegabytes);
        cpu.push_back(startup.CpuMilliseconds);
        std::printf("note: start-up at %s: %.1f ms to the first frame (%.1f ms CPU), %.1f MB peak\n",
                    size.Name().c_str(), startup.Milliseconds, startup.CpuMilliseconds, startup.PeakMegabytes);
      }
      // The bars are the unscaled screen's; scaled figures are reported beside them.
      const bool barred = size.Scale == 1;
      lines.push_back(Line("startup_first_frame_" + size.Name(), Median(milliseconds), "ms", barred ? 60 : 0,
                           "<=60ms"));
      // The same start-up in CPU time of the child alone, for a loaded machine: no bar of its own.
      lines.push_back(Line("startup_first_frame_cpu_" + size.Name(), Median(cpu), "ms", 0, ""));
      lines.push_back(Line("startup_peak_rss_" + size.Name(), Median(megabytes), "MB", barred ? 95 : 0, "<=95MB"));
    }
    std::printf("\nSummary of the whole program (medians of %d runs; NAME VALUE UNIT REFERENCE RATIO BAR):\n",
                repetitions);
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tolvan_saver_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
