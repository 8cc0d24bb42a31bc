#include <windows.h>

#include <cstdio>

#include "platform/system/StartupError.h"
#include "platform/system/WideText.h"

namespace {

constexpr const wchar_t* kCaption = L"Tolvan Hallbrook Screen Saver";
// The event source; without a message file of its own the log shows the line as its text.
constexpr const wchar_t* kEventSource = L"tolvan-saver";

void WriteToEventLog(const std::wstring& line) {
  HANDLE log = RegisterEventSourceW(nullptr, kEventSource);
  if (log == nullptr) return;
  const wchar_t* strings[] = {line.c_str()};
  ReportEventW(log, EVENTLOG_ERROR_TYPE, 0, 1, nullptr, 1, 0, strings, nullptr);
  DeregisterEventSource(log);
}

}  // namespace

void ReportStartupError(const std::string& Line, TErrorAudience Audience) {
  std::fprintf(stderr, "%s\n", Line.c_str());
  std::fflush(stderr);
  std::wstring line = WideFromUtf8(Line).value_or(L"tolvan-saver: an error whose text is not UTF-8");
  if (Audience == TErrorAudience::System) {
    WriteToEventLog(line);
    return;
  }
  if (!EnvironmentText(WideFromUtf8(kNoErrorBoxesVariable).value().c_str()).empty()) return;
  // In front, as the window asked for would have been; the program ends once it is answered.
  MessageBoxW(nullptr, line.c_str(), kCaption, MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST);
}
