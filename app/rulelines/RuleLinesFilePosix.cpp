#include "app/rulelines/RuleLinesFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

class TFileDescriptor {
 public:
  explicit TFileDescriptor(int fd) : Fd_(fd) {}
  ~TFileDescriptor() {
    if (Fd_ >= 0) ::close(Fd_);
  }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  int Get() const { return Fd_; }

 private:
  int Fd_;
};

// Reads to the end, at most limit bytes; false on a read error or when there is more.
bool ReadAtMost(int fd, size_t limit, std::string& bytes) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    if (bytes.size() + size_t(n) > limit) {
      bytes.append(buffer, limit - bytes.size());
      return false;
    }
    bytes.append(buffer, size_t(n));
  }
}

}  // namespace

TFileRead ReadFileAtMost(const std::string& path, std::size_t limit, std::string& bytes) {
  // Non-blocking, so that a FIFO of that name cannot hold the saver at its start.
  TFileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  struct stat info {};
  if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return TFileRead::Unusable;
  if (info.st_size > 0) bytes.reserve(size_t(std::min<off_t>(info.st_size, off_t(limit))));
  return ReadAtMost(file.Get(), limit, bytes) ? TFileRead::Whole : TFileRead::CutShort;
}
