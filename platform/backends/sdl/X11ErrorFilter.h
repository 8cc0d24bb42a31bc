#pragma once
// SDL wakes a waiting event loop by sending an event to one of the program's windows over a
// second connection to the X server. When that window is destroyed a moment later on the
// main connection, the server may see the destruction first and answer the wake-up with a
// BadWindow error. Xlib's default handler turns that into exit(1), often only when SDL closes
// the second connection at the very end. The wake-up was for a wait that has ended anyway,
// so that one error is dropped; every other error goes on to the handler beneath.
//
// SDL puts a handler of its own over whatever is there when its video starts, and puts the
// old one back when it quits, before it closes its connections. So the filter goes in twice:
// beneath SDL's handler, where it still stands while SDL closes, and over it.

#include <cstdint>

// Before SDL's video starts. Does nothing when the program is built without Xlib.
void InstallX11ErrorFilterBeneathSdl();

// After SDL has opened an X11 display. Does nothing when the program is built without Xlib.
void InstallX11ErrorFilter();

// A window of another program that may be destroyed while the program still draws into it:
// errors about it are dropped too.
void IgnoreX11ErrorsAbout(uint64_t Window);

// A connection of the program's own whose failed requests are its owner's business (an Xlib
// Display*; nullptr: none): errors on it are counted here instead of going on to the handler
// beneath, which would end the program. Errors about the window given above are still only
// dropped.
void CollectX11ErrorsOf(void* Display);
// The errors collected since the last call.
uint64_t TakeCollectedX11Errors();
