/*
 * Converts between UTF-8 and UTF-16 with two system calls each way: the first measures the result,
 * the second fills a string of that length.
 */
#include "platform/backends/win32/Win32Text.h"

#include "platform/backends/win32/WindowsApi.h"

std::wstring Widen(const std::string& Utf8) {
  if (Utf8.empty()) return {};
  // Passing a null buffer asks for the length only; a length of 0 from a failed call gives an
  // empty string.
  int length = MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), int(Utf8.size()), nullptr, 0);
  std::wstring wide(size_t(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), int(Utf8.size()), wide.data(), length);
  return wide;
}

std::string Narrow(const std::wstring& Utf16) {
  if (Utf16.empty()) return {};
  int length = WideCharToMultiByte(CP_UTF8, 0, Utf16.data(), int(Utf16.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(size_t(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, Utf16.data(), int(Utf16.size()), narrow.data(), length, nullptr, nullptr);
  return narrow;
}
