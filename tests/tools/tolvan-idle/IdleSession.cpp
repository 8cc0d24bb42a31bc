/*
 * Sets up an X session for the watcher's tests: a 640x480 Xvfb, a private dbus-daemon and a
 * temporary settings folder. Started() depends only on the bus having printed its address. Start
 * and Run prefix each command with `/usr/bin/env`, passing the bus address, the settings folder
 * and an unusable system bus address, and run it on the Xvfb's display.
 */
#include "tests/tools/tolvan-idle/IdleSession.h"

#include <cstdlib>
#include <filesystem>

using namespace std::chrono_literals;

std::string TIdleX11Session::Unavailable() { return MissingProgram({"Xvfb", "dbus-daemon", "xset", "xdotool"}); }

TIdleX11Session::TIdleX11Session() : Xvfb_(640, 480) {
  char folder[] = "/tmp/tolvan-idle-XXXXXX";
  // When the X server failed or no folder could be made, the bus is never started and BusAddress_
  // stays empty, so Started() is false.
  if (!Xvfb_.Running() || mkdtemp(folder) == nullptr) return;
  ConfigDir_ = folder;
  // What dbus-run-session does: a session bus that prints its address and ends with the test.
  Bus_ = std::make_unique<TChild>(
      std::vector<std::string>{FindProgram("dbus-daemon"), "--session", "--nofork", "--print-address"}, "");
  // The daemon prints its address as a line beginning "unix:". Without one within 10 s, the
  // session counts as not started.
  if (auto address = Bus_->WaitForLine("unix:", 10s)) BusAddress_ = *address;
}

// Only the folder is removed here. Bus_ and Xvfb_ end through their own destructors after this
// body runs.
TIdleX11Session::~TIdleX11Session() {
  std::error_code ignored;
  if (!ConfigDir_.empty()) std::filesystem::remove_all(ConfigDir_, ignored);
}

std::string TIdleX11Session::Why() const { return "no X session: " + Xvfb_.Output(); }

// Without `-i`, env adds these variables to the inherited environment instead of replacing it.
std::vector<std::string> TIdleX11Session::Environment() const {
  return {"/usr/bin/env", "DBUS_SESSION_BUS_ADDRESS=" + BusAddress_, "TOLVAN_CONFIG_DIR=" + ConfigDir_,
          "DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent"};
}

std::unique_ptr<TChild> TIdleX11Session::Start(const std::vector<std::string>& argv) const {
  std::vector<std::string> line = Environment();
  line.insert(line.end(), argv.begin(), argv.end());
  return std::make_unique<TChild>(line, Display(), true);
}

std::optional<int> TIdleX11Session::Run(const std::vector<std::string>& argv) const {
  std::vector<std::string> line = Environment();
  line.insert(line.end(), argv.begin(), argv.end());
  return RunProgram(line, Display());
}

std::unique_ptr<TChild> TIdleX11Session::StartWatcher(const std::string& command,
                                                      const std::vector<std::string>& extra) const {
  std::vector<std::string> argv{TOLVAN_IDLE, "--verbose", "--command", command};
  argv.insert(argv.end(), extra.begin(), extra.end());
  return Start(argv);
}

std::unique_ptr<TChild> TIdleX11Session::StartClient(const std::string& mode) const {
  auto client = Start({TOLVAN_IDLE_CLIENT, mode});
  // Returns null when the client has not printed "ready" within 10 s. The child is then released
  // with the unique_ptr.
  if (!client->WaitForLine("ready", 10s)) return nullptr;
  return client;
}

// The exit code of xdotool is ignored.
void TIdleX11Session::PressKey() const { Run({FindProgram("xdotool"), "key", "shift"}); }
