/*
 * The parent forks and execs the program in its first-frame mode, passing the number of the pipe's
 * write end as an argument. The child writes one byte once its first frame is on show, then exits.
 * The parent times from just before the fork to that byte. Only then does it reap the child with
 * wait4, whose usage gives the peak resident memory and the child's CPU time.
 */
#include "bench/saver/Startup.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <vector>

#include "bench/saver/SaverRun.h"

namespace {

double MonotonicMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

}  // namespace

TStartup MeasureStartup(const std::string& Program, int32_t Width, int32_t Height, int32_t Scale) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  const std::string width = std::to_string(Width), height = std::to_string(Height), fd = std::to_string(fds[1]);
  const std::string scale = std::to_string(Scale);
  std::vector<char*> argv{const_cast<char*>(Program.c_str()), const_cast<char*>("--first-frame"),
                          const_cast<char*>(width.c_str()), const_cast<char*>(height.c_str()),
                          const_cast<char*>(fd.c_str()), const_cast<char*>(scale.c_str()), nullptr};
  const double start = MonotonicMilliseconds();
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // The child keeps only the write end, which execv carries over under the same number.
    close(fds[0]);
    execv(argv[0], argv.data());
    // Reached only when execv fails; the parent's read then sees end of file.
    _exit(127);
  }
  // Without this, the parent's own write end would keep read blocked if the child died without
  // writing.
  close(fds[1]);
  char byte = 0;
  ssize_t got;
  do {
    got = read(fds[0], &byte, 1);
  } while (got < 0 && errno == EINTR);
  const double shown = MonotonicMilliseconds();
  close(fds[0]);
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) throw std::runtime_error("wait4 failed");
  // Checked only after wait4, so the child is reaped and its status can be shown.
  if (got != 1) throw std::runtime_error("the child ended before its first frame (status " + std::to_string(status) + ")");
  const auto milliseconds = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) * 1e-3; };
  // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives megabytes.
  return {shown - start, double(usage.ru_maxrss) / 1024.0, milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime)};
}

void FirstFrameChild(int32_t Width, int32_t Height, int Fd, int32_t Scale) {
  try {
    ShowFirstFrame(Width, Height, Scale, [Fd] {
      const char byte = 1;
      const bool told = write(Fd, &byte, 1) == 1;
      // Ends without tearing the program down: only the way to the first frame is measured.
      _exit(told ? 0 : 1);
    });
  } catch (const std::exception& error) {
    std::fprintf(stderr, "first frame: %s\n", error.what());
  }
  std::fflush(stderr);
  // Reached when start-up throws or returns without calling Shown, so the parent reads nothing.
  _exit(1);
}
