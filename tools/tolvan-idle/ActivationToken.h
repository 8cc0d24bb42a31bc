#pragma once
// A token of the Wayland protocol xdg-activation-v1 for the saver about to start: a
// compositor that keeps new windows from taking the focus from the one in use (mutter) lets a
// window activated with it have the keyboard. The saver is told it in XDG_ACTIVATION_TOKEN.

#include <string>

// Asks the compositor named by WAYLAND_DISPLAY for a token for the application id
// "tolvan-saver"; "" when there is no compositor or it offers no xdg-activation.
std::string RequestActivationToken();
