// The Win32 backend under a scale: the desktop's own message box still answers, since a scale
// replaces the display alone and leaves the backend's services in place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

#include "platform/backends/win32/Win32Backend.h"
#include "platform/backends/win32/WindowsApi.h"
#include "platform/ui/ScaledBackend.h"

namespace {

bool UnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

TEST(Win32ScaleTest, TheSystemMessageBoxAnswersAtScaleTwo) {
  if (UnderWine() && std::getenv("TOLVAN_WINE_DISPLAY") == nullptr)
    GTEST_SKIP() << "no X display for Wine: TOLVAN_WINE_DISPLAY is not set (scripts/windows-test sets it)";
  TScaledBackend scaled(std::make_unique<TWin32Backend>(), 2);
  // The box is modal: another thread presses its No button once it is there. Were the box
  // the window layer's own instead, the call below would have answered nullopt at once and
  // the thread gives up after its bound.
  std::thread presser([] {
    for (int attempt = 0; attempt < 200; ++attempt) {
      if (HWND box = FindWindowW(L"#32770", L"Scaled box")) {
        PostMessageW(box, WM_COMMAND, IDNO, 0);
        return;
      }
      Sleep(50);
    }
  });
  std::optional<int> answer = scaled.SystemMessageBox("Is this the system's box?", "Scaled box", MB_YESNO);
  presser.join();
  EXPECT_EQ(answer, std::optional<int>(IDNO));
}

}  // namespace
