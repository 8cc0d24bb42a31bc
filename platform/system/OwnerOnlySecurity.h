#pragma once
// Windows only: the access the settings files and their folder get. The settings hold the
// password's hash, so the current user gets full control and nobody else any access. The
// list is protected: nothing is inherited from the folders above, whose entries may well
// let administrators or other accounts read.

#include <memory>

struct TLocalMemoryFree {
  void operator()(void* memory) const;
};
// A self-relative SECURITY_DESCRIPTOR, for SECURITY_ATTRIBUTES.
using TSecurityDescriptor = std::unique_ptr<void, TLocalMemoryFree>;

// Null when the current user's identity cannot be learnt. A folder's entry is inherited by
// what is made in it.
TSecurityDescriptor OwnerOnlySecurity(bool forFolder);
