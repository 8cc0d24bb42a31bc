// The window layer's globals, in one file so that they are made and destroyed in a known
// order: the backend first and last, then the screen, then the application, whose forms
// still talk to the backend while they are freed at exit.

#include "platform/ui/Application.h"
#include "platform/ui/BackendHolder.h"
#include "platform/ui/Screen.h"

namespace {
std::unique_ptr<TBackend> Installed;
}  // namespace

std::unique_ptr<TBackend>& InstalledBackend() { return Installed; }

TScreen Screen;
TApplication Application;
