/*
 * Runs a desktop compositor as the user nobody inside its own session bus, all under a fresh
 * folder under /tmp that holds the home and the runtime folder. The constructor builds a single
 * command line: setpriv drops to nobody, `env -i` sets a clean environment, and dbus-run-session
 * runs kScript. That script starts the compositor, then the first program, then the watcher,
 * printing a line for each. RunInSession reads the script's "session bus" line to run further
 * programs on the same bus. The destructor kills every pid the script printed and then removes the
 * folder.
 */
#include "tests/tools/tolvan-idle/DesktopSession.h"

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Starts the compositor, waits for its socket, runs the first program until it is ready and
// then the watcher; prints their pids first so that the test can end them, since a killed
// dbus-run-session leaves its children running.
constexpr const char* kScript = R"(
"$@" >"$HOME/compositor.log" 2>&1 &
compositor=$!
echo "compositor pid $compositor"
i=0
while [ ! -S "$XDG_RUNTIME_DIR/$WAYLAND_SOCKET_NAME" ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done
[ -S "$XDG_RUNTIME_DIR/$WAYLAND_SOCKET_NAME" ] || { echo "no compositor socket"; cat "$HOME/compositor.log"; exit 1; }
echo "compositor up"
echo "session bus $DBUS_SESSION_BUS_ADDRESS"
export WAYLAND_DISPLAY=$WAYLAND_SOCKET_NAME
if [ -n "$FIRST" ]; then
  eval "$FIRST" >"$HOME/first.log" 2>&1 &
  echo "first pid $!"
  i=0
  until grep -q '^ready' "$HOME/first.log" || [ $i -ge 300 ]; do sleep 0.1; i=$((i+1)); done
  grep -q '^ready' "$HOME/first.log" || { echo "the first program is not ready:"; cat "$HOME/first.log"; }
fi
eval "$WATCHER &"
echo "watcher pid $!"
wait $!
echo "watcher ended $?"
kill $compositor
)";

}  // namespace

// The checks run in order and the first failure is returned: a missing program, then not being
// root (setpriv needs root to change to another user), then no user named nobody.
std::string TDesktopSession::Unavailable(const std::string& compositor) {
  std::string missing = MissingProgram({compositor, "dbus-run-session", "setpriv"});
  if (!missing.empty()) return missing;
  if (geteuid() != 0) return "needs root to run the compositor as the user nobody";
  if (getpwnam("nobody") == nullptr) return "there is no user nobody";
  return "";
}

TDesktopSession::TDesktopSession(const std::vector<std::string>& compositor,
                                 const std::vector<std::string>& watcherArguments,
                                 const std::vector<std::pair<std::string, std::string>>& files,
                                 const std::vector<std::string>& variables, const std::string& first) {
  // mkdtemp replaces the XXXXXX in place. When it fails, Root_ stays empty and Session_ stays
  // null, so the destructor neither kills nor removes anything.
  char folder[] = "/tmp/tolvan-desktop-XXXXXX";
  if (mkdtemp(folder) == nullptr) return;
  Root_ = folder;
  Home_ = Root_ + "/home";
  Runtime_ = Root_ + "/runtime";
  // The pointer is dereferenced below without a check, so the user must exist, which is what
  // Unavailable checks.
  passwd* nobody = getpwnam("nobody");
  // The files are written before the ownership pass below, so it gives them to nobody as well. A
  // name such as ".config/glib-2.0/settings/keyfile" gets its parent folders made first.
  for (const auto& [name, text] : files) {
    fs::create_directories(fs::path(Home_ + "/" + name).parent_path());
    std::ofstream(Home_ + "/" + name) << text;
  }
  fs::create_directories(Home_);
  fs::create_directories(Runtime_);
  // The root must be enterable by nobody, and the runtime folder stays private to its owner, as
  // XDG_RUNTIME_DIR is expected to be.
  chmod(Root_.c_str(), 0755);
  chmod(Runtime_.c_str(), 0700);
  // Any failed chown returns before Session_ is made, leaving an object with no running session.
  for (const auto& entry : fs::recursive_directory_iterator(Home_))
    if (chown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return;
  if (chown(Home_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0 ||
      chown(Runtime_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0)
    return;
  std::string watcher = Programs_.Of(TOLVAN_IDLE);
  // Each argument in single quotes for the script's eval.
  for (const std::string& arg : watcherArguments) watcher += " '" + arg + "'";
  // `env -i` starts from an empty environment, so only these variables reach the session. The
  // system bus address names a path that does not exist, which keeps programs off the host's
  // system bus.
  std::vector<std::string> line{FindProgram("setpriv"), "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                                "/usr/bin/env", "-i", "-C", Home_, "PATH=/usr/local/bin:/usr/bin:/bin",
                                "HOME=" + Home_, "XDG_RUNTIME_DIR=" + Runtime_, "XDG_CONFIG_HOME=" + Home_ + "/.config",
                                "LANG=C.UTF-8", "WATCHER=" + watcher, "FIRST=" + first, "DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent"};
  // The caller's NAME=value pairs come after the fixed ones, so the script sees, for example,
  // WAYLAND_SOCKET_NAME, the socket it waits for.
  line.insert(line.end(), variables.begin(), variables.end());
  // "session" becomes $0 of `sh -c`, so the compositor's words appended after it become the
  // script's "$@".
  for (const std::string& arg : std::vector<std::string>{FindProgram("dbus-run-session"), "--", "/bin/sh", "-c",
                                                        kScript, "session"})
    line.push_back(arg);
  line.insert(line.end(), compositor.begin(), compositor.end());
  Session_ = std::make_unique<TChild>(line, "", true);
}

// Returns "" when first.log does not exist yet, because the failed stream yields no characters.
std::string TDesktopSession::FirstProgramsOutput() const {
  std::ifstream file(Home_ + "/first.log");
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::optional<int> TDesktopSession::RunInSession(const std::vector<std::string>& argv) {
  const std::string said = "session bus ";
  std::optional<std::string> bus;
  // Lines already read are searched first, and the last one with the prefix wins. The method waits
  // up to 60 s only when none has come.
  for (const std::string& text : Session_->Lines())
    if (text.rfind(said, 0) == 0) bus = text;
  if (!bus) bus = Session_->WaitForLine(said, 60s);
  if (!bus) return std::nullopt;
  std::vector<std::string> line{FindProgram("setpriv"), "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                                "/usr/bin/env", "-i", "-C", Home_, "PATH=/usr/local/bin:/usr/bin:/bin",
                                "HOME=" + Home_, "XDG_RUNTIME_DIR=" + Runtime_,
                                "DBUS_SESSION_BUS_ADDRESS=" + bus->substr(said.size())};
  line.insert(line.end(), argv.begin(), argv.end());
  return RunProgram(line, "", 10s);
}

// atoi stops at the first non-digit, so "tolvan-idle: started the saver (pid 4242)" gives 4242.
// Each matching line's pid is killed, and then the session is waited on for up to 10 s.
TDesktopSession::~TDesktopSession() {
  if (Session_) {
    // The saver too: one that lost its compositor must not outlive the test, holding the
    // test's output open.
    for (const std::string prefix : {"watcher pid ", "first pid ", "compositor pid ", "tolvan-idle: started the saver (pid "})
      for (const std::string& text : Session_->Lines())
        if (text.rfind(prefix, 0) == 0) kill(pid_t(std::atoi(text.c_str() + prefix.size())), SIGKILL);
    Session_->Wait(10s);
  }
  std::error_code ignored;
  // The error code overload keeps a failed removal from throwing out of the destructor.
  if (!Root_.empty()) fs::remove_all(Root_, ignored);
}
