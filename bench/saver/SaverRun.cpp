#include "bench/saver/SaverRun.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <stdexcept>

#include "app/DisplayScale.h"
#include "app/Program.h"
#include "app/Tolvmain.h"
#include "platform/backends/headless/HeadlessWorld.h"
#include "platform/ui/Application.h"
#include "platform/ui/Runtime.h"

namespace {

double CpuSecondsNow() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

bool AnyWindowPresented(THeadlessBackend& Backend) {
  for (TWindowHandle handle : Backend.ZOrder()) {
    const auto* window = Backend.Window(handle);
    if (window != nullptr && window->PresentCount > 0) return true;
  }
  return false;
}

// The program as its entry starts it, up to the loop; the main window shown as the loop
// would show it. The rule lines are the ones beside this program.
void StartSaver(THeadlessWorld& World, int32_t Scale) {
  SetFixedRandomSeed(1);
  SetProgramArguments({"/s"});
  UseScaleFactor(Scale);
  if (!StartProgram() || Application.MainForm() == nullptr) throw std::runtime_error("the saver made no window");
  Application.MainForm()->Show();
  World.ProcessMessages();
  if (!AnyWindowPresented(World.Backend())) throw std::runtime_error("the saver presented no frame");
}

}  // namespace

TSaverRun RunSaver(int32_t Width, int32_t Height, int Minutes, int MaxMinutes, int32_t Scale) {
  THeadlessWorld world(Width, Height);
  // The saver runs until something ends it; nothing here does.
  world.SetTimeLimit(int64_t(std::max(Minutes, MaxMinutes) + 1) * 60 * 1000);
  StartSaver(world, Scale);

  TSaverRun run;
  const uint64_t pixelsBefore = world.Backend().PresentedPixels();
  const int64_t start = world.Now(), least = start + int64_t(Minutes) * 60 * 1000;
  const int64_t most = start + int64_t(std::max(Minutes, MaxMinutes)) * 60 * 1000;
  int32_t slot = frmScreensaver != nullptr ? frmScreensaver->SlotIndex : -1;
  // Served a virtual second at a time, so that slots taken and wipes can be counted; the
  // checks cost nothing beside the scene.
  const double cpuBefore = CpuSecondsNow();
  for (int64_t t = start + 1000; (t <= least || run.Wipes == 0) && t <= most && !Application.Terminated();
       t += 1000) {
    world.RunUntil(t);
    const int32_t now = frmScreensaver != nullptr ? frmScreensaver->SlotIndex : -1;
    // A wipe sets the slot back to -1, and the next line may take slot 0 within the same
    // second: any step back is a wipe.
    if (now < slot) ++run.Wipes;
    if (now != slot && now >= 0) ++run.LinesStarted;
    slot = now;
  }
  run.CpuSeconds = CpuSecondsNow() - cpuBefore;
  run.VirtualSeconds = double(world.Now() - start) / 1000.0;
  run.PresentedPixels = world.Backend().PresentedPixels() - pixelsBefore;
  return run;
}

void ShowFirstFrame(int32_t Width, int32_t Height, int32_t Scale, const std::function<void()>& Shown) {
  THeadlessWorld world(Width, Height);
  StartSaver(world, Scale);
  Shown();
}
