/*
 * Registers the backend's window class once, on first use, and routes every message of its windows
 * to the TWin32MessageSink given as CreateWindowExW's last argument. At WM_NCCREATE the procedure
 * stores that sink pointer in the window's user data. Each later message finds the sink there.
 */
#include "platform/backends/win32/Win32WindowClass.h"

#include <string>

#include "platform/core/Exceptions.h"
#include "platform/backends/win32/WindowsApi.h"

namespace {

constexpr const wchar_t* kClassName = L"TolvanWindow";

LRESULT CALLBACK WindowProcedure(HWND Hwnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(LParam);
    // lpCreateParams is the sink pointer passed to CreateWindowExW; storing it lets each later
    // message of this window reach the same sink.
    SetWindowLongPtrW(Hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* sink = reinterpret_cast<TWin32MessageSink*>(GetWindowLongPtrW(Hwnd, GWLP_USERDATA));
  // Messages that arrive while no sink is stored get the system's default handling.
  if (sink == nullptr) return DefWindowProcW(Hwnd, Msg, WParam, LParam);
  return sink->HandleMessage(Hwnd, Msg, WParam, LParam);
}

}  // namespace

const wchar_t* Win32WindowClass() {
  // A function-local static runs the registration once; if it throws, the static stays
  // uninitialised and the next call tries again.
  static const bool registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    // The program's icon (resource 1) where it has one.
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(1));
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.lpszClassName = kClassName;
    // A class already registered in this process counts as success, so registering twice is
    // harmless.
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
      throw Exception("cannot register the window class (error " + std::to_string(GetLastError()) + ")");
    return true;
  }();
  (void)registered;
  return kClassName;
}
