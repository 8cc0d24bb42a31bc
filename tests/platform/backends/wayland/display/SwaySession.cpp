/*
 * Runs a headless sway of the tests' own as the user nobody, in a fresh folder under /tmp, and
 * runs other programs on it the same way. The constructor makes the folder, writes sway's
 * configuration, starts sway, waits for its Wayland and IPC sockets to appear in the runtime
 * folder, then asks sway through swaymsg for a second output; Started() holds only when all of
 * that went through. Every command is wrapped by AsNobody in setpriv and env -i with the variables
 * Environment() builds, and Run, Screenshot and Ask all go through Run. Screenshots are PPM files
 * that grim writes into nobody's home and that are parsed here.
 */
#include "tests/platform/backends/wayland/display/SwaySession.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// The file in Folder whose name starts with Prefix and does not end with Suffix to avoid.
std::string FileStartingWith(const std::string& Folder, const std::string& Prefix, const std::string& Avoid) {
  // With the error_code form, a folder that cannot be read gives an empty loop and "" instead of
  // an exception.
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(Folder, error)) {
    std::string name = entry.path().filename().string();
    // rfind(Prefix, 0) == 0 tests "starts with", and an empty Avoid skips the second test:
    // "wayland-1" matches, while "wayland-1.lock" is passed over. The first match in directory
    // order wins.
    if (name.rfind(Prefix, 0) == 0 && (Avoid.empty() || name.find(Avoid) == std::string::npos)) return name;
  }
  return "";
}

std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // A file that cannot be opened gives "".
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// A binary PPM (P6, maxval 255), as grim writes it.
std::optional<TPicture> ReadPpm(const std::string& path) {
  std::string data = ReadAll(path);
  size_t at = 0;
  // Skips whitespace, then takes the next run of non-whitespace; at the end of the data it gives
  // "".
  auto token = [&]() {
    while (at < data.size() && std::isspace(static_cast<unsigned char>(data[at]))) ++at;
    size_t start = at;
    while (at < data.size() && !std::isspace(static_cast<unsigned char>(data[at]))) ++at;
    return data.substr(start, at - start);
  };
  if (token() != "P6") return std::nullopt;
  TPicture picture;
  picture.Width = std::atoi(token().c_str());
  picture.Height = std::atoi(token().c_str());
  if (token() != "255" || picture.Width <= 0 || picture.Height <= 0) return std::nullopt;
  // Skips the one whitespace byte after the maxval. Skipping a whole run instead would eat a first
  // pixel byte that happens to look like whitespace.
  ++at;
  size_t count = size_t(picture.Width) * size_t(picture.Height);
  // Needs three bytes per pixel, so a 2304 x 768 picture needs 5,308,416 bytes after the header; a
  // shorter file gives nullopt.
  if (data.size() - at < count * 3) return std::nullopt;
  picture.Pixels.resize(count);
  // Packs the R, G and B bytes as 0x00RRGGBB, so bytes 3F 3F 3F give 0x3F3F3F.
  for (size_t i = 0; i < count; ++i, at += 3)
    picture.Pixels[i] = uint32_t(uint8_t(data[at])) << 16 | uint32_t(uint8_t(data[at + 1])) << 8 |
                        uint32_t(uint8_t(data[at + 2]));
  return picture;
}

}  // namespace

std::string TSwaySession::Unavailable(const std::vector<std::string>& programs) {
  std::vector<std::string> all{"sway", "swaymsg", "grim", "setpriv"};
  all.insert(all.end(), programs.begin(), programs.end());
  std::string missing = MissingProgram(all);
  if (!missing.empty()) return missing;
  // Missing programs are reported before the lack of root.
  if (geteuid() != 0) return "needs root to run the compositor as the user nobody (sway refuses root)";
  if (getpwnam("nobody") == nullptr) return "there is no user nobody";
  return "";
}

