#pragma once
// A desktop's compositor inside a session bus of its own (dbus-run-session), run as the user
// "nobody", with the idle watcher started in it once the compositor's socket is there. The
// watcher's lines and the compositor's log are read by line from one child.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/platform/backends/sdl/display/DisplayHarness.h"
#include "tests/tools/tolvan-idle/ReadableCopies.h"

class TDesktopSession {
 public:
  // Why the desktop cannot be had ("" when it can). With TOLVAN_REQUIRE_DESKTOPS set (CI),
  // the caller fails instead of skipping.
  static std::string Unavailable(const std::string& compositor);

  // compositor: its command line, run with $WAYLAND_SOCKET_NAME as its socket's name;
  // watcherArguments: after the watcher's own program. files: relative to the home, made
  // before the session starts. first: a command line run on the compositor before the
  // watcher starts, which is waited for until it prints "ready" (at most 30 s).
  TDesktopSession(const std::vector<std::string>& compositor, const std::vector<std::string>& watcherArguments,
                  const std::vector<std::pair<std::string, std::string>>& files = {},
                  const std::vector<std::string>& variables = {}, const std::string& first = "");
  ~TDesktopSession();
  TDesktopSession(const TDesktopSession&) = delete;
  TDesktopSession& operator=(const TDesktopSession&) = delete;

  TChild& Output() { return *Session_; }
  // Runs a program as nobody on the session's bus, to its end: its exit code, nullopt when
  // the session has no bus or the program did not end in time.
  std::optional<int> RunInSession(const std::vector<std::string>& argv);
  const std::string& Home() const { return Home_; }
  // What the first program has printed so far.
  std::string FirstProgramsOutput() const;

 private:
  std::string Root_, Home_, Runtime_;
  TReadableCopies Programs_;  // the watcher, outliving the session that runs it
  std::unique_ptr<TChild> Session_;
};
