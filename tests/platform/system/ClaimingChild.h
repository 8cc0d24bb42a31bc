#pragma once
// Claims held by another process, for the tests of instance claims and title claims:
// TClaimingChild(title) claims the title in a child process and holds it until Kill().

#include <string>

#ifdef _WIN32
#include "tests/platform/system/ClaimingChildWin32.h"
#else
#include "tests/platform/system/ClaimingChildPosix.h"
#endif

// Titles of our own, so a saver running on this machine or a parallel test run never meets them.
inline std::string TestTitle(const char* what) {
  return std::string("Tolvan test ") + what + " " + std::to_string(TestProcessId());
}
