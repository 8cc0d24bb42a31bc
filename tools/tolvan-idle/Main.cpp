// tolvan-idle: starts the screen saver when the session has been idle for the chosen time,
// waits for it to end and watches again. Started with the session (an XDG autostart entry);
// one per session.

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/ProgramVersion.h"
#include "platform/system/InstanceClaim.h"
#include "tools/tolvan-idle/MutterIdleSource.h"
#include "tools/tolvan-idle/Watcher.h"
#include "tools/tolvan-idle/WaylandIdleSource.h"
#include "tools/tolvan-idle/X11IdleSource.h"

namespace {

constexpr const char* kUsage =
    "Usage: tolvan-idle [--idle-seconds N] [--command CMD] [--verbose] | --help | --version\n"
    "\n"
    "Starts `tolvan-saver /s` when the session has been idle for the chosen time.\n"
    "  --idle-seconds N  the idle time in seconds (above IdleMinutes= in control.ini)\n"
    "  --command CMD     start CMD (through /bin/sh) instead of the saver\n"
    "  --verbose         a line on stderr for every idle period, start and end\n"
    "  --help            show this text\n"
    "  --version         show the version\n"
    "\n"
    "IdleWatch=0 in [ScreenSaver.Tolvan] of control.ini keeps it from starting anything.\n";

// The saver beside this program (the package's /usr/bin/tolvan-saver link, a build tree's
// sibling), else the one on PATH.
std::string SaverProgram() {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    std::filesystem::path beside = self.parent_path() / "tolvan-saver";
    if (access(beside.c_str(), X_OK) == 0) return beside.string();
  }
  return "tolvan-saver";
}

// Wayland's idle protocols first: under XWayland the X server sees only its own clients'
// input. Then GNOME's monitor, which knows the session manager's inhibitors; X11 last.
std::unique_ptr<TIdleSource> OpenSource(sd_bus* bus, std::string* reasons) {
  std::string reason;
  if (auto source = OpenWaylandIdleSource(&reason)) return source;
  *reasons += reason;
  if (auto source = OpenMutterIdleSource(bus, &reason)) return source;
  *reasons += "; " + reason;
  if (auto source = OpenX11IdleSource(&reason)) return source;
  *reasons += "; " + reason;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  TWatchOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::fputs(VersionLine("tolvan-idle").c_str(), stdout);
      return 0;
    }
    if (arg == "--verbose") {
      options.Verbose = true;
    } else if (arg == "--idle-seconds" && i + 1 < argc) {
      const char* text = argv[++i];
      long seconds = 0;
      auto [end, error] = std::from_chars(text, text + std::strlen(text), seconds);
      if (error != std::errc() || *end != '\0' || seconds < 1 || seconds > 24 * 3600) {
        std::fprintf(stderr, "tolvan-idle: --idle-seconds takes a whole number from 1 to 86400, not %s\n", text);
        return 2;
      }
      options.IdleSeconds = std::chrono::seconds(seconds);
    } else if (arg == "--command" && i + 1 < argc) {
      options.Saver = {"/bin/sh", "-c", std::string("exec ") + argv[++i]};
    } else {
      std::fprintf(stderr, "tolvan-idle: unknown option %s\n\n%s", arg.c_str(), kUsage);
      return 2;
    }
  }
  if (options.Saver.empty()) options.Saver = {SaverProgram(), "/s"};

  // One watcher per session: the claim is named from the user and the display.
  std::unique_ptr<TInstanceClaim> claim = TInstanceClaim::Claim("tolvan-idle");
  if (!claim) {
    std::fputs("tolvan-idle: another watcher runs for this session\n", stderr);
    return 0;
  }

  sd_bus* bus = nullptr;
  if (sd_bus_open_user(&bus) < 0) {
    bus = nullptr;
    std::fputs("tolvan-idle: no session bus: programs cannot keep the saver away through D-Bus\n", stderr);
  }
  std::string reasons;
  std::unique_ptr<TIdleSource> source = OpenSource(bus, &reasons);
  if (!source) {
    std::fprintf(stderr, "tolvan-idle: this desktop tells no program when it goes idle: %s\n", reasons.c_str());
    sd_bus_flush_close_unref(bus);
    return 1;
  }
  int code;
  {
    TWatcher watcher(options, std::move(source), bus);
    code = watcher.Run();
  }
  sd_bus_flush_close_unref(bus);
  return code;
}
