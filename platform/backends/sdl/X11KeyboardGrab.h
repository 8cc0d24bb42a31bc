#pragma once
// Whether the program really has the keyboard. SDL asks the X server for it and never says
// when the server refuses because another client holds it (a screen locker, a menu held
// open, another saver): keys would then go to that client and the saver could not be ended
// from the keyboard.

struct SDL_Window;

// Grabs the display's keyboard for the window, trying again for up to TimeoutMs while
// another client holds it or the window is not yet viewable. False when it could not be
// had; true when it was, and on video drivers other than X11 or without Xlib, where
// there is nothing to ask.
bool GrabX11Keyboard(SDL_Window* Window, int TimeoutMs);
