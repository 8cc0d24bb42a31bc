// Holds a claim on the title given for the claim tests, which cannot fork on Windows: says
// 'y' (claimed) or 'n' on its output, then waits to be ended.

#include <windows.h>

#include <cstdio>

#include "platform/system/InstanceClaim.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  auto claim = TInstanceClaim::Claim(argv[1]);
  std::fputc(claim ? 'y' : 'n', stdout);
  std::fflush(stdout);
  Sleep(INFINITE);
}
