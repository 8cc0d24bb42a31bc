#pragma once
// Start-up as a user meets it: a new process, from its fork and exec to its first frame on
// show, and the most memory it held on the way.

#include <cstdint>
#include <string>

struct TStartup {
  double Milliseconds = 0;  // fork to first frame presented
  double PeakMegabytes = 0;  // resident, the child's peak
  double CpuMilliseconds = 0;  // the child's own, user and system: what load on the machine leaves alone
};

// Runs Program with the arguments "--first-frame WIDTH HEIGHT FD SCALE" as a child process; the
// child writes one byte to FD once its first frame is presented and ends.
TStartup MeasureStartup(const std::string& Program, int32_t Width, int32_t Height, int32_t Scale = 1);

// The child's side: shows the first frame, tells the parent through Fd and ends at once.
[[noreturn]] void FirstFrameChild(int32_t Width, int32_t Height, int Fd, int32_t Scale);
