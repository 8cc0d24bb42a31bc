#pragma once
// Windows only: the named mutex that is an instance claim there. Names are UTF-8; a name the
// system cannot take (not UTF-8, a NUL inside) makes no mutex and finds none.

#include <string>

// The handle of a new mutex of that name; null when one exists already (this process's
// included) or none can be made.
void* NewClaimMutex(const std::string& name);
// True when a mutex of that name exists, also when we may not open it.
bool ClaimMutexExists(const std::string& name);
