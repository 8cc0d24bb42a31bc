#pragma once
// Where the running program's file is, as the system knows it. Internal to platform/ui.

#include <string>

// The full path (on Linux with symbolic links resolved); "" when the system will not say.
std::string ExecutablePath();
