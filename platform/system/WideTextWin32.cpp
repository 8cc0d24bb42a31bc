/*
 * Converts between UTF-8 and UTF-16 with the Win32 code-page calls, each sizing its output in a
 * first call and filling it in a second. It also reads C runtime environment variables as UTF-8.
 */
#include "platform/system/WideText.h"

#include <windows.h>

#include <cstdlib>

std::optional<std::wstring> WideFromUtf8(const std::string& text) {
  if (text.empty()) return std::wstring();
  if (text.find('\0') != std::string::npos) return std::nullopt;
  // MB_ERR_INVALID_CHARS makes invalid UTF-8 fail with 0, giving nothing instead of replacement
  // characters.
  int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), int(text.size()), nullptr, 0);
  if (size <= 0) return std::nullopt;
  std::wstring wide(std::size_t(size), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), int(text.size()), wide.data(), size);
  return wide;
}

std::string Utf8FromWide(const std::wstring& text) {
  if (text.empty()) return {};
  int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  // A failed conversion yields an empty string.
  if (size <= 0) return {};
  std::string narrow(std::size_t(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), narrow.data(), size, nullptr, nullptr);
  return narrow;
}

std::string EnvironmentText(const wchar_t* name) {
  const wchar_t* value = _wgetenv(name);
  return value ? Utf8FromWide(value) : std::string();
}
