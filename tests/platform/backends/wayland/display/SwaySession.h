#pragma once
// A headless sway of the tests' own, with two outputs, and the programs run on it: all as the
// unprivileged user "nobody" (sway refuses to run as root), each in its own environment
// naming only this compositor.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/platform/backends/sdl/display/DisplayHarness.h"

// A screenshot: 0x00RRGGBB pixels.
struct TPicture {
  int Width = 0;
  int Height = 0;
  std::vector<uint32_t> Pixels;
  uint32_t At(int x, int y) const { return Pixels[size_t(y) * size_t(Width) + size_t(x)]; }
};

class TSwaySession {
 public:
  // The outputs: HEADLESS-1 at 0,0 and HEADLESS-2 right of it.
  static constexpr int kFirstWidth = 1280, kFirstHeight = 720;
  static constexpr int kSecondWidth = 1024, kSecondHeight = 768;

  // Why the session cannot be had on this machine ("" when it can): a missing program, no
  // root to become "nobody" with.
  static std::string Unavailable(const std::vector<std::string>& programs);

  // Starts sway in a new folder. Started() is false when it did not come up.
  TSwaySession();
  ~TSwaySession();
  TSwaySession(const TSwaySession&) = delete;
  TSwaySession& operator=(const TSwaySession&) = delete;

  bool Started() const { return !Socket_.empty(); }
  std::string Log() const;
  // The folder nobody owns, for the programs' settings and pictures.
  const std::string& Home() const { return Home_; }
  pid_t CompositorPid() const { return Sway_ ? Sway_->Pid() : -1; }

  // The command line that runs argv as nobody on this compositor, with these extra variables.
  std::vector<std::string> AsNobody(const std::vector<std::string>& argv,
                                    const std::vector<std::string>& variables = {}) const;
  // Runs a program to its end; its exit code, nullopt on timeout.
  std::optional<int> Run(const std::vector<std::string>& argv,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10),
                         std::string* output = nullptr) const;
  std::unique_ptr<TChild> Start(const std::vector<std::string>& argv,
                                const std::vector<std::string>& variables = {}) const;
  // What grim sees of the whole desktop; nullopt when it failed.
  std::optional<TPicture> Screenshot() const;
  // Asks sway (swaymsg) and returns its answer.
  std::string Ask(const std::string& message) const;

 private:
  std::vector<std::string> Environment() const;

  std::string Root_, Home_, Runtime_, Config_;
  std::string Socket_, IpcSocket_;
  std::unique_ptr<TChild> Sway_;
};

inline int R(uint32_t p) { return int((p >> 16) & 0xFF); }
inline int G(uint32_t p) { return int((p >> 8) & 0xFF); }
inline int B(uint32_t p) { return int(p & 0xFF); }

// Pixels in [x0, x1) x [y0, y1) for which the test holds.
template <typename Test>
int Count(const TPicture& picture, int x0, int y0, int x1, int y1, Test test) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) count += test(picture.At(x, y)) ? 1 : 0;
  return count;
}
