// The watcher on the big desktops' own compositors: KDE Plasma's kwin_wayland and GNOME's
// mutter, each headless, in a session bus of its own, as the user nobody. They cost a
// compositor's start-up each, so they carry the ctest label "desktop".

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/tools/tolvan-idle/DesktopSession.h"
#include "tests/tools/tolvan-idle/IdleSession.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// In CI every desktop must run: a missing one fails there instead of skipping.
#define SKIP_OR_FAIL_UNLESS_AVAILABLE(compositor)                                 \
  do {                                                                            \
    std::string why = TDesktopSession::Unavailable(compositor);                   \
    if (!why.empty() && std::getenv("TOLVAN_REQUIRE_DESKTOPS") != nullptr)        \
      FAIL() << why;                                                              \
    if (!why.empty()) GTEST_SKIP() << why;                                        \
  } while (0)

// kwin_wayland carries file capabilities (cap_sys_resource); where a process may not gain
// them (a container, no_new_privs) exec fails with EPERM. A copy has none.
class TCapabilityFreeCopy {
 public:
  explicit TCapabilityFreeCopy(const std::string& program) {
    char folder[] = "/tmp/tolvan-kwin-XXXXXX";
    if (mkdtemp(folder) == nullptr) return;
    Folder_ = folder;
    Path_ = Folder_ + "/" + fs::path(program).filename().string();
    fs::copy_file(program, Path_);
    chmod(Folder_.c_str(), 0755);
    chmod(Path_.c_str(), 0755);
  }
  ~TCapabilityFreeCopy() {
    std::error_code ignored;
    if (!Folder_.empty()) fs::remove_all(Folder_, ignored);
  }
  const std::string& Path() const { return Path_; }

 private:
  std::string Folder_, Path_;
};