TSwaySession::TSwaySession() {
  // If mkdtemp fails, Root_ stays empty: Started() is false and the destructor removes nothing.
  char folder[] = "/tmp/tolvan-sway-XXXXXX";
  if (mkdtemp(folder) == nullptr) return;
  Root_ = folder;
  Home_ = Root_ + "/home";
  Runtime_ = Root_ + "/runtime";
  Config_ = Root_ + "/sway.conf";
  passwd* nobody = getpwnam("nobody");
  fs::create_directories(Home_);
  fs::create_directories(Runtime_);
  // 0755 on the root lets nobody pass through to its home, runtime folder and configuration; the
  // runtime folder is its owner's alone, as XDG_RUNTIME_DIR requires.
  chmod(Root_.c_str(), 0755);
  chmod(Runtime_.c_str(), 0700);
  if (chown(Home_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0 ||
      chown(Runtime_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0)
    return;
  // No bar, no borders; a second output is made once sway runs.
  std::ofstream(Config_) << "output HEADLESS-1 mode " << kFirstWidth << "x" << kFirstHeight << " position 0 0\n"
                         << "default_border none\n";
  chmod(Config_.c_str(), 0644);
  // Its log goes to a file: a pipe nobody reads would fill and stop it.
  Sway_ = std::make_unique<TChild>(
      AsNobody({"/bin/sh", "-c", "exec \"$0\" \"$@\" >\"$HOME/sway.log\" 2>&1", FindProgram("sway"), "-c", Config_},
               {"WLR_BACKENDS=headless", "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1"}),
      "", true);
  // Polls every 50 ms for up to 30 s. Sway itself is started before either socket is known, so its
  // environment has neither WAYLAND_DISPLAY nor SWAYSOCK.
  for (auto until = Clock::now() + 30s; Clock::now() < until; std::this_thread::sleep_for(50ms)) {
    std::string socket = FileStartingWith(Runtime_, "wayland-", ".lock");
    std::string ipc = FileStartingWith(Runtime_, "sway-ipc.", "");
    if (!socket.empty() && !ipc.empty()) {
      Socket_ = socket;
      IpcSocket_ = Runtime_ + "/" + ipc;
      break;
    }
  }
  // Without both sockets, Socket_ is still empty here.
  if (!Started()) return;
  // Sway answers once its configuration is read.
  bool answers = false;
  // The sockets can exist before sway has read its configuration, so get_version is retried every
  // 100 ms. A timed-out Run gives nullopt, which is not equal to 0.
  for (auto until = Clock::now() + 30s; !answers && Clock::now() < until; std::this_thread::sleep_for(100ms))
    answers = Run({FindProgram("swaymsg"), "-t", "get_version"}) == 0;
  // Gives "HEADLESS-2 mode 1024x768 position 1280 0", right of the first output.
  std::string second = "HEADLESS-2 mode " + std::to_string(kSecondWidth) + "x" + std::to_string(kSecondHeight) +
                       " position " + std::to_string(kFirstWidth) + " 0";
  // Any failure clears Socket_, so Started() reads false even though sway runs.
  if (!answers || Run({FindProgram("swaymsg"), "create_output"}) != 0 ||
      Run({FindProgram("swaymsg"), "output " + second}) != 0)
    Socket_.clear();
}

TSwaySession::~TSwaySession() {
  Sway_.reset();
  std::error_code ignored;
  // Errors are ignored, so the destructor never throws.
  if (!Root_.empty()) fs::remove_all(Root_, ignored);
}

std::string TSwaySession::Log() const { return "sway's log:\n" + ReadAll(Home_ + "/sway.log"); }

std::vector<std::string> TSwaySession::Environment() const {
  std::vector<std::string> variables{"PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + Home_,
                                     "XDG_RUNTIME_DIR=" + Runtime_, "LANG=C.UTF-8"};
  // These two are present only once the constructor found the sockets.
  if (!Socket_.empty()) variables.push_back("WAYLAND_DISPLAY=" + Socket_);
  if (!IpcSocket_.empty()) variables.push_back("SWAYSOCK=" + IpcSocket_);
  return variables;
}

// setpriv runs the program in its own process, so that its pid and exit code are the
// program's. It starts in nobody's home: the test's own folder may be one nobody cannot enter,
// and a program that starts children there (a terminal's shell) fails.
std::vector<std::string> TSwaySession::AsNobody(const std::vector<std::string>& argv,
                                                const std::vector<std::string>& variables) const {
  std::vector<std::string> line{FindProgram("setpriv"), "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                                "/usr/bin/env", "-i", "-C", Home_};
  for (const std::string& v : Environment()) line.push_back(v);
  // env applies its assignments in order, so the caller's variables come after the fixed ones and
  // win on a shared name.
  line.insert(line.end(), variables.begin(), variables.end());
  line.insert(line.end(), argv.begin(), argv.end());
  return line;
}

std::optional<int> TSwaySession::Run(const std::vector<std::string>& argv, std::chrono::milliseconds timeout,
                                     std::string* output) const {
  return RunProgram(AsNobody(argv), "", timeout, output);
}

std::unique_ptr<TChild> TSwaySession::Start(const std::vector<std::string>& argv,
                                            const std::vector<std::string>& variables) const {
  return std::make_unique<TChild>(AsNobody(argv, variables), "", true);
}

std::optional<TPicture> TSwaySession::Screenshot() const {
  std::string file = Home_ + "/screen.ppm";
  // A timeout (nullopt) also counts as failure here.
  if (Run({FindProgram("grim"), "-t", "ppm", file}) != 0) return std::nullopt;
  return ReadPpm(file);
}

std::string TSwaySession::Ask(const std::string& message) const {
  std::string answer;
  // The exit code is dropped; the answer is whatever Run stored, which is "" when nothing came
  // back.
  Run({FindProgram("swaymsg"), "-t", message}, 10s, &answer);
  return answer;
}
