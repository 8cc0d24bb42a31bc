#pragma once
// Where the installed backend lives: defined beside Application so that the backend outlives
// the forms the application frees at exit.

#include <memory>

#include "platform/ui/Backend.h"

std::unique_ptr<TBackend>& InstalledBackend();
