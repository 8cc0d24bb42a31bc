#pragma once
// The system's side of a window: made with the style its parameters ask for, placed where
// they say, kept on top or not.

#include <cstdint>

#include "platform/ui/Backend.h"

struct HWND__;
class TWin32CallerWindow;
class TWin32MessageSink;

// A top-level window (Owner may be null), hidden, for Sink to hear. Raises Exception when the
// system makes none.
HWND__* MakeTopLevelWindow(const TWindowParams& Params, HWND__* Owner, TWin32MessageSink* Sink);
// A visible child covering Parent's client area of Width x Height, drawn into and never typed
// into.
HWND__* MakeChildWindow(const TWindowParams& Params, HWND__* Parent, TScreenSize Size, TWin32MessageSink* Sink);

// The client area goes where the parameters say, the frame around it outside; or, with a
// caller to centre over, the frame goes over the caller.
void PlaceWindow(HWND__* Hwnd, const TWindowParams& Params, const TWin32CallerWindow* CentreOver);
// The frame and caption of a new border; Visible keeps the window shown.
void RestyleWindow(HWND__* Hwnd, const TWindowParams& Params, bool Visible);
void SetStayOnTop(HWND__* Hwnd, bool OnTop);