std::string TextOf(const std::string& path) {
  std::ifstream file(path);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The end of a long protocol log, for a failure's message.
std::string Tail(const std::string& text) { return text.substr(text.size() > 6000 ? text.size() - 6000 : 0); }

// Waits until the text read holds the line; false when the time passes first.
template <class Read>
bool WaitForText(Read read, const std::string& line, std::chrono::seconds timeout) {
  for (auto until = std::chrono::steady_clock::now() + timeout; std::chrono::steady_clock::now() < until;) {
    if (("\n" + read()).find("\n" + line + "\n") != std::string::npos) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

std::vector<std::string> MutterAt(const std::string& size) {
  return {FindProgram("mutter"), "--headless", "--wayland", "--no-x11", "--virtual-monitor", size,
          "--wayland-display", "wayland-gnome"};
}

// A key pressed before the program's window has the keyboard goes elsewhere: the key (an
// evdev code) is pressed again each second, as a user would, until the watcher says the
// program ended; its line, or nothing.
std::optional<std::string> PressUntilEnded(TDesktopSession& session, TChild& output, const std::string& remoteKey,
                                           const std::string& key) {
  std::optional<std::string> ended;
  for (int i = 0; i < 20 && !ended; ++i) {
    EXPECT_EQ(session.RunInSession({remoteKey, key}), 0) << "mutter did not take the key";
    ended = output.WaitForLine(kEnded, 1s);
  }
  return ended;
}

}  // namespace

// KWin 5.27 offers ext-idle-notify-v1; the saver shows there through the layer-shell,
// covering the output, and stays until input. What the saver asked and was told is read from
// its protocol log (WAYLAND_DEBUG).
TEST(IdleDesktop, KdePlasmasCompositorStartsTheSaverOnIdleOverTheWholeOutput) {
  SKIP_OR_FAIL_UNLESS_AVAILABLE("kwin_wayland");
  TCapabilityFreeCopy kwin(FindProgram("kwin_wayland"));
  TReadableCopies programs;
  TDesktopSession session({kwin.Path(), "--virtual", "--no-lockscreen", "--socket", "wayland-kde", "--width", "1024",
                           "--height", "768"},
                          {"--verbose", "--idle-seconds", "2", "--command",
                           "env WAYLAND_DEBUG=1 " + programs.Of(TOLVAN_SAVER) + " /s 2>\"$HOME/saver.log\""},
                          {},
                          {"WAYLAND_SOCKET_NAME=wayland-kde", "QT_QPA_PLATFORM=wayland"});
  TChild& output = session.Output();
  ASSERT_TRUE(output.WaitForLine("tolvan-idle: watching idleness through ext-idle-notify-v1", 60s))
      << output.Report();
  ASSERT_TRUE(output.WaitForLine(kStarted, 30s)) << output.Report();
  // A saver that found no way to show itself, or no keyboard, ends at once; this one stays.
  EXPECT_FALSE(output.WaitForLine(kEnded, 5s)) << output.Report();

  std::string log = TextOf(session.Home() + "/saver.log");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(
      log, m, std::regex(R"re(get_layer_surface\(new id (zwlr_layer_surface_v1@\d+), (wl_surface@\d+), )re")))
      << "no layer surface asked for; " << log.substr(0, 4000);
  const std::string layer = m[1], surface = m[2];
  EXPECT_TRUE(std::regex_search(log, std::regex(layer + R"re(\.configure\(\d+, 1024, 768\))re")))
      << "KWin did not make it the output's size; " << Tail(log);
  // Some buffer of the output's size shows on that surface.
  bool covered = false;
  const std::regex made(R"re(create_buffer\(new id (wl_buffer@\d+), \d+, 1024, 768, )re");
  for (auto it = std::sregex_iterator(log.begin(), log.end(), made); it != std::sregex_iterator() && !covered; ++it)
    covered = log.find(surface + ".attach(" + (*it)[1].str() + ", 0, 0)", size_t(it->position())) != std::string::npos;
  EXPECT_TRUE(covered) << "no buffer of the output's size on the layer surface; " << Tail(log);
  EXPECT_TRUE(std::regex_search(log, std::regex(layer + R"re(\.set_keyboard_interactivity\(1\))re")));
}

// mutter has no idle protocol on Wayland: its IdleMonitor on the session bus tells, and the
// time comes from GNOME's idle-delay (62 s here, so the saver comes after 2 s). The time is
// what is tested: a stand-in takes the saver's place (the saver itself is the next test's).
TEST(IdleDesktop, GnomesIdleMonitorStartsTheSaverAMinuteBeforeItsBlankScreen) {
  SKIP_OR_FAIL_UNLESS_AVAILABLE("mutter");
  TDesktopSession session(
      MutterAt("1024x768"),
      {"--verbose", "--command", "sleep 30"},
      {{".config/glib-2.0/settings/keyfile", "[org/gnome/desktop/session]\nidle-delay=uint32 62\n"}},
      {"WAYLAND_SOCKET_NAME=wayland-gnome", "GSETTINGS_BACKEND=keyfile"});
  TChild& output = session.Output();
  ASSERT_TRUE(output.WaitForLine("tolvan-idle: watching idleness through org.gnome.Mutter.IdleMonitor", 60s))
      << output.Report();
  EXPECT_TRUE(output.WaitForLine(kStarted, 30s)) << output.Report();
}

// GNOME without XWayland: the real saver, started on idle through IdleMonitor, fills the
// output as a full-screen window of its size, is activated with the watcher's token, and a
// key sent as a remote desktop would send it ends it. What the saver asked and was told is
// read from its protocol log (WAYLAND_DEBUG).
TEST(IdleDesktop, OnGnomeWithoutXWaylandTheSaverFillsTheOutputAndAKeyEndsIt) {
  SKIP_OR_FAIL_UNLESS_AVAILABLE("mutter");
  TReadableCopies programs;
  std::string saver = programs.Of(TOLVAN_SAVER);
  std::string remoteKey = programs.Of(TOLVAN_REMOTE_KEY);
  TDesktopSession session(
      MutterAt("1024x768"),
      {"--verbose", "--idle-seconds", "2", "--command",
       "env WAYLAND_DEBUG=1 " + saver + " /s 2>\"$HOME/saver.log\""},
      {}, {"WAYLAND_SOCKET_NAME=wayland-gnome"});
  TChild& output = session.Output();
  ASSERT_TRUE(output.WaitForLine(kStarted, 60s)) << output.Report();
  std::optional<std::string> ended = PressUntilEnded(session, output, remoteKey, "30");
  std::string log = TextOf(session.Home() + "/saver.log");
  ASSERT_TRUE(ended) << "no key ended the saver; " << output.Report() << "the saver's protocol, its end:\n"
                     << Tail(log);
  EXPECT_EQ(*ended, std::string(kEnded) + " (0)");

  std::smatch m;
  ASSERT_TRUE(std::regex_search(log, m, std::regex(R"re(-> (xdg_toplevel@\d+)\.set_fullscreen\(wl_output@\d+\))re")))
      << "no full-screen window asked for; " << log.substr(0, 4000);
  const std::string toplevel = m[1];
  EXPECT_TRUE(std::regex_search(log, std::regex(toplevel + R"re(\.configure\(1024, 768, )re")))
      << "mutter did not make it the output's size";
  EXPECT_TRUE(std::regex_search(log, std::regex(R"re(create_buffer\(new id wl_buffer@\d+, \d+, 1024, 768, )re")))
      << "no buffer of the output's size";
  EXPECT_NE(log.find("xdg_activation_v1@"), std::string::npos) << "the saver was not activated with a token";
  EXPECT_EQ(log.find("zwlr_layer"), std::string::npos);
}

// A user's window has the focus when the session goes idle. mutter keeps a new window from
// taking the focus from the one in use unless it comes with an activation token, which the
// watcher asks for: the saver takes the focus, keys reach it and not the window behind, and a
// key ends it.
TEST(IdleDesktop, OnGnomeTheSaverTakesTheKeyboardFromTheWindowInUse) {
  SKIP_OR_FAIL_UNLESS_AVAILABLE("mutter");
  TReadableCopies programs;
  std::string saver = programs.Of(TOLVAN_SAVER);
  std::string remoteKey = programs.Of(TOLVAN_REMOTE_KEY);
  TDesktopSession session(MutterAt("1024x768"),
                          {"--verbose", "--idle-seconds", "2", "--command",
                           "env WAYLAND_DEBUG=1 " + saver + " /s 2>\"$HOME/saver.log\""},
                          {}, {"WAYLAND_SOCKET_NAME=wayland-gnome"}, programs.Of(TOLVAN_IDLE_CLIENT) + " wayland-focus");
  TChild& output = session.Output();
  ASSERT_TRUE(output.WaitForLine(kStarted, 60s)) << output.Report() << session.FirstProgramsOutput();
  auto editor = [&] { return session.FirstProgramsOutput(); };
  ASSERT_TRUE(WaitForText(editor, "deactivated", 30s))
      << "the window in use kept the focus; it printed:\n" << editor() << output.Report();
  std::optional<std::string> ended = PressUntilEnded(session, output, remoteKey, "30");
  std::string log = TextOf(session.Home() + "/saver.log");
  ASSERT_TRUE(ended) << "no key ended the saver; " << output.Report() << "the saver's protocol, its end:\n"
                     << Tail(log);
  EXPECT_EQ(*ended, std::string(kEnded) + " (0)");
  EXPECT_TRUE(std::regex_search(log, std::regex(R"re(wl_keyboard@\d+\.enter\()re"))) << "the saver never had the keyboard";
  // While the saver had the focus the window behind got no key; it has the focus again after.
  auto sinceLost = [&] {
    std::string lines = editor();
    size_t lost = lines.find("deactivated\n");
    return lost == std::string::npos ? std::string() : lines.substr(lost);
  };
  ASSERT_TRUE(WaitForText(sinceLost, "activated", 20s)) << editor();
  std::string lines = editor();
  size_t lost = lines.find("deactivated\n"), back = lines.find("\nactivated\n", lost);
  EXPECT_EQ(lines.substr(lost, back - lost).find("key "), std::string::npos) << lines;
}

// mutter draws no frames around Wayland windows: without XWayland the dialogs draw a plain
// one of their own. The About dialog (/c), started in the session (by the watcher, as the
// session's launcher here), shows as a window with its title whose pixels are its client
// area with the frame around it, and Esc closes it.
TEST(IdleDesktop, OnGnomeWithoutXWaylandTheDialogsDrawAFrameOfTheirOwn) {
  SKIP_OR_FAIL_UNLESS_AVAILABLE("mutter");
  TReadableCopies programs;
  std::string saver = programs.Of(TOLVAN_SAVER);
  std::string remoteKey = programs.Of(TOLVAN_REMOTE_KEY);
  TDesktopSession session(
      {FindProgram("mutter"), "--headless", "--wayland", "--no-x11", "--virtual-monitor", "1280x800",
       "--wayland-display", "wayland-gnome"},
      {"--verbose", "--idle-seconds", "1", "--command", "env WAYLAND_DEBUG=1 " + saver + " /c 2>>\"$HOME/dialog.log\""},
      {}, {"WAYLAND_SOCKET_NAME=wayland-gnome"});
  TChild& output = session.Output();
  ASSERT_TRUE(output.WaitForLine(kStarted, 60s)) << output.Report();
  std::optional<std::string> ended = PressUntilEnded(session, output, remoteKey, "1");  // Esc
  std::string log = TextOf(session.Home() + "/dialog.log");
  ASSERT_TRUE(ended) << "Esc did not close the dialog; " << output.Report() << "its protocol, its end:\n"
                     << Tail(log);
  EXPECT_EQ(*ended, std::string(kEnded) + " (0)");

  // The About dialog's client area is 409 x 281; a one-pixel border and a 24-pixel title bar
  // make the window 411 x 307.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(log, m, std::regex(R"re(-> (xdg_toplevel@\d+)\.set_title\("About"\))re")))
      << "no window titled About; " << log.substr(0, 4000);
  const std::string toplevel = m[1];
  EXPECT_TRUE(std::regex_search(log, std::regex(toplevel + R"re(\.set_min_size\(411, 307\))re")))
      << "the window is not the size of its content and frame";
  EXPECT_TRUE(std::regex_search(log, std::regex(R"re(create_buffer\(new id wl_buffer@\d+, \d+, 411, 307, 1644, )re")))
      << "no buffer of the content's and frame's size";
  EXPECT_TRUE(std::regex_search(log, std::regex(R"re(wl_surface@\d+\.attach\(wl_buffer@\d+, 0, 0\))re")))
      << "nothing shown";
  EXPECT_EQ(log.find("set_fullscreen"), std::string::npos);
  EXPECT_EQ(log.find("zxdg_toplevel_decoration"), std::string::npos) << "mutter offered server-side frames after all";
}
