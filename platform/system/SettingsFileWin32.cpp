/*
 * Reads and atomically replaces settings files on Windows through UTF-16 paths. A read opens the
 * file sharing everything, accepts only a disk file that is not a folder and fits the size cap,
 * and reads it whole. A replace writes a new owner-only temporary file beside the target, flushes
 * and closes it, then moves it over the target, deleting it on any failure. TFileHandle closes its
 * handle on scope exit unless Close already did.
 */
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>

#include "platform/system/OwnerOnlySecurity.h"
#include "platform/system/ProfileFolder.h"
#include "platform/system/SettingsFile.h"
#include "platform/system/WideText.h"

namespace {

class TFileHandle {
 public:
  explicit TFileHandle(HANDLE handle) : Handle_(handle) {}
  ~TFileHandle() {
    if (Valid()) CloseHandle(Handle_);
  }
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;
  bool Valid() const { return Handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return Handle_; }
  // Marks the handle closed before closing, so the destructor never closes it twice; the result is
  // what the caller checks.
  bool Close() {
    HANDLE handle = Handle_;
    Handle_ = INVALID_HANDLE_VALUE;
    return CloseHandle(handle) != 0;
  }

 private:
  HANDLE Handle_;
};

bool ReadAll(HANDLE file, std::string& text) {
  char chunk[65536];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(file, chunk, sizeof chunk, &n, nullptr)) return false;
    // A successful ReadFile of zero bytes is the end of the file.
    if (n == 0) return true;
    text.append(chunk, n);
    // The file may have grown since its size was taken.
    if (text.size() > kMaxSettingsFileSize) return false;
  }
}

bool WriteAll(HANDLE file, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    // WriteFile takes a DWORD count, so text goes out in pieces of at most 2^30 bytes; a zero-byte
    // write fails rather than looping forever.
    DWORD chunk = DWORD(std::min<std::size_t>(text.size() - done, 1u << 30));
    DWORD n = 0;
    if (!WriteFile(file, text.data() + done, chunk, &n, nullptr) || n == 0) return false;
    done += n;
  }
  return true;
}

// A name of our own beside the target: a dot name, as on Linux, so that a left-over from a
// power cut does not look like a settings file. CREATE_NEW makes a clash fail, not clobber.
std::wstring TemporaryName(const std::wstring& folder, const std::wstring& name, unsigned attempt) {
  // The process id and a counter shared across calls keep names apart between processes and
  // between calls; attempt changes the name on each retry.
  static std::atomic<unsigned> counter{0};
  wchar_t suffix[40];
  std::swprintf(suffix, sizeof suffix / sizeof *suffix, L".%lx.%x.%x", GetCurrentProcessId(),
                counter++, attempt);
  return folder + L"\\." + name + suffix;
}

}  // namespace

TSettingsFileText ReadSettingsFile(const std::string& path) {
  TSettingsFileText result;
  if (path.empty()) return result;
  std::optional<std::wstring> wide = WideFromUtf8(path);
  if (!wide) {
    result.State = TSettingsFileState::Unusable;
    return result;
  }
  // Sharing everything: a reader must never stand in the way of another program's write.
  TFileHandle file(CreateFileW(wide->c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) {
    DWORD error = GetLastError();
    bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    result.State = missing ? TSettingsFileState::Missing : TSettingsFileState::Unusable;
    return result;
  }
  // Past this point any failure reads as Unusable rather than Missing, since the file does exist.
  result.State = TSettingsFileState::Unusable;
  BY_HANDLE_FILE_INFORMATION info{};
  // GetFileType rejects pipes, consoles and other non-disk handles.
  if (GetFileType(file.Get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(file.Get(), &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return result;
  // Example: high 1 and low 0 give 4294967296 bytes, far above the cap.
  std::uint64_t size = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  if (size > kMaxSettingsFileSize) return result;
  std::string text;
  text.reserve(std::size_t(size));
  if (!ReadAll(file.Get(), text)) return result;
  result.State = TSettingsFileState::Readable;
  result.Text = std::move(text);
  return result;
}

bool ReplaceSettingsFile(const std::string& path, const std::string& text) {
  std::optional<std::wstring> target = WideFromUtf8(path);
  if (!target || target->empty()) return false;
  std::string folder = FolderOfPath(path);
  std::optional<std::wstring> wideFolder = WideFromUtf8(folder);
  std::optional<std::wstring> name = WideFromUtf8(path.substr(path.find_last_of(kPathSeparators) + 1));
  TSecurityDescriptor security = OwnerOnlySecurity(false);
  if (!wideFolder || !name || name->empty() || !security) return false;
  SECURITY_ATTRIBUTES attributes{sizeof attributes, security.get(), FALSE};

  std::wstring temporary;
  HANDLE handle = INVALID_HANDLE_VALUE;
  // Up to 100 names are tried; only a name clash moves on to the next attempt, and any other error
  // gives up.
  for (unsigned attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = TemporaryName(*wideFolder, *name, attempt);
    handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, &attributes, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  TFileHandle file(handle);
  if (!file.Valid()) return false;
  bool written = WriteAll(file.Get(), text) && FlushFileBuffers(file.Get());
  // Close is checked even after a failed write, and its failure alone also counts as failure.
  written = file.Close() && written;
  // WRITE_THROUGH: the call returns once the rename is on the disk, not just in the cache.
  if (!written || !MoveFileExW(temporary.c_str(), target->c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temporary.c_str());
    return false;
  }
  return true;
}
