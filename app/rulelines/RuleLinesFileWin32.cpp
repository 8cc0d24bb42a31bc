/*
 * Reads the rule-lines file on Windows: the UTF-8 path is widened, the file opened for shared
 * reading, anything that is not a disk file turned away, and the bytes read in 64 KiB pieces until
 * end of file, a read error or the limit.
 */
#include <windows.h>

#include <algorithm>

#include "app/rulelines/RuleLinesFile.h"
#include "platform/system/WideText.h"

namespace {

// Closes the handle on every return path; copying is deleted so it is closed once.
class TFileHandle {
 public:
  explicit TFileHandle(HANDLE handle) : Handle_(handle) {}
  ~TFileHandle() {
    if (Handle_ != INVALID_HANDLE_VALUE) CloseHandle(Handle_);
  }
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;
  HANDLE Get() const { return Handle_; }

 private:
  HANDLE Handle_;
};

}  // namespace

TFileRead ReadFileAtMost(const std::string& path, std::size_t limit, std::string& bytes) {
  std::optional<std::wstring> wide = WideFromUtf8(path);
  if (!wide || wide->empty()) return TFileRead::Unusable;
  // A folder does not open without FILE_FLAG_BACKUP_SEMANTICS; a pipe or device of that name
  // opens and is turned away by its type.
  TFileHandle file(CreateFileW(wide->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  if (file.Get() == INVALID_HANDLE_VALUE || GetFileType(file.Get()) != FILE_TYPE_DISK ||
      !GetFileSizeEx(file.Get(), &size))
    return TFileRead::Unusable;
  // Capped by limit, so a huge reported size never reserves more than the cap.
  bytes.reserve(std::size_t(std::min<LONGLONG>(size.QuadPart, LONGLONG(limit))));
  char buffer[65536];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(file.Get(), buffer, sizeof buffer, &n, nullptr)) return TFileRead::CutShort;
    if (n == 0) return TFileRead::Whole;
    // Keeps what still fits and stops: with limit 100, 90 held and 64 read, 10 bytes are appended.
    if (bytes.size() + n > limit) {
      bytes.append(buffer, limit - bytes.size());
      return TFileRead::CutShort;
    }
    bytes.append(buffer, n);
  }
}
