#pragma once
// An X session for the idle watcher's tests: an Xvfb of its own, a private session bus
// (dbus-daemon, as dbus-run-session starts it) and a settings folder, and the programs run in it.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/backends/sdl/display/DisplayHarness.h"

class TIdleX11Session {
 public:
  // Why it cannot be had here ("" when it can).
  static std::string Unavailable();

  TIdleX11Session();
  ~TIdleX11Session();
  TIdleX11Session(const TIdleX11Session&) = delete;
  TIdleX11Session& operator=(const TIdleX11Session&) = delete;

  bool Started() const { return !BusAddress_.empty(); }
  std::string Why() const;
  const std::string& ConfigDir() const { return ConfigDir_; }
  const std::string& Display() const { return Xvfb_.Display(); }

  // argv run in the session (its output and errors read by line).
  std::unique_ptr<TChild> Start(const std::vector<std::string>& argv) const;
  std::optional<int> Run(const std::vector<std::string>& argv) const;
  // The watcher, verbose, starting `command` as its saver.
  std::unique_ptr<TChild> StartWatcher(const std::string& command, const std::vector<std::string>& extra = {}) const;
  // A helper of idle_test_client.cpp, once it holds what it takes.
  std::unique_ptr<TChild> StartClient(const std::string& mode) const;
  void PressKey() const;

 private:
  std::vector<std::string> Environment() const;
  TXvfb Xvfb_;
  std::string ConfigDir_;
  std::unique_ptr<TChild> Bus_;
  std::string BusAddress_;
};

// The watcher's lines.
inline constexpr const char* kStarted = "tolvan-idle: started the saver";
inline constexpr const char* kEnded = "tolvan-idle: the saver ended";
inline constexpr const char* kIdle = "tolvan-idle: the session is idle";
