#include <windows.h>

#include <vector>

#include "platform/ui/ExecutablePath.h"

// The module's path in UTF-8. Paths may be longer than MAX_PATH, so the buffer grows until
// the whole path fits.
std::string ExecutablePath() {
  std::vector<wchar_t> wide(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, wide.data(), DWORD(wide.size()));
    if (length == 0) return "";
    if (length < wide.size()) {
      wide.resize(length);
      break;
    }
    if (wide.size() >= 32768) return "";
    wide.resize(wide.size() * 2);
  }
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return "";
  std::string path(size_t(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), path.data(), bytes, nullptr, nullptr);
  return path;
}
