// preview_host SCR [--keep]: what the display settings' preview does with a screen saver.
// Makes a window of 320 x 240, runs "SCR /p <its HWND>", waits until the marble shows in it,
// then destroys the window and waits for the saver to end. Exit code 0 when all of that
// happened and the saver ended with 0; otherwise 1, with the reason on standard error.
// --keep leaves the window up until it is closed by hand, to look at it.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "tests/app/windows/ScreenCapture.h"

namespace {

constexpr DWORD kStartLimitMs = 60000;
constexpr DWORD kEndLimitMs = 30000;

// Serves the window's messages for up to Ms milliseconds or until Done says so. The saver's
// window is a child of ours, so ours must keep answering while it starts and draws.
template <typename Done>
bool Pump(DWORD Ms, Done done) {
  ULONGLONG end = GetTickCount64() + Ms;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (done()) return true;
    ULONGLONG now = GetTickCount64();
    if (now >= end) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(std::min<ULONGLONG>(end - now, 100)), QS_ALLINPUT);
  }
}

bool Ended(HANDLE process) { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }

LRESULT CALLBACK HostProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DESTROY) return 0;
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: preview_host SCR [--keep]\n");
    return 2;
  }
  bool keep = argc > 2 && std::string(argv[2]) == "--keep";

  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = HostProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = L"PreviewHost";
  RegisterClassW(&windowClass);
  RECT frame{0, 0, 320, 240};
  AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
  HWND host = CreateWindowW(L"PreviewHost", L"Preview host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                            frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                            windowClass.hInstance, nullptr);
  if (host == nullptr) {
    std::fprintf(stderr, "preview_host: cannot make a window\n");
    return 1;
  }

  std::string command = "\"" + std::string(argv[1]) + "\" /p " + std::to_string(uintptr_t(host));
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION saver{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &saver)) {
    std::fprintf(stderr, "preview_host: cannot start %s (error %lu)\n", command.c_str(), GetLastError());
    return 1;
  }
  CloseHandle(saver.hThread);

  double share = 0;
  bool drawn = Pump(kStartLimitMs, [&] {
    if (Ended(saver.hProcess)) return true;
    RECT client{};
    GetClientRect(host, &client);
    MapWindowPoints(host, nullptr, reinterpret_cast<POINT*>(&client), 2);
    share = MarbleShare(CaptureScreen(client));
    return share > 0.5;
  });
  int failures = 0;
  if (Ended(saver.hProcess)) {
    std::fprintf(stderr, "preview_host: the saver ended before it drew\n");
    ++failures;
  } else if (!drawn) {
    std::fprintf(stderr, "preview_host: no marble in the window (%.0f %% of its pixels)\n", share * 100);
    ++failures;
  } else {
    std::printf("preview_host: %.0f %% of the window is marble\n", share * 100);
  }
  if (keep) Pump(INFINITE, [&] { return !IsWindow(host); });

  DestroyWindow(host);
  if (!Pump(kEndLimitMs, [&] { return Ended(saver.hProcess); })) {
    std::fprintf(stderr, "preview_host: the saver did not end when its window went\n");
    TerminateProcess(saver.hProcess, 1);
    ++failures;
  } else {
    DWORD code = 1;
    GetExitCodeProcess(saver.hProcess, &code);
    if (code != 0) {
      std::fprintf(stderr, "preview_host: the saver ended with %lu\n", code);
      ++failures;
    }
  }
  CloseHandle(saver.hProcess);
  return failures == 0 ? 0 : 1;
}
