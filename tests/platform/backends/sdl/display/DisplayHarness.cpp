/*
 * Helpers for display tests: finding programs on PATH, running shell commands, starting a private
 * Xvfb server, running children with their output collected, and reading xwd dumps. TXvfb::Start
 * gives the server a pipe as descriptor 3 and reads the display number from it. TChild runs a
 * program on that display and gathers its output lines through a pipe; WaitForLine, Report and
 * Wait all consume that output. Children get an environment stripped of other display settings, so
 * they can reach only the test server.
 */
#include "tests/platform/backends/sdl/display/DisplayHarness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// A new empty file of this process for a server's log.
std::string TempFile(const std::string& what) {
  // mkstemp fills in XXXXXX and creates the file. On failure the log goes to /dev/null, which the
  // destructor leaves alone.
  std::string path = "/tmp/tolvan-" + what + "-XXXXXX";
  int fd = mkstemp(path.data());
  if (fd < 0) return "/dev/null";
  close(fd);
  return path;
}

// The environment for a child: the test display, nothing that could pick another one.
std::vector<std::string> ChildEnvironment(const std::string& display) {
  std::vector<std::string> result;
  // DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER entries are blanked and skipped. DISPLAY is added
  // back only when a display is given, so Xvfb itself starts with none.
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    for (const char* drop : {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="})
      if (entry.rfind(drop, 0) == 0) entry.clear();
    if (!entry.empty()) result.push_back(entry);
  }
  if (!display.empty()) result.push_back("DISPLAY=" + display);
  return result;
}

// passFd, when not -1, becomes descriptor 3 of the child (Xvfb's -displayfd 3).
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            int stdoutFd, int stderrFd, int passFd = -1) {
  std::vector<char*> args, envp;
  // execve needs null-terminated char* arrays. These point into argv and env, which outlive the
  // fork.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    // In the child, stdin is always /dev/null, and stdout or stderr also go there when passed as
    // -1.
    int devNull = open("/dev/null", O_RDWR);
    dup2(devNull, 0);
    dup2(stdoutFd >= 0 ? stdoutFd : devNull, 1);
    dup2(stderrFd >= 0 ? stderrFd : devNull, 2);
    // When the pipe end already is descriptor 3, dup2 would change nothing and leave O_CLOEXEC
    // set, so the flag is cleared instead. Any other descriptor is copied to 3, and the copy dup2
    // makes does not close on exec.
    if (passFd == 3)
      fcntl(3, F_SETFD, 0);
    else if (passFd >= 0)
      dup2(passFd, 3);
    // args[0] must be a path, because execve does no PATH search. Exit code 127 reports that
    // execve failed.
    execve(args[0], args.data(), envp.data());
    _exit(127);
  }
  return pid;
}

std::optional<int> DecodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A signal becomes 128 plus its number, so SIGTERM gives 143. A stopped child gives no value.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return std::nullopt;
}

