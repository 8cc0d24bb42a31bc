#include "platform/system/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/system/ProfileFolder.h"

namespace {

class TFileDescriptor {
 public:
  explicit TFileDescriptor(int fd) : Fd_(fd) {}
  ~TFileDescriptor() {
    if (Fd_ >= 0) close(Fd_);
  }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  int Get() const { return Fd_; }
  // Closing is where some file systems report a failed write, so it must be checked.
  bool Close() {
    int fd = Fd_;
    Fd_ = -1;
    return close(fd) == 0;
  }

 private:
  int Fd_;
};

bool ReadAll(int fd, std::string& text) {
  char chunk[65536];
  for (;;) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.append(chunk, std::size_t(n));
    // The file may have grown since fstat.
    if (text.size() > kMaxSettingsFileSize) return false;
  }
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return true;
}

// The file a write must replace: the target of a symbolic link, else the path itself.
std::string WriteTarget(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

void SyncFolder(const std::string& folder) {
  // Makes the rename itself durable; a file system that cannot sync folders still renamed.
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool WriteTemporaryFile(int fd, const std::string& text) {
  return fchmod(fd, 0600) == 0 && WriteAll(fd, text) && fsync(fd) == 0;
}

}  // namespace

TSettingsFileText ReadSettingsFile(const std::string& path) {
  TSettingsFileText result;
  if (path.empty()) return result;
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
  TFileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.Get() < 0) {
    result.State = errno == ENOENT ? TSettingsFileState::Missing : TSettingsFileState::Unusable;
    return result;
  }
  result.State = TSettingsFileState::Unusable;
  struct stat info {};
  if (fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return result;
  if (std::size_t(info.st_size) > kMaxSettingsFileSize) return result;
  std::string text;
  text.reserve(std::size_t(info.st_size));
  if (!ReadAll(file.Get(), text)) return result;
  result.State = TSettingsFileState::Readable;
  result.Text = std::move(text);
  return result;
}

bool ReplaceSettingsFile(const std::string& path, const std::string& text) {
  if (path.empty()) return false;
  std::string target = WriteTarget(path);
  std::string folder = FolderOfPath(target);
  std::string name = target.substr(target.find_last_of('/') + 1);
  // A dot name so that a left-over from a power cut does not look like a settings file.
  std::string temporary = folder + "/." + name + ".XXXXXX";
  TFileDescriptor file(mkostemp(temporary.data(), O_CLOEXEC));
  if (file.Get() < 0) return false;
  bool written = WriteTemporaryFile(file.Get(), text);
  written = file.Close() && written;
  if (!written || rename(temporary.c_str(), target.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}
