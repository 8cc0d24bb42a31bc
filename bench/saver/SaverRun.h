#pragma once
// The saver program itself, headless on the virtual clock, as the figures of the whole
// program measure it: the CPU time of its running scene and the pixels it puts on show.

#include <cstdint>
#include <functional>

struct TSaverRun {
  double CpuSeconds = 0;         // of the running scene, start-up excluded
  double VirtualSeconds = 0;
  uint64_t PresentedPixels = 0;  // during the same time
  int LinesStarted = 0;          // slots taken
  int Wipes = 0;                 // boards wiped back to clean marble
};

// Starts the saver (/s) on a Width x Height screen, shows its first frame, then serves its
// messages for Minutes virtual minutes, and on until the board has been wiped once (so the
// scene measured holds every part of the animation), at most MaxMinutes in all.
// Scale is the desktop's scale factor the saver is shown with.
TSaverRun RunSaver(int32_t Width, int32_t Height, int Minutes, int MaxMinutes, int32_t Scale = 1);

// Starts the saver on a Width x Height screen and calls Shown as soon as its first frame is
// presented, before anything is torn down.
void ShowFirstFrame(int32_t Width, int32_t Height, int32_t Scale, const std::function<void()>& Shown);
