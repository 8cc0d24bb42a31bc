// preview_host SCR [--keep]: what the display settings' preview does with a screen saver.
// Makes a window of 320 x 240, runs "SCR /p <its HWND>", waits until the saver's window is a
// child of it at its client size and the marble shows in it, then destroys the window and
// waits for the saver to end. Exit code 0 when all of that happened and the saver ended with
// 0; otherwise 1, with the reason on standard error. --keep leaves the window up until it is
// closed by hand, to look at it.
//
// Under Wine the pixels are reported but not required: Wine 8 shows nothing that a program
// draws into a window whose top-level window belongs to another program (its window surfaces
// are per process), so the preview stays blank there.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "tests/app/windows/ChildProcess.h"
#include "tests/app/windows/MessagePump.h"
#include "tests/app/windows/ScreenCapture.h"

namespace {

constexpr DWORD kStartLimitMs = 60000;
constexpr DWORD kEndLimitMs = 30000;

bool Ended(HANDLE process) { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }

bool UnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// A child window of the host that the process made, covering the host's client area.
bool HasChildOf(HWND host, DWORD processId) {
  struct TSearch {
    DWORD Id;
    RECT Client;
    bool Found;
  } search{processId, {}, false};
  GetClientRect(host, &search.Client);
  EnumChildWindows(
      host,
      [](HWND child, LPARAM lParam) -> BOOL {
        auto* s = reinterpret_cast<TSearch*>(lParam);
        DWORD owner = 0;
        GetWindowThreadProcessId(child, &owner);
        RECT r{};
        GetClientRect(child, &r);
        if (owner == s->Id && IsWindowVisible(child) && EqualRect(&r, &s->Client)) s->Found = true;
        return !s->Found;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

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
  DWORD saverId = 0;
  HANDLE saver = StartWithOurOutput(command, &saverId);
  if (saver == nullptr) {
    std::fprintf(stderr, "preview_host: cannot start %s (error %lu)\n", command.c_str(), GetLastError());
    return 1;
  }

  const bool pixelsShow = !UnderWine();
  double share = 0;
  bool child = false;
  bool drawn = PumpMessages(kStartLimitMs, [&] {
    if (Ended(saver)) return true;
    child = child || HasChildOf(host, saverId);
    RECT client{};
    GetClientRect(host, &client);
    MapWindowPoints(host, nullptr, reinterpret_cast<POINT*>(&client), 2);
    share = MarbleShare(CaptureScreen(client));
    return child && (share > 0.5 || !pixelsShow);
  });
  int failures = 0;
  if (Ended(saver)) {
    std::fprintf(stderr, "preview_host: the saver ended before it drew\n");
    ++failures;
  } else if (!child) {
    std::fprintf(stderr, "preview_host: the saver made no window in ours\n");
    ++failures;
  } else if (!drawn) {
    std::fprintf(stderr, "preview_host: no marble in the window (%.0f %% of its pixels)\n", share * 100);
    ++failures;
  } else {
    std::printf("preview_host: the saver's window is in ours; %.0f %% of it shows marble%s\n", share * 100,
                pixelsShow ? "" : " (not required under Wine)");
  }
  if (keep) PumpMessages(INFINITE, [&] { return !IsWindow(host); });

  DestroyWindow(host);
  if (!PumpMessages(kEndLimitMs, [&] { return Ended(saver); })) {
    std::fprintf(stderr, "preview_host: the saver did not end when its window went\n");
    TerminateProcess(saver, 1);
    ++failures;
  } else {
    DWORD code = 1;
    GetExitCodeProcess(saver, &code);
    if (code != 0) {
      std::fprintf(stderr, "preview_host: the saver ended with %lu\n", code);
      ++failures;
    }
  }
  CloseHandle(saver);
  return failures == 0 ? 0 : 1;
}