// waitpid with a timeout; kills the process when the time runs out.
std::optional<int> WaitFor(pid_t pid, std::chrono::milliseconds timeout) {
  auto until = Clock::now() + timeout;
  for (;;) {
    int status = 0;
    // Polls with WNOHANG every 10 ms. A waitpid error gives no value. A timeout sends SIGKILL and
    // reaps the child, so no zombie stays behind, and also gives no value.
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return DecodeStatus(status);
    if (done < 0) return std::nullopt;
    if (Clock::now() >= until) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

uint32_t BigEndian32(const unsigned char* p) {
  // Reads four bytes, most significant first.
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Counts trailing zero bits, so 0x00FF0000 gives 16 and a zero mask gives 0.
int ShiftOf(uint32_t mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1u) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

}  // namespace

// Tries each PATH directory in order and returns the first executable match, or an empty string
// when there is none. Without PATH it searches /usr/bin and /bin. An empty entry, as in "a::b",
// tries "/name".
std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  // The <= lets a trailing empty entry be tried. start moves past size() after the last entry, and
  // that ends the loop.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

// Returns a message for the first name that is not found, or an empty string when all are present,
// ready to hand to GTEST_SKIP.
std::string MissingProgram(const std::vector<std::string>& names) {
  for (const auto& name : names)
    if (FindProgram(name).empty()) return name + " is not installed";
  return "";
}

// Runs the command through the shell and collects its stdout. If popen fails the result is an
// empty string.
std::string CommandOutput(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    pclose(pipe);
  }
  while (!output.empty() && output.back() == '\n') output.pop_back();
  return output;
}

TXvfb::TXvfb(int width, int height) {
  std::string xvfb = FindProgram("Xvfb");
  if (xvfb.empty()) return;
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // -noreset: without it the server starts over whenever its last client leaves, and a
  // program connecting at that moment is refused ("cannot open a display").
  Start({xvfb, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"});
}

TXvfb::TXvfb(const std::vector<std::string>& argv) { Start(argv); }

// The server picks a free display number itself (-displayfd) and writes it once it accepts
// connections. Probing numbers from outside raced with servers of other test processes: the
// socket found could be theirs, and the test then ran beside their programs.
void TXvfb::Start(std::vector<std::string> argv) {
  int fds[2];
  // Both ends close on exec so they reach no other child. Spawn makes the write end descriptor 3
  // of Xvfb alone.
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  argv.insert(argv.end(), {"-displayfd", "3"});
  Log_ = TempFile("xserver");
  int log = open(Log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  pid_t pid = Spawn(argv, ChildEnvironment(""), log, log, fds[1]);
  if (log >= 0) close(log);
  // The parent drops its write end, so a server that dies leaves the read end at end of file, and
  // the wait below stops early.
  close(fds[1]);
  std::string number;
  auto until = Clock::now() + std::chrono::seconds(30);
  // Reads in 100 ms poll steps until a newline arrives, the pipe ends, or 30 seconds pass.
  while (Clock::now() < until) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 100) > 0) {
      char chunk[32];
      ssize_t got = read(fds[0], chunk, sizeof chunk);
      if (got <= 0) break;  // ended without a display
      number.append(chunk, size_t(got));
      if (number.find('\n') != std::string::npos) break;
    }
  }
  close(fds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
  // After trimming, anything other than digits, including nothing at all, is a failure. The server
  // is then killed and reaped, and Pid_ and Display_ stay unset.
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return;
  }
  Pid_ = pid;
  // For example, "1\n" from the server gives the display ":1".
  Display_ = ":" + number;
}

std::string TXvfb::Output() const {
  std::ifstream file(Log_);
  // Gives the server's log as text. A log sent to /dev/null reads as empty.
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

TXvfb::~TXvfb() {
  if (Pid_ > 0) Stop();
  // The log is deleted together with the object, so Output must be read before that.
  if (!Log_.empty() && Log_ != "/dev/null") unlink(Log_.c_str());
}

// Sends SIGTERM and allows five seconds. Kill below sends SIGKILL and reaps the server at once.
void TXvfb::Stop() {
  if (Pid_ <= 0) return;
  kill(Pid_, SIGTERM);
  WaitFor(Pid_, std::chrono::seconds(5));  // kills it when it does not end
  Pid_ = -1;
}

void TXvfb::Kill() {
  if (Pid_ <= 0) return;
  kill(Pid_, SIGKILL);
  waitpid(Pid_, nullptr, 0);
  Pid_ = -1;
}

// One pipe carries stdout, and stderr too when captureStderr is set. If pipe2 fails, no process is
// started and no pipe is kept.
TChild::TChild(const std::vector<std::string>& argv, const std::string& display,
               bool captureStderr) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  Pid_ = Spawn(argv, ChildEnvironment(display), fds[1], captureStderr ? fds[1] : -1);
  close(fds[1]);
  Out_ = fds[0];
}

TChild::~TChild() {
  // A child whose status has not been collected is killed and reaped here.
  if (Pid_ > 0 && !Status_) {
    kill(Pid_, SIGKILL);
    waitpid(Pid_, nullptr, 0);
  }
  if (Out_ >= 0) close(Out_);
}

// Waits up to timeout for output, appends it, and moves each complete line into Lines_, keeping an
// unfinished last line in Buffer_. A timeout returns false. End of file or a read error also
// closes the pipe and returns false.
bool TChild::ReadSome(std::chrono::milliseconds timeout) {
  if (Out_ < 0) return false;
  pollfd p{Out_, POLLIN, 0};
  if (poll(&p, 1, int(timeout.count())) <= 0) return false;
  char chunk[4096];
  ssize_t got = read(Out_, chunk, sizeof chunk);
  if (got <= 0) {
    close(Out_);
    Out_ = -1;
    return false;
  }
  Buffer_.append(chunk, size_t(got));
  size_t newline;
  while ((newline = Buffer_.find('\n')) != std::string::npos) {
    Lines_.push_back(Buffer_.substr(0, newline));
    Buffer_.erase(0, newline + 1);
  }
  return true;
}

std::optional<std::string> TChild::WaitForLine(const std::string& prefix,
                                               std::chrono::milliseconds timeout) {
  auto until = Clock::now() + timeout;
  for (;;) {
    // Scanned_ remembers how far the lines were searched. Each line is matched at most once across
    // calls, and the next call starts after the line returned.
    for (; Scanned_ < Lines_.size(); ++Scanned_) {
      if (Lines_[Scanned_].rfind(prefix, 0) == 0) return Lines_[Scanned_++];
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    // Stops when the time is spent or the pipe has closed, since no further lines can come.
    if (left.count() <= 0 || Out_ < 0) return std::nullopt;
    ReadSome(left);
  }
}

void TChild::ReadToEnd(std::chrono::milliseconds timeout) {
  auto until = Clock::now() + timeout;
  // Drains output until the pipe closes or time runs out, so a child blocked on a full pipe can
  // still finish.
  while (Out_ >= 0 && Clock::now() < until)
    ReadSome(std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()));
}

std::string TChild::Report() {
  if (!Status_) {
    int status = 0;
    // Checks without blocking whether the child has already ended.
    if (Pid_ > 0 && waitpid(Pid_, &status, WNOHANG) == Pid_) Status_ = DecodeStatus(status);
  }
  // What it wrote up to now; everything when it has ended.
  while (ReadSome(std::chrono::milliseconds(Status_ ? 1000 : 50))) {
  }
  std::string text = !Status_         ? std::string("the program is still running")
                     : *Status_ < 0 ? std::string("the program was killed after a timeout")
                                    : "the program ended with exit code " + std::to_string(*Status_);
  text += Lines_.empty() ? ", no output" : ", its output:";
  for (const auto& line : Lines_) text += "\n  " + line;
  if (!Buffer_.empty()) text += "\n  " + Buffer_;
  return text;
}

void TChild::Signal(int signal) {
  if (Pid_ > 0 && !Status_) kill(Pid_, signal);
}

std::optional<int> TChild::Wait(std::chrono::milliseconds timeout) {
  // A known status is returned without waiting again. Reading and waiting each get the full
  // timeout, so one call can take up to twice that.
  if (Status_) return Status_;
  ReadToEnd(timeout);
  Status_ = WaitFor(Pid_, timeout);
  // -1 marks a killed or unwaitable child. Report then calls it killed, the destructor leaves it
  // alone, and Wait returns no value.
  if (!Status_) Status_ = -1;  // killed: never waited on again
  return *Status_ >= 0 ? Status_ : std::nullopt;
}

std::optional<int> RunProgram(const std::vector<std::string>& argv, const std::string& display,
                              std::chrono::milliseconds timeout, std::string* output) {
  TChild child(argv, display, true);
  if (child.Pid() <= 0) return std::nullopt;
  std::optional<int> status = child.Wait(timeout);
  if (output != nullptr) {
    output->clear();
    // Only complete lines are copied, each ending in a newline; an unterminated last line is left
    // out.
    for (const auto& line : child.Lines()) *output += line + "\n";
  }
  return status;
}

// Parses an X window dump: 25 big-endian 32-bit header fields, then a colour table of 12-byte
// entries, then height rows of bytesPerLine bytes each. Only version 7 ZPixmap at 24 or 32 bits
// per pixel, and at most 16384 pixels on a side, is accepted. A short file or any other layout
// gives no value. Pixels come out as 0xRRGGBB.
std::optional<TScreenshot> ReadXwd(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
  constexpr size_t kHeaderFields = 25;
  if (data.size() < kHeaderFields * 4) return std::nullopt;
  auto field = [&](size_t i) { return BigEndian32(&data[i * 4]); };
  uint32_t headerSize = field(0), version = field(1), format = field(2), width = field(4),
           height = field(5), byteOrder = field(7), bitsPerPixel = field(11),
           bytesPerLine = field(12), redMask = field(14), greenMask = field(15),
           blueMask = field(16), colours = field(19);
  constexpr uint32_t kZPixmap = 2, kColourSize = 12;
  if (version != 7 || format != kZPixmap || (bitsPerPixel != 32 && bitsPerPixel != 24) ||
      width == 0 || height == 0 || width > 16384 || height > 16384)
    return std::nullopt;
  // Computed in 64 bits so that large header or row sizes cannot wrap around and slip past the
  // size check.
  uint64_t start = uint64_t(headerSize) + uint64_t(colours) * kColourSize;
  if (start + uint64_t(bytesPerLine) * height > data.size() ||
      uint64_t(bytesPerLine) < uint64_t(width) * bitsPerPixel / 8)
    return std::nullopt;
  TScreenshot shot;
  shot.Width = int(width);
  shot.Height = int(height);
  shot.Pixels.resize(size_t(width) * height);
  size_t bytes = bitsPerPixel / 8;
  for (uint32_t y = 0; y < height; ++y) {
    const unsigned char* row = &data[start + size_t(y) * bytesPerLine];
    for (uint32_t x = 0; x < width; ++x) {
      const unsigned char* p = row + x * bytes;
      uint32_t value = 0;
      for (size_t k = 0; k < bytes; ++k) {
        // Byte order 0 stores the least significant byte first, so the bytes are taken back to
        // front to build the value. For example, bytes 11 22 33 00 give 0x00332211.
        size_t index = byteOrder == 0 ? bytes - 1 - k : k;  // 0: least significant first
        value = (value << 8) | p[index];
      }
      // The mask picks the channel and the shift moves it down. A red mask of 0xFF0000 carries
      // bits 16 to 23 down to a value from 0 to 255.
      uint32_t r = (value & redMask) >> ShiftOf(redMask);
      uint32_t g = (value & greenMask) >> ShiftOf(greenMask);
      uint32_t b = (value & blueMask) >> ShiftOf(blueMask);
      shot.Pixels[size_t(y) * width + x] = (r << 16) | (g << 8) | b;
    }
  }
  return shot;
}
