#pragma once
// The one window class of the backend's windows. Include after WindowsApi.h.

// Registers the class on first use; its name.
const wchar_t* Win32WindowClass();

// The class's window procedure: hands each message to the backend that made the window.
LRESULT CALLBACK Win32WindowProcedure(HWND Hwnd, UINT Msg, WPARAM WParam, LPARAM LParam);
