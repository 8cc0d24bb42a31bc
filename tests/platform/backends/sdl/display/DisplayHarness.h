#pragma once
// A private X server for the display tests and the processes that run on it.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Finds a program on $PATH; empty when it is not installed.
std::string FindProgram(const std::string& name);
// "NAME is not installed" for the first of the programs missing from $PATH, "" when all are
// there: the reason for skipping a test that needs them.
std::string MissingProgram(const std::vector<std::string>& names);
// What a shell command writes on stdout, without the final line break.
std::string CommandOutput(const std::string& command);

// An X server of its own on a display number it picked itself, gone with the object.
class TXvfb {
 public:
  // Xvfb with one screen. Not running (Running() false) when Xvfb is missing or failed.
  TXvfb(int width, int height);
  // Any server that takes -displayfd (Xvfb, Xorg): the program and its arguments.
  explicit TXvfb(const std::vector<std::string>& argv);
  ~TXvfb();
  TXvfb(const TXvfb&) = delete;
  TXvfb& operator=(const TXvfb&) = delete;

  bool Running() const { return Pid_ > 0; }
  const std::string& Display() const { return Display_; }  // ":93"
  pid_t Pid() const { return Pid_; }
  // What the server wrote, for a failure message.
  std::string Output() const;
  // Ends the server now (SIGTERM; SIGKILL for Kill), as a log-out or a crash would.
  void Stop();
  void Kill();

 private:
  void Start(std::vector<std::string> argv);

  pid_t Pid_ = -1;
  std::string Display_;
  std::string Log_;
};

// A child process with the test display's environment (or none), its stdout read by line.
class TChild {
 public:
  // display empty: DISPLAY and WAYLAND_DISPLAY both unset.
  TChild(const std::vector<std::string>& argv, const std::string& display,
         bool captureStderr = false);
  ~TChild();
  TChild(const TChild&) = delete;
  TChild& operator=(const TChild&) = delete;

  pid_t Pid() const { return Pid_; }
  // The next line that starts with prefix, reading past others (all are kept in Lines());
  // nullopt when the process ends or the timeout passes first.
  std::optional<std::string> WaitForLine(const std::string& prefix,
                                         std::chrono::milliseconds timeout);
  // Reads whatever remains until the process closes its output.
  void ReadToEnd(std::chrono::milliseconds timeout);
  const std::vector<std::string>& Lines() const { return Lines_; }
  // How the process stands (running, or its exit code) and all it wrote: for the message of
  // a failed wait.
  std::string Report();
  void Signal(int signal);
  // The exit code, 128 + signal when a signal ended it, nullopt on timeout (then killed).
  std::optional<int> Wait(std::chrono::milliseconds timeout);

 private:
  bool ReadSome(std::chrono::milliseconds timeout);

  pid_t Pid_ = -1;
  int Out_ = -1;
  std::string Buffer_;
  std::vector<std::string> Lines_;
  size_t Scanned_ = 0;
  std::optional<int> Status_;
};

// Runs a program to its end; its exit code, or nullopt when it failed to start or timed out.
std::optional<int> RunProgram(const std::vector<std::string>& argv, const std::string& display,
                              std::chrono::milliseconds timeout = std::chrono::seconds(10),
                              std::string* output = nullptr);

// A screenshot read from an XWD file: 0x00RRGGBB pixels.
struct TScreenshot {
  int Width = 0;
  int Height = 0;
  std::vector<uint32_t> Pixels;
  uint32_t At(int x, int y) const { return Pixels[size_t(y) * size_t(Width) + size_t(x)]; }
};
// Reads a ZPixmap XWD file of 24 or 32 bits per pixel; nullopt on anything else.
std::optional<TScreenshot> ReadXwd(const std::string& path);
