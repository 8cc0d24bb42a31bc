// The benchmark program: every figure is timed next to its reference in the same run, and
// the run ends with one summary line per figure.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include <unistd.h>

#include "bench/FrameDrawBench.h"
#include "bench/SentenceDrawBench.h"
#include "bench/SpriteBoxBench.h"
#include "bench/Summary.h"
#include "platform/backends/headless/HeadlessWorld.h"

namespace {

constexpr int32_t kScreenWidth = 1920, kScreenHeight = 1080;

// A part whose fixture cannot be built leaves its figures pending instead of ending the run.
template <class TPart, class... Args>
std::unique_ptr<TPart> Prepare(const char* what, std::vector<TFigure>& figures, Args... args) {
  try {
    auto part = std::make_unique<TPart>(args...);
    part->Register(figures);
    return part;
  } catch (const std::exception& error) {
    std::printf("note: %s not measured: %s\n", what, error.what());
    return nullptr;
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  THeadlessWorld world(kScreenWidth, kScreenHeight);
  std::vector<TFigure> figures;
  auto frames = Prepare<TFrameDrawBench>("frame drawing", figures);
  auto sentence = Prepare<TSentenceDrawBench>("sentence drawing", figures);
  auto boxes = Prepare<TSpriteBoxBench>("sprite box", figures, kScreenWidth, kScreenHeight);
  if (!frames) {
    figures.push_back({"frame_drawex_vs_sdl", "", "", "ns/px", 1, 1.0, false});
    figures.push_back({"frame_drawex_vs_sdl_rle", "", "", "ns/px", 1, 1.0, false});
    figures.push_back({"frame_mirrored_vs_sdl", "", "", "ns/px", 1, 1.0, true});
  }
  if (!sentence) figures.push_back({"sentence_palette_vs_sdl", "", "", "ns/px", 1, 1.0, true});
  if (!boxes) {
    figures.push_back({"area_redraw_vs_copies", "", "", "ns/px", 1, 1.10, false});
    figures.push_back({"full_paint_vs_memcpy", "", "", "ms", 1, 1.3, false});
  }

  TMedianReporter reporter(isatty(fileno(stdout)) != 0);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nSummary (median CPU time of the repetitions; NAME VALUE UNIT REFERENCE RATIO BAR):\n");
  reporter.PrintSummary(figures);
  benchmark::Shutdown();
  return 0;
}
